/*
 * Follows the credit through its states, which Button4's Tag holds: 0 at first, armed by a tick on
 * a fitting date, shown at the next mouse movement over the bare form. The checks include that it
 * does not fall back to an earlier state and that its portrait outlives a repaint.
 */
#include "fixture.h"

class CreditTest : public WindowTest {
  protected:
    // The base class has to run first, as it makes the form; windowHandle() in move needs the
    // window shown.
    void SetUp() override {
        WindowTest::SetUp();
        showWindow();
    }
    // Qt drops a movement to where the pointer already is, so each starts over a button.
    void move(QPoint at) {
        QTest::mouseMove(form->windowHandle(), QPoint(100, 70));
        QTest::mouseMove(form->windowHandle(), at);
        QApplication::processEvents();
    }
    static constexpr QPoint kBare{10, 300};
    static constexpr QPoint kOverAdvert{150, 250};
};

TEST_F(CreditTest, MovementBeforeArmingDoesNothing) {
    move(kBare);
    EXPECT_EQ(form->Button4->Tag, 0);
    EXPECT_TRUE(form->Image9->Visible());
}

TEST_F(CreditTest, ArmedCreditShowsOnTheFirstBareMovementOnly) {
    date = "01.01.2010";
    tick();
    EXPECT_EQ(form->Button4->Tag, banner::kCreditArmed);
    move(kOverAdvert);
    EXPECT_EQ(form->Button4->Tag, banner::kCreditArmed) << "movement over a control shows nothing";
    move(kBare);
    EXPECT_EQ(form->Button4->Tag, banner::kCreditShown);
    EXPECT_FALSE(form->Image9->Visible());
    for (TLabel* l : {form->Label11, form->Label12, form->Label13, form->Label14, form->Label15})
        EXPECT_TRUE(l->Visible());
    date = "21.12.2009";
    tick();
    EXPECT_EQ(form->Button4->Tag, banner::kCreditShown) << "nothing disarms the credit";
}

TEST_F(CreditTest, ArmedCreditStaysArmedWhenTheDateReadsLower) {
    // The first date arms the credit; a later tick with a smaller date must leave it so.
    date = "2009-12-21";
    tick();
    date = "2009-12-01";
    tick();
    EXPECT_EQ(form->Button4->Tag, banner::kCreditArmed);
}

TEST_F(CreditTest, PortraitSurvivesARepaint) {
    date = "01.01.2010";
    tick();
    move(kBare);
    QApplication::processEvents();
    const QImage before = form->grab(QRect(32, 216, 51, 75)).toImage();
    // Hiding and showing makes the window draw itself afresh, so a portrait painted just once on
    // the screen would be lost.
    form->hide();
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    form->repaint();
    const QImage after = form->grab(QRect(32, 216, 51, 75)).toImage();
    EXPECT_EQ(before, after);
    // The painted portrait has no red, and it is not the plain face colour.
    int coloured = 0;
    for (int y = 0; y < 75; ++y)
        for (int x = 0; x < 51; ++x) {
            const QColor c = after.pixelColor(x, y);
            EXPECT_EQ(c.red(), 0);
            coloured += c != toQColor(clBtnFace);
        }
    // More than half of the 51 * 75 = 3825 pixels, so over 1912, must differ from the face colour.
    EXPECT_GT(coloured, 51 * 75 / 2);
}

// The date check runs on every tick, also while a page is being revealed.
TEST_F(CreditTest, ATickArmsTheCreditDuringAReveal) {
    click(form->Button3);
    tick(100);
    date = "01.01.2010";
    tick();
    EXPECT_GT(form->Image4->Tag, 0) << "the reveal still runs";
    EXPECT_EQ(form->Button4->Tag, banner::kCreditArmed);
}

/*
 * Moves a simulated pointer over the shown window and counts the calls of the form's OnMouseMove,
 * to settle where a movement reaches the form. Most probes go through formHears(), which parks the
 * pointer, clears the count and then moves; the last test moves by itself because it keeps the
 * mouse button down.
 */
#include "fixture.h"

// The form hears the pointer only over its bare surface.
class MouseTest : public WindowTest {
  protected:
    void SetUp() override {
        WindowTest::SetUp();
        // The window comes first, as windowHandle() is null until it has been created.
        showWindow();
        form->OnMouseMove = [this](TShiftState, int, int) { ++heard; };
    }
    // Qt drops a movement to where the pointer already is, so it comes from over a button.
    bool formHears(QPoint at) {
        QTest::mouseMove(form->windowHandle(), kOverButton);
        // Cleared after parking, so that only the second move counts.
        heard = 0;
        QTest::mouseMove(form->windowHandle(), at);
        QApplication::processEvents();
        return heard > 0;
    }
    static constexpr QPoint kOverButton{100, 70};
    int heard = 0;
};

namespace {
struct Point {
    const char* over;
    QPoint at;
    bool heard;
};
}  // namespace

// The portrait label ends at x 82, y 290 and the paint box over it at x 80, y 288, so (82, 290)
// meets the label alone.
TEST_F(MouseTest, OnlyTheBareSurfaceCounts) {
    // clang-format off
    const Point points[] = {
        {"bare surface",             {10, 300},  true},
        {"hidden label (Label12)",   {40, 300},  true},
        {"title label",              {300, 25},  false},
        {"advertisement",            {150, 250}, false},
        {"paint box",                {40, 230},  false},
        {"portrait label only",      {82, 290},  false},
        {"button",                   {100, 70},  false},
        {"memo",                     {400, 250}, false},
        {"banner",                   {400, 80},  false},
    };
    // clang-format on
    for (const Point& p : points)
        EXPECT_EQ(formHears(p.at), p.heard) << p.over;
}

TEST_F(MouseTest, DisplayAndEditsTakeMovementOnceShown) {
    click(form->Button1);
    EXPECT_FALSE(formHears({400, 250})) << "the empty display picture";
    EXPECT_FALSE(formHears({70, 400})) << "the k field";
    EXPECT_TRUE(formHears({10, 430}));
}

TEST_F(MouseTest, HeldButtonPressedOnTheSurfaceKeepsTheForm) {
    QWindow* window = form->windowHandle();
    QTest::mouseMove(window, QPoint(10, 300));
    // Qt sends movements to the widget where the button went down until it is released.
    QTest::mousePress(window, Qt::LeftButton, {}, QPoint(10, 300));
    heard = 0;
    QTest::mouseMove(window, QPoint(150, 250));  // over the advertisement
    QApplication::processEvents();
    EXPECT_GT(heard, 0);
    QTest::mouseRelease(window, Qt::LeftButton, {}, QPoint(150, 250));
}

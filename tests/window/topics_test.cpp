/*
 * Clicks the four topic buttons of a window and checks what each click leaves behind: the
 * formula's labels and fields, the page picture, the counters in Tag. One table of member pointers
 * and expected values drives the two tests that loop over the topics; the others click in a chosen
 * order to see what one topic leaves for the next. Time moves only through tick(), so a value read
 * right after a click is the click's own work.
 */
#include "../support/page_references.h"
#include "../support/picture.h"
#include "fixture.h"

namespace {

struct TopicCase {
    const char* name;
    FieldOf<TButton> button;
    FieldOf<TImage> page;
    // Expected Edit1->Tag after the click.
    int mode;
    // True where Label4 to Label6 show the formula as a fraction; false where Label9 and Label10
    // take their place.
    bool fraction;
    // Captions expected of Label6 and Label5 even when hidden: the second topic sets neither, so
    // its row holds what a new window starts with.
    const char* numerator;
    const char* denominator;
};

// clang-format off
const TopicCase kTopics[] = {
    {"arrangements",              &TForm1::Button1, &TForm1::Image1, 1, true,  "    k!",   " (k-r)!"},
    {"arrangements, repetition",  &TForm1::Button2, &TForm1::Image2, 2, false, "(k+r-1)!", "r!(k-r)!"},
    {"combinations",              &TForm1::Button3, &TForm1::Image4, 3, true,  "    k!",   "r!(k-r)!"},
    {"combinations, repetition",  &TForm1::Button4, &TForm1::Image5, 4, true,  "(k+r-1)!", "r!(k-1)!"},
};
// clang-format on

}  // namespace

TEST_F(WindowTest, EachTopicSetsUpItsFormula) {
    for (const TopicCase& t : kTopics) {
        SCOPED_TRACE(t.name);
        // Needed because clicks leave traces: a page started by an earlier row would fail the zero
        // Tag check below, and the second row would find the first row's captions.
        WindowTest::SetUp();  // a fresh window for each topic
        click(form.get()->*t.button);
        EXPECT_FALSE(form->Image6->Visible());
        EXPECT_FALSE(form->Memo1->Visible());
        EXPECT_EQ(form->Edit1->Tag, t.mode);
        EXPECT_EQ((form.get()->*t.page)->Tag, 1);
        EXPECT_TRUE((form.get()->*t.page)->hasPicture()) << "the page is drawn before it starts";
        for (TImage* other : {form->Image1, form->Image2, form->Image4, form->Image5})
            if (other != form.get()->*t.page) {
                EXPECT_EQ(other->Tag, 0);
            }
        EXPECT_EQ(form->Label6->Caption(), QString::fromUtf8(t.numerator));
        EXPECT_EQ(form->Label5->Caption(), QString::fromUtf8(t.denominator));
        for (TLabel* part : {form->Label4, form->Label5, form->Label6})
            EXPECT_EQ(part->Visible(), t.fraction);
        for (TLabel* part : {form->Label9, form->Label10})
            EXPECT_EQ(part->Visible(), !t.fraction);
        for (QWidget* part :
             std::initializer_list<QWidget*>{form->Label2, form->Label3, form->Label7, form->Label8,
                                             form->Edit1, form->Edit2, form->Edit3})
            EXPECT_TRUE(part->isVisibleTo(form->client()));
        EXPECT_FALSE(form->Image3->hasPicture()) << "a click leaves the display alone";
        EXPECT_TRUE(form->Image9->Visible());
        EXPECT_EQ(form->Button4->Tag, 0);
        EXPECT_EQ(form->Image7->Tag, 0);
    }
}

// The caption changes from eight characters to seven, one of them a leading space, yet Left stays
// 40: the label is not centred again.
TEST_F(WindowTest, RelabelledFractionKeepsItsLeftEdges) {
    click(form->Button4);
    EXPECT_EQ(form->Label6->Left(), 36);
    EXPECT_EQ(form->Label5->Left(), 40);
    click(form->Button1);
    EXPECT_EQ(form->Label5->Caption(), QStringLiteral(" (k-r)!"));
    EXPECT_EQ(form->Label5->Left(), 40);
}

TEST_F(WindowTest, PowerTopicLeavesTheFractionCaptions) {
    click(form->Button4);
    click(form->Button2);
    EXPECT_EQ(form->Label6->Caption(), QStringLiteral("(k+r-1)!"));
    EXPECT_EQ(form->Label5->Caption(), QStringLiteral("r!(k-1)!"));
    EXPECT_FALSE(form->Label5->Visible());
}

TEST_F(WindowTest, ClickingARunningTopicRestartsIt) {
    click(form->Button3);
    tick(10);
    // The click sets 1 and ten ticks add one each, giving 11.
    EXPECT_EQ(form->Image4->Tag, 11);
    click(form->Button1);
    click(form->Button3);
    EXPECT_EQ(form->Image4->Tag, 1);
    // No tick has run since Button1 was clicked, and starting another topic does not clear its
    // counter.
    EXPECT_EQ(form->Image1->Tag, 1);
}

TEST_F(WindowTest, ButtonsStayAsTheyAre) {
    click(form->Button2);
    for (TButton* b : {form->Button1, form->Button2, form->Button3, form->Button4}) {
        EXPECT_TRUE(b->isEnabled());
        EXPECT_FALSE(b->isChecked());
    }
    EXPECT_EQ(form->Button2->Caption(), QStringLiteral("Размещения с повторениями"));
}

// Each topic's button draws its own page into its own page picture: the reviewed page, as on its
// first drawing.
TEST_F(WindowTest, EachTopicDrawsItsOwnPage) {
    // Counts from 1 in table order, so the rows must stay in the order of page1.png to page4.png.
    int page = 0;
    for (const TopicCase& t : kTopics) {
        ++page;
        SCOPED_TRACE(t.name);
        click(form.get()->*t.button);
        EXPECT_TRUE(support::matchesReferencePicture(
            (form.get()->*t.page)->Picture().image(),
            support::pageReference(QStringLiteral("1x/page%1.png").arg(page)),
            support::kRedrawReferences));
    }
}

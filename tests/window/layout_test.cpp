/*
 * Checks the window as it stands after construction, mostly against one table, kLayout, that holds
 * a row for each control. One test compares every row with the live control, and another takes the
 * order of the rows as the expected stacking order, so moving a row changes what is tested. The
 * remaining tests cover what the table cannot hold: the window itself, the pictures, the article's
 * lines, the focus chain and the scroll bars. Those on focus and scrolling show the window first;
 * the others read the form without calling showWindow().
 */
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>

#include <variant>

#include "../support/picture.h"
#include "fixture.h"

namespace {

using Any = std::variant<FieldOf<TLabel>, FieldOf<TImage>, FieldOf<TButton>, FieldOf<TEdit>,
                         FieldOf<TMemo>, FieldOf<TPaintBox>>;

// One row of kLayout. The field is a pointer to member inside a variant, so controls of different
// classes share one table and std::visit gets the exact class back for each.
struct Expected {
    const char* name;
    Any field;
    // Only the sign of the width is tested: when it is negative, the row's height is not compared
    // either.
    int left, top, width, height;  // -1: sized by its caption
    bool visible;
    // Null skips the comparison, whereas an empty string would still be compared with the
    // control's text.
    const char* text;  // caption or text; null for none
    const char* face;
    int pixels;
    TColor color;
};

// The window as the user gets it after start-up.
// clang-format off
const Expected kLayout[] = {
    {"Label1",    &TForm1::Label1,     31,  16, 624,  24, true,  "                                   Размещения. Сочетания.                                             ", "MS Sans Serif", 21, clWindowText},
    {"Image1",    &TForm1::Image1,    216,  64, 441, 345, false, nullptr, "MS Sans Serif", 11, clWindowText},
    {"Image2",    &TForm1::Image2,    216,  64, 441, 345, false, nullptr, "MS Sans Serif", 11, clWindowText},
    {"Image3",    &TForm1::Image3,    216,  64, 441, 345, true,  nullptr, "MS Sans Serif", 11, clWindowText},
    {"Image4",    &TForm1::Image4,    216,  64, 441, 345, false, nullptr, "MS Sans Serif", 11, clWindowText},
    {"Image5",    &TForm1::Image5,    216,  64, 441, 345, false, nullptr, "MS Sans Serif", 11, clWindowText},
    {"Label2",    &TForm1::Label2,     32, 392,  17,  20, false, "k=", "MS Sans Serif", 16, clWindowText},
    {"Label3",    &TForm1::Label3,    144, 392,  14,  20, false, "r=", "MS Sans Serif", 16, clWindowText},
    {"Label4",    &TForm1::Label4,     32, 342,  42,  13, false, "_______", "MS Sans Serif", 11, clWindowText},
    {"Label5",    &TForm1::Label5,     40, 358,  27,  13, false, "r!(k-r)!", "MS Sans Serif", 11, clWindowText},
    {"Label6",    &TForm1::Label6,     36, 340,  33,  13, false, "(k+r-1)!", "MS Sans Serif", 11, clWindowText},
    {"Label7",    &TForm1::Label7,    104, 360,  79,  20, false, "результат", "MS Sans Serif", 16, clHighlight},
    {"Label8",    &TForm1::Label8,     78, 344,   9,  20, false, "=", "MS Sans Serif", 16, clWindowText},
    {"Label9",    &TForm1::Label9,     64, 344,   9,  24, false, "k", "MS Sans Serif", 21, clWindowText},
    {"Label10",   &TForm1::Label10,    72, 336,   4,  16, false, "r", "MS Sans Serif", 13, clWindowText},
    {"Image7",    &TForm1::Image7,    356, 368,  97,  41, false, nullptr, "MS Sans Serif", 11, clWindowText},
    {"Image6",    &TForm1::Image6,    216,  64, 441,  69, true,  nullptr, "MS Sans Serif", 11, clWindowText},
    {"Image8",    &TForm1::Image8,    216,  64, 441,  69, false, nullptr, "MS Sans Serif", 11, clWindowText},
    {"Label11",   &TForm1::Label11,    32, 216,  51,  75, true,  "", "MS Sans Serif", 11, clWindowText},
    {"Image9",    &TForm1::Image9,     96, 216, 113, 121, true,  nullptr, "MS Sans Serif", 11, clWindowText},
    {"PaintBox1", &TForm1::PaintBox1,  32, 216,  49,  73, true,  nullptr, "MS Sans Serif", 11, clWindowText},
    {"Label12",   &TForm1::Label12,    32, 296,  -1,  -1, false, "программист.", "MS Sans Serif", 11, clWindowText},
    {"Label13",   &TForm1::Label13,    96, 216,  -1,  -1, false, nullptr, "MS Sans Serif", 11, clWindowText},
    {"Label14",   &TForm1::Label14,    96, 240,  -1,  -1, false, nullptr, "MS Sans Serif", 11, clWindowText},
    {"Label15",   &TForm1::Label15,    96, 264,  -1,  -1, false, nullptr, "MS Sans Serif", 11, clWindowText},
    {"Button1",   &TForm1::Button1,    32,  64, 169,  25, true,  "Размещения", "Verdana", 11, clWindowText},
    {"Button2",   &TForm1::Button2,    32, 104, 169,  25, true,  "Размещения с повторениями", "MS Sans Serif", 11, clWindowText},
    {"Button3",   &TForm1::Button3,    32, 144, 169,  25, true,  "Сочетания", "MS Sans Serif", 11, clWindowText},
    {"Button4",   &TForm1::Button4,    32, 184, 169,  25, true,  "Сочетания с повторениями", "MS Sans Serif", 11, clWindowText},
    {"Edit1",     &TForm1::Edit1,      56, 392,  33,  21, false, "1", "MS Sans Serif", 11, clWindowText},
    {"Edit2",     &TForm1::Edit2,     168, 392,  33,  21, false, "1", "MS Sans Serif", 11, clWindowText},
    {"Edit3",     &TForm1::Edit3,      88, 344, 113,  21, false, "1", "MS Sans Serif", 11, clWindowText},
    {"Memo1",     &TForm1::Memo1,     216, 128, 441, 281, true,  nullptr, "MS Sans Serif", 11, clWindowText},
};
// clang-format on

QString textOf(TLabel* c) { return c->Caption(); }
QString textOf(TButton* c) { return c->Caption(); }
QString textOf(TEdit* c) { return c->Text(); }
// std::visit compiles its lambda for every class in the variant, so textOf must accept those
// without an overload above, such as TImage or TMemo. Their rows keep a null text, so this result
// is never compared.
template <class Other>
QString textOf(Other*) {
    return {};
}

}  // namespace

// The window is not shown here, so Visible() must answer from the control's own setting;
// QWidget::isVisible() is false for every child of a hidden window.
TEST_F(WindowTest, ControlsStandAsLaidOut) {
    for (const Expected& e : kLayout) {
        // Every row runs through the same checks, so without the name a failure would not tell
        // which control is wrong.
        SCOPED_TRACE(e.name);
        std::visit(
            [&](auto field) {
                // std::unique_ptr has no ->* operator, hence the raw pointer from get().
                auto* c = form.get()->*field;
                EXPECT_EQ(c->Left(), e.left);
                EXPECT_EQ(c->Top(), e.top);
                if (e.width >= 0) {
                    EXPECT_EQ(c->Width(), e.width);
                    EXPECT_EQ(c->Height(), e.height);
                } else {
                    // A size taken from the caption follows the metrics of the font in use, so no
                    // exact number is expected, only that the label is not collapsed.
                    EXPECT_GT(c->Width(), 0);
                    EXPECT_GT(c->Height(), 0);
                }
                EXPECT_EQ(c->Visible(), e.visible);
                // Choosing a topic changes tags: the key tests expect Edit1's Tag to become the
                // topic's number, 1 to 4, and its page's Tag to become 1. Zero everywhere means no
                // topic is chosen at start-up.
                EXPECT_EQ(c->Tag, 0);
                if (e.text) {
                    EXPECT_EQ(textOf(c), QString::fromUtf8(e.text));
                }
                EXPECT_EQ(c->FaceName(), e.face);
                EXPECT_EQ(c->FacePixels(), e.pixels);
                EXPECT_EQ(c->FontColor(), e.color);
            },
            e.field);
    }
}

TEST_F(WindowTest, TitleLabelIsAquaWithItsBlanks) {
    EXPECT_EQ(form->Label1->Color(), clAqua);
    const QString caption = form->Label1->Caption();
    // The letter and the full stop next to the blanks make both counts exact: 35 blanks, 22
    // characters of text and 45 blanks, 102 in all. Trimming the caption anywhere would fail here.
    EXPECT_TRUE(caption.startsWith(QString(35, QLatin1Char(' ')) + QStringLiteral("Р")));
    EXPECT_TRUE(caption.endsWith(QStringLiteral(".") + QString(45, QLatin1Char(' '))));
}

TEST_F(WindowTest, WindowAndTimer) {
    EXPECT_EQ(form->windowTitle(),
              QStringLiteral("xelt2009 (справочник по математике для иженеров)"));
    // Read before the window is shown, since a window manager may place a shown window elsewhere.
    EXPECT_EQ(form->pos(), QPoint(197, 115));
    EXPECT_EQ(form->size(), QSize(688, 446));
    EXPECT_EQ(form->Timer1->Interval(), 1);
}

TEST_F(WindowTest, PicturesAreLoaded) {
    // This is the picture's own size, not the control's 441 by 69; Stretch is what fits one to the
    // other.
    EXPECT_EQ(form->Image6->Picture().Width(), 1024);
    EXPECT_EQ(form->Image6->Picture().Height(), 105);
    EXPECT_TRUE(form->Image6->Stretch());
    EXPECT_TRUE(support::samePicture(form->Image8->Picture().image(),
                                     form->Image6->Picture().image(), "clean-sky"));
    // The picture is one row taller than its control, which is 97 by 41 in kLayout.
    EXPECT_EQ(form->Image7->Picture().Width(), 97);
    EXPECT_EQ(form->Image7->Picture().Height(), 42);
    EXPECT_EQ(form->Image9->Picture().Width(), 105);
    EXPECT_EQ(form->Image9->Picture().Height(), 120);
    // Image3 is included although kLayout has it visible: at start-up it is shown but holds no
    // picture.
    for (TImage* page : {form->Image1, form->Image2, form->Image3, form->Image4, form->Image5})
        EXPECT_FALSE(page->hasPicture());
}

TEST_F(WindowTest, ArticleHasItsLines) {
    const QStringList lines = form->Memo1->Lines();
    // An assertion rather than an expectation, because the checks below index up to lines[30] and
    // must not run on a shorter list.
    ASSERT_EQ(lines.size(), 31);
    EXPECT_EQ(lines[0], QString(63, QLatin1Char(' ')) + QStringLiteral("Волнолёт."));
    EXPECT_TRUE(lines[1].isEmpty());
    EXPECT_EQ(lines[20], QStringLiteral("  v1+a1*t1=v2,"));
    EXPECT_EQ(lines[21], QStringLiteral("  v2+a2*t2=v1."));
    EXPECT_EQ(lines[23], QStringLiteral("  ... "));
    EXPECT_TRUE(lines[29].startsWith(QStringLiteral("  www.")));
    EXPECT_EQ(lines[30], QStringLiteral("  "));
    // Leading blanks count towards the limit: the title line is 63 blanks and 9 characters, 72 in
    // all.
    for (const QString& line : lines)
        EXPECT_LE(line.size(), 77) << line.toStdString();
}

// Every two controls that overlap stack as the layout orders them: the later over the earlier,
// and the buttons, fields and memo over every label, picture and paint box.
TEST_F(WindowTest, OverlappingControlsStackInLayoutOrder) {
    std::vector<std::pair<const char*, QWidget*>> controls;
    for (const Expected& e : kLayout)
        std::visit([&](auto field) { controls.emplace_back(e.name, form.get()->*field); }, e.field);
    // Recognises the buttons, fields and memo by their Qt base class; the casts give null for
    // labels, pictures and paint boxes.
    const auto windowed = [](QWidget* w) {
        return qobject_cast<QPushButton*>(w) || qobject_cast<QLineEdit*>(w) ||
               qobject_cast<QPlainTextEdit*>(w);
    };
    // Later children paint over earlier ones.
    const QObjectList& order = form->client()->children();
    int pairs = 0;
    // Each pair is visited once with i before j, so low is always the earlier row.
    for (std::size_t i = 0; i < controls.size(); ++i)
        for (std::size_t j = i + 1; j < controls.size(); ++j) {
            const auto& [lowName, low] = controls[i];
            const auto& [highName, high] = controls[j];
            // Visibility is not considered, so hidden controls count too: the five pages share one
            // rectangle and alone give ten pairs.
            if (!low->geometry().intersects(high->geometry())) continue;
            ++pairs;
            // A windowed control belongs on top even when its row comes first, so the expected
            // order is then reversed. For Image6 and Memo1, which overlap from y 128 to 132, the
            // memo is the later row and nothing is swapped.
            const bool swapped = windowed(low) && !windowed(high);
            EXPECT_LT(order.indexOf(swapped ? high : low), order.indexOf(swapped ? low : high))
                << (swapped ? highName : lowName) << " under " << (swapped ? lowName : highName);
        }
    // Without any overlapping pair the loop would check nothing and still pass.
    EXPECT_GT(pairs, 0);
}

TEST_F(WindowTest, KeyboardStartsOnFirstButtonAndTabsInLayoutOrder) {
    showWindow();
    // QApplication::focusWidget() is null while no window of the application is active.
    form->activateWindow();
    EXPECT_EQ(QApplication::focusWidget(), form->Button1);
    QWidget* w = form->Button1;
    for (QWidget* next :
         std::initializer_list<QWidget*>{form->Button2, form->Button3, form->Button4}) {
        // The chain also holds widgets that Tab skips, so a single step from button to button
        // requires that nothing at all stands between them.
        w = w->nextInFocusChain();
        EXPECT_EQ(w, next);
    }
}

TEST_F(WindowTest, ShrinkingBringsScrollBarsAndGrowingMovesNothing) {
    showWindow();
    form->resize(300, 200);
    // Lets the event loop handle the resize and lay out the scroll area before the bars are looked
    // at.
    QTest::qWait(20);
    auto* area = form->findChild<QScrollArea*>();
    ASSERT_NE(area, nullptr);
    EXPECT_TRUE(area->horizontalScrollBar()->isVisible());
    EXPECT_TRUE(area->verticalScrollBar()->isVisible());
    // Larger than the initial 688 by 446 in both directions, so all the content fits again.
    form->resize(1000, 800);
    QTest::qWait(20);
    EXPECT_FALSE(area->verticalScrollBar()->isVisible());
    // The same numbers as in kLayout: controls keep their place and size instead of stretching
    // with the window.
    EXPECT_EQ(form->Memo1->geometry(), QRect(216, 128, 441, 281));
    EXPECT_EQ(form->Button4->geometry(), QRect(32, 184, 169, 25));
}

// The keys inside each control that takes the focus, as a keyboard user presses them.
#include <QAccessible>

#include "../support/accessibility.h"
#include "fixture.h"

namespace {

struct ButtonKey {
    const char* name;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    bool presses;
};

const ButtonKey kButtonKeys[] = {
    {"Space", Qt::Key_Space, Qt::NoModifier, true},
    {"Enter", Qt::Key_Return, Qt::NoModifier, true},
    {"keypad Enter", Qt::Key_Enter, Qt::KeypadModifier, true},
    {"Ctrl+Enter", Qt::Key_Return, Qt::ControlModifier, false},
    {"a letter", Qt::Key_A, Qt::NoModifier, false},
};

struct TopicButton {
    FieldOf<TButton> button;
    FieldOf<TImage> page;
    int mode;
};

const TopicButton kTopicButtons[] = {{&TForm1::Button1, &TForm1::Image1, 1},
                                     {&TForm1::Button2, &TForm1::Image2, 2},
                                     {&TForm1::Button3, &TForm1::Image4, 3},
                                     {&TForm1::Button4, &TForm1::Image5, 4}};

}  // namespace

TEST_F(WindowTest, TheKeysThatPressAButtonChooseItsTopic) {
    for (const TopicButton& t : kTopicButtons)
        for (const ButtonKey& k : kButtonKeys) {
            SCOPED_TRACE(testing::Message() << "topic " << t.mode << ", " << k.name);
            WindowTest::SetUp();  // a fresh window for each
            showWindow();
            TButton* button = form.get()->*t.button;
            button->setFocus();
            QTest::keyClick(button, k.key, k.modifiers);
            EXPECT_EQ(form->Edit1->Tag, k.presses ? t.mode : 0);
            EXPECT_EQ((form.get()->*t.page)->Tag, k.presses ? 1 : 0);
            EXPECT_EQ(form->Memo1->Visible(), !k.presses);
        }
}

// Each key of a field changes its text as a line edit does, and every change recalculates.
TEST_F(WindowTest, EditingKeysInTheFieldsRecalculate) {
    showWindow();
    click(form->Button1);  // arrangements: plain integers
    struct Step {
        const char* label;
        FieldOf<TEdit> field;
        Qt::Key key;  // or, with Qt::Key_unknown, the text is typed
        Qt::KeyboardModifiers modifiers;
        const char* typed;
        const char* k;
        const char* r;
        const char* result;
    };
    const Step steps[] = {
        {"End, then a digit", &TForm1::Edit1, Qt::Key_End, Qt::NoModifier, "2", "12", "1", "12"},
        {"Home, then a digit", &TForm1::Edit1, Qt::Key_Home, Qt::NoModifier, "5", "512", "1",
         "512"},
        {"Delete after the caret", &TForm1::Edit1, Qt::Key_Delete, Qt::NoModifier, "", "52", "1",
         "52"},
        {"Backspace before it", &TForm1::Edit1, Qt::Key_Backspace, Qt::NoModifier, "", "2", "1",
         "2"},
        {"Shift+End selects, typing replaces", &TForm1::Edit1, Qt::Key_End, Qt::ShiftModifier, "90",
         "90", "1", "90"},
        {"Ctrl+A selects all", &TForm1::Edit2, Qt::Key_A, Qt::ControlModifier, "5", "90", "5",
         "5273912160"},
        {"Backspace empties it, and the result", &TForm1::Edit2, Qt::Key_Backspace, Qt::NoModifier,
         "", "90", "", ""},
        {"leading zeros", &TForm1::Edit2, Qt::Key_unknown, Qt::NoModifier, "0002", "90", "0002",
         "8010"},
        {"Left, then a digit", &TForm1::Edit2, Qt::Key_Left, Qt::NoModifier, "1", "90", "00012",
         "большое число, однако!"},
        {"Shift+Home selects", &TForm1::Edit2, Qt::Key_Home, Qt::ShiftModifier, "", "90", "00012",
         "большое число, однако!"},
        {"Delete takes the selection", &TForm1::Edit2, Qt::Key_Delete, Qt::NoModifier, "", "90",
         "2", "8010"},
        {"a letter fails the input rule", &TForm1::Edit2, Qt::Key_End, Qt::NoModifier, "a", "90",
         "2a", ""},
        {"a hexadecimal prefix makes it a number", &TForm1::Edit2, Qt::Key_Home, Qt::NoModifier,
         "$", "90", "$2a", "большое число, однако!"},
        {"End", &TForm1::Edit2, Qt::Key_End, Qt::NoModifier, "", "90", "$2a",
         "большое число, однако!"},
        {"Backspace at the end", &TForm1::Edit2, Qt::Key_Backspace, Qt::NoModifier, "", "90", "$2",
         "8010"},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.label);
        TEdit* field = form.get()->*s.field;
        field->setFocus();
        if (s.key != Qt::Key_unknown) QTest::keyClick(field, s.key, s.modifiers);
        QTest::keyClicks(field, QString::fromUtf8(s.typed));
        EXPECT_EQ(form->Edit1->Text(), QString::fromUtf8(s.k));
        EXPECT_EQ(form->Edit2->Text(), QString::fromUtf8(s.r));
        EXPECT_EQ(form->Edit3->Text(), QString::fromUtf8(s.result));
    }
}

// Typing into the result field or the article changes nothing else.
TEST_F(WindowTest, TypingInTheResultOrTheArticleChangesNothingElse) {
    showWindow();
    const QStringList article = form->Memo1->Lines();
    form->Memo1->setFocus();
    QTest::keyClicks(form->Memo1, QStringLiteral("12"));
    QTest::keyClick(form->Memo1, Qt::Key_Backspace);
    EXPECT_EQ(form->Memo1->Lines().first(), QStringLiteral("1") + article.first());
    EXPECT_EQ(form->Edit1->Tag, 0);
    EXPECT_EQ(form->Edit3->Text(), QStringLiteral("1"));
    EXPECT_TRUE(form->Image6->Visible());

    click(form->Button3);
    const QString result = form->Edit3->Text();
    form->Edit3->setFocus();
    QTest::keyClick(form->Edit3, Qt::Key_End);
    QTest::keyClicks(form->Edit3, QStringLiteral("7"));
    EXPECT_EQ(form->Edit3->Text(), result + QStringLiteral("7")) << "no recalculation";
    EXPECT_EQ(form->Edit1->Text(), QStringLiteral("1"));
    EXPECT_EQ(form->Edit2->Text(), QStringLiteral("1"));
    EXPECT_TRUE(errors.empty());
}

// With a screen reader, the page takes the focus: the reading keys walk its lines in order, from
// the first to the last, and no key changes its text.
TEST_F(WindowTest, ThePageReadsLineByLineAndTakesNoTyping) {
    AccessibilityRecorder recorder;
    showWindow();
    click(form->Button3);
    form->Image3->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), form->Image3);
    QAccessibleTextInterface* text =
        QAccessible::queryAccessibleInterface(form->Image3)->textInterface();
    ASSERT_NE(text, nullptr);
    const QString page = text->text(0, text->characterCount());
    const QStringList lines = page.split(u'\n');
    ASSERT_GT(lines.size(), 3);
    const auto lineAtCaret = [&] {
        int start = 0, end = 0;
        QString line =
            text->textAtOffset(text->cursorPosition(), QAccessible::LineBoundary, &start, &end);
        if (line.endsWith(u'\n')) line.chop(1);
        return line;
    };
    EXPECT_EQ(lineAtCaret(), lines.first());
    for (qsizetype i = 1; i < lines.size(); ++i) {
        QTest::keyClick(form->Image3, Qt::Key_Down);
        EXPECT_EQ(lineAtCaret(), lines[i]) << "line " << i + 1;
    }
    QTest::keyClick(form->Image3, Qt::Key_Down);
    EXPECT_EQ(lineAtCaret(), lines.last()) << "Down stops at the last line";
    QTest::keyClick(form->Image3, Qt::Key_End);
    EXPECT_EQ(text->cursorPosition(), text->characterCount());
    QTest::keyClick(form->Image3, Qt::Key_Home, Qt::ControlModifier);
    EXPECT_EQ(text->cursorPosition(), 0);

    for (Qt::Key key : {Qt::Key_A, Qt::Key_Backspace, Qt::Key_Delete, Qt::Key_Return})
        QTest::keyClick(form->Image3, key);
    QTest::keyClicks(form->Image3, QStringLiteral("12"));
    EXPECT_EQ(text->text(0, text->characterCount()), page);
    EXPECT_EQ(QApplication::focusWidget(), form->Image3);
    EXPECT_EQ(form->Edit1->Text(), QStringLiteral("1"));
}

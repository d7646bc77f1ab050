// The keys inside each control that takes the focus, as a keyboard user presses them.
#include <QAccessible>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

#include <algorithm>

#include "../support/accessibility.h"
#include "../support/keys.h"
#include "fixture.h"

namespace {

// Pointers to members, since the form is rebuilt for each case: the table outlives the forms and
// is applied to the current one with form.get()->*.
struct TopicButton {
    TButton* TForm1::*button;
    TImage* TForm1::*page;
    int mode;
};

// Modes 3 and 4 go with Image4 and Image5, because Image3 is the display onto which the pages are
// revealed.
const TopicButton kTopicButtons[] = {{&TForm1::Button1, &TForm1::Image1, 1},
                                     {&TForm1::Button2, &TForm1::Image2, 2},
                                     {&TForm1::Button3, &TForm1::Image4, 3},
                                     {&TForm1::Button4, &TForm1::Image5, 4}};

}  // namespace

TEST_F(WindowTest, TheKeysThatPressAButtonChooseItsTopic) {
    for (const TopicButton& t : kTopicButtons)
        for (const support::ButtonKey& k : support::kButtonKeys) {
            SCOPED_TRACE(testing::Message() << "topic " << t.mode << ", " << k.press.name);
            WindowTest::SetUp();  // a fresh window for each
            showWindow();
            TButton* button = form.get()->*t.button;
            button->setFocus();
            QTest::keyClick(button, k.press.key, k.press.modifiers);
            EXPECT_EQ(form->Edit1->Tag, k.presses ? t.mode : 0);
            EXPECT_EQ((form.get()->*t.page)->Tag, k.presses ? 1 : 0);
            EXPECT_EQ(form->Memo1->Visible(), !k.presses);
        }
}

// Each key of a field changes its text as a line edit does, and every change recalculates.
TEST_F(WindowTest, EditingKeysInTheFieldsRecalculate) {
    showWindow();
    click(form->Button1);  // arrangements: plain integers
    // The key is pressed first, then the text is typed, and the three expected texts hold after
    // both. Each step starts from the text, caret and selection that the one before left, so
    // adding, removing or moving a row changes what the later rows must expect.
    struct Step {
        const char* label;
        TEdit* TForm1::*field;
        Qt::Key key;  // or, with Qt::Key_unknown, the text is typed
        Qt::KeyboardModifiers modifiers;
        const char* typed;
        const char* k;
        const char* r;
        const char* result;
    };
    // The k field goes from 1 to 12, 512, 52 and 2, then 90. With r = 5 the result is
    // 90*89*88*87*86 = 5273912160, and with r = 2, leading zeros or not, 90*89 = 8010. Left puts
    // the caret before the final 2 of 0002, so typing 1 gives 00012, and twelve factors bring the
    // message instead of a number. Shift+Home from there selects 0001, which Delete removes. "$2a"
    // is read as hexadecimal 42.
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
        // An empty typed text sends nothing, so such a row checks the key alone.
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
    // The caret of the untouched memo stands at its very start, so the digits go before the first
    // line and Backspace leaves just the 1 there.
    QTest::keyClicks(form->Memo1, QStringLiteral("12"));
    QTest::keyClick(form->Memo1, Qt::Key_Backspace);
    EXPECT_EQ(form->Memo1->Lines().first(), QStringLiteral("1") + article.first());
    EXPECT_EQ(form->Edit1->Tag, 0);
    EXPECT_EQ(form->Edit3->Text(), QStringLiteral("1"));
    EXPECT_TRUE(form->Image6->Visible());

    click(form->Button3);
    // Read from the field rather than written out, so the check rests only on the 7 being appended
    // and not on how the result is formatted.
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
    // No tick follows the click, so the text read below is the whole page although the reveal has
    // not yet copied any of it.
    click(form->Button3);
    form->Image3->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), form->Image3);
    QAccessibleTextInterface* text =
        QAccessible::queryAccessibleInterface(form->Image3)->textInterface();
    ASSERT_NE(text, nullptr);
    const QString page = text->text(0, text->characterCount());
    const QStringList lines = page.split(u'\n');
    ASSERT_GT(lines.size(), 3);
    // A line taken by LineBoundary can include its closing newline, which split() has removed from
    // the expected lines, so it is cut before comparing.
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
    // The caret is already in the last line, so the end of that line is also the end of the text.
    QTest::keyClick(form->Image3, Qt::Key_End);
    EXPECT_EQ(text->cursorPosition(), text->characterCount());
    QTest::keyClick(form->Image3, Qt::Key_Home, Qt::ControlModifier);
    EXPECT_EQ(text->cursorPosition(), 0);

    // Ctrl+Home has left the caret at 0 with text after it, so a letter or Delete that got through
    // would show in the comparison with the saved page.
    for (Qt::Key key : {Qt::Key_A, Qt::Key_Backspace, Qt::Key_Delete, Qt::Key_Return})
        QTest::keyClick(form->Image3, key);
    QTest::keyClicks(form->Image3, QStringLiteral("12"));
    EXPECT_EQ(text->text(0, text->characterCount()), page);
    EXPECT_EQ(QApplication::focusWidget(), form->Image3);
    EXPECT_EQ(form->Edit1->Text(), QStringLiteral("1"));
}

namespace {

QAccessibleTextInterface* textOf(QWidget* widget) {
    return QAccessible::queryAccessibleInterface(widget)->textInterface();
}

// The line a screen reader reads at the reading position.
QString lineAtCaret(QAccessibleTextInterface* text) {
    int start = 0, end = 0;
    QString line =
        text->textAtOffset(text->cursorPosition(), QAccessible::LineBoundary, &start, &end);
    if (line.endsWith(u'\n')) line.chop(1);
    return line;
}

// The first line shorter than both its neighbours by more than one character.
qsizetype shorterBetweenLonger(const QStringList& lines) {
    for (qsizetype i = 1; i + 1 < lines.size(); ++i)
        if (lines[i].size() + 1 < std::min(lines[i - 1].size(), lines[i + 1].size())) return i;
    return -1;
}

}  // namespace

// The page's text at its edges, as the reading keys walk it: the first line and the last, a
// shorter line between longer ones (Down through it comes back to the column it left), and a new
// page, read again from its top.
TEST_F(WindowTest, ThePageReadsToItsEdgesAndANewPageFromItsTop) {
    AccessibilityRecorder recorder;
    showWindow();
    click(form->Button3);
    form->Image3->setFocus();
    QAccessibleTextInterface* text = textOf(form->Image3);
    const QStringList lines = text->text(0, text->characterCount()).split(u'\n');
    const auto press = [&](Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(form->Image3, key, modifiers);
    };

    EXPECT_EQ(lineAtCaret(text), lines.first());
    press(Qt::Key_Up);
    EXPECT_EQ(text->cursorPosition(), 0) << "Up on the first line";
    press(Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(lineAtCaret(text), lines.last());
    press(Qt::Key_Down);
    EXPECT_EQ(text->cursorPosition(), text->characterCount()) << "Down on the last line";

    const qsizetype shorter = shorterBetweenLonger(lines);
    ASSERT_GT(shorter, 0) << "the page has no shorter line between longer ones";
    int above = 0;  // where the line above the shorter one starts
    for (qsizetype i = 0; i + 1 < shorter; ++i)
        above += int(lines[i].size()) + 1;
    const int below = above + int(lines[shorter - 1].size() + 1 + lines[shorter].size() + 1);
    const int column = int(lines[shorter].size()) + 1;
    press(Qt::Key_Home, Qt::ControlModifier);
    for (qsizetype i = 0; i + 1 < shorter; ++i)
        press(Qt::Key_Down);
    for (int i = 0; i < column; ++i)
        press(Qt::Key_Right);
    ASSERT_EQ(text->cursorPosition(), above + column);
    press(Qt::Key_Down);
    EXPECT_EQ(text->cursorPosition(), below - 1) << "the end of the shorter line";
    EXPECT_EQ(lineAtCaret(text), lines[shorter]);
    press(Qt::Key_Down);
    EXPECT_EQ(text->cursorPosition(), below + column) << "Down on, to the column it came from";
    press(Qt::Key_Up);
    press(Qt::Key_Up);
    EXPECT_EQ(text->cursorPosition(), above + column) << "Up back, to the column it came from";

    // The position at the old page's end, then another page, shorter than it.
    press(Qt::Key_End, Qt::ControlModifier);
    click(form->Button2);
    const QString page = text->text(0, text->characterCount());
    ASSERT_LT(page.size(), lines.join(u'\n').size());
    EXPECT_EQ(text->cursorPosition(), 0) << "the new page is read from its top";
    EXPECT_EQ(lineAtCaret(text), page.section(u'\n', 0, 0));
    form->Image3->setFocus();
    press(Qt::Key_Down);
    EXPECT_EQ(lineAtCaret(text), page.section(u'\n', 1, 1));
}

// The article at its edges: Tab moves on, and Shift+Tab back, rather than typing a tab; its first
// and last line; a shorter line between longer ones; a text that replaces it, read from its top.
TEST_F(WindowTest, TheArticleReadsToItsEdgesAndTabMovesOn) {
    AccessibilityRecorder recorder;
    showWindow();
    TMemo* memo = form->Memo1;
    memo->setFocus();
    const QString article = memo->toPlainText();
    QTest::keyClick(memo, Qt::Key_Tab);
    EXPECT_NE(QApplication::focusWidget(), memo) << "Tab stayed in the article";
    EXPECT_EQ(memo->toPlainText(), article) << "Tab typed into the article";
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), memo) << "Shift+Tab back into the article";

    QAccessibleTextInterface* text = textOf(memo);
    const QString reading = text->text(0, text->characterCount());
    EXPECT_EQ(lineAtCaret(text), reading.section(u'\n', 0, 0));
    QTest::keyClick(memo, Qt::Key_Up);
    EXPECT_EQ(text->cursorPosition(), 0) << "Up on the first line";
    QTest::keyClick(memo, Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(text->cursorPosition(), text->characterCount());
    EXPECT_EQ(lineAtCaret(text), reading.section(u'\n', -1));
    QTest::keyClick(memo, Qt::Key_Down);
    EXPECT_EQ(text->cursorPosition(), text->characterCount()) << "Down on the last line";

    // Among lines that do not wrap, where the line on the screen is the line read.
    QTextDocument* document = memo->document();
    qsizetype shorter = -1;
    for (int b = 1; shorter < 0 && b + 1 < document->blockCount(); ++b) {
        const auto whole = [&](int n) {
            return document->findBlockByNumber(n).layout()->lineCount() == 1;
        };
        const auto length = [&](int n) { return document->findBlockByNumber(n).length() - 1; };
        if (whole(b - 1) && whole(b) && whole(b + 1) &&
            length(b) + 1 < std::min(length(b - 1), length(b + 1)))
            shorter = b;
    }
    ASSERT_GT(shorter, 0) << "the article has no shorter line between longer ones";
    const QTextBlock line = document->findBlockByNumber(int(shorter));
    const int column = line.length();  // one past the shorter line's end
    QTextCursor at(line.previous());
    at.setPosition(line.previous().position() + column);
    memo->setTextCursor(at);
    // The article's keys move through its reading, whose lines drop their leading blanks: the
    // column kept is the reading's.
    const int from = text->cursorPosition();
    const auto readingLine = [&reading](int n) { return reading.section(u'\n', n, n); };
    const int fromLine = int(reading.left(from).count(u'\n'));
    const int fromColumn = from - (from == 0 ? 0 : int(reading.lastIndexOf(u'\n', from - 1)) + 1);
    QTest::keyClick(memo, Qt::Key_Down);
    EXPECT_EQ(memo->textCursor().position(), line.position() + line.length() - 1)
        << "the end of the shorter line";
    QTest::keyClick(memo, Qt::Key_Down);
    const int below = int(reading.section(u'\n', 0, fromLine + 1).size()) + 1;
    EXPECT_EQ(text->cursorPosition(),
              below + std::min(fromColumn, int(readingLine(fromLine + 2).size())))
        << "Down on, to the column it came from";

    memo->setLines({QStringLiteral("Первая строка"), QStringLiteral("вторая")});
    EXPECT_EQ(text->cursorPosition(), 0) << "a new text is read from its top";
    EXPECT_EQ(lineAtCaret(text), QStringLiteral("Первая строка"));
}

// The result field's text, replaced by each count, is read from its start, wherever the reading
// position was in the count before, and from its first character to its last.
TEST_F(WindowTest, TheResultReadsFromItsStartWhenReplaced) {
    AccessibilityRecorder recorder;
    showWindow();
    click(form->Button3);
    form->Edit1->setText(QStringLiteral("1020"));
    form->Edit2->setText(QStringLiteral("510"));
    QAccessibleTextInterface* text = textOf(form->Edit3);
    form->Edit3->setFocus();
    QTest::keyClick(form->Edit3, Qt::Key_End);
    EXPECT_EQ(text->cursorPosition(), text->characterCount());
    const QString before = form->Edit3->Text();
    form->Edit2->setText(QStringLiteral("5"));
    ASSERT_NE(form->Edit3->Text(), before);
    EXPECT_EQ(text->cursorPosition(), 0) << "the new count is read from its start";
    int start = 0, end = 0;
    EXPECT_EQ(text->textAtOffset(0, QAccessible::LineBoundary, &start, &end),
              text->text(0, text->characterCount()));
    EXPECT_EQ(end, text->characterCount());
}

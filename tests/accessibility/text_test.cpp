/*
 * Checks how a text is cut into characters, words, sentences, paragraphs and lines around an
 * offset, and how the controls hand those pieces out. The free functions are tried on plain
 * strings first, against each other and then against pieces written out by hand. The same strings
 * then go into a field, an image and a memo, whose text interfaces are asked before, at and after
 * every offset. The tables of texts and boundaries are shared, so a new row in either reaches
 * several tests.
 */
#include "accessibility/text.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QPlainTextEdit>

#include <functional>
#include <utility>

#include "../support/accessibility.h"
#include "accessibility/accessible.h"
#include "platform/controls.h"
#include "platform/form.h"

namespace {

// The texts a screen reader meets: empty, one character, a field's words and number, page lines.
const QString kTexts[] = {
    QString(),
    QStringLiteral("5"),
    QStringLiteral("большое число, однако!"),
    QStringLiteral(" 4.39492680000000E+0007"),
    QStringLiteral(
        "Сочетания.\nЛюбое подмножество из r элементов. Второе предложение.\n\nПримеры."),
};

constexpr std::pair<QAccessible::TextBoundaryType, const char*> kBoundaries[] = {
    {QAccessible::CharBoundary, "char"},         {QAccessible::WordBoundary, "word"},
    {QAccessible::SentenceBoundary, "sentence"}, {QAccessible::ParagraphBoundary, "paragraph"},
    {QAccessible::LineBoundary, "line"},         {QAccessible::NoBoundary, "none"},
};

using Ask = QString (*)(const QAccessibleTextInterface&, int, QAccessible::TextBoundaryType, int*,
                        int*);
// Lambdas without captures turn into plain function pointers, so the three member calls fit one
// table and a single loop can ask them all.
constexpr std::pair<Ask, const char*> kQuestions[] = {
    {[](const QAccessibleTextInterface& t, int o, QAccessible::TextBoundaryType b, int* s, int* e) {
         return t.textBeforeOffset(o, b, s, e);
     },
     "before"},
    {[](const QAccessibleTextInterface& t, int o, QAccessible::TextBoundaryType b, int* s, int* e) {
         return t.textAtOffset(o, b, s, e);
     },
     "at"},
    {[](const QAccessibleTextInterface& t, int o, QAccessible::TextBoundaryType b, int* s, int* e) {
         return t.textAfterOffset(o, b, s, e);
     },
     "after"},
};

// Every question at every offset of every text, through a text interface: each answers (a loop
// never returns, and the test's time runs out), with a piece of the text where it says.
void expectEveryPieceAnswered(const QAccessibleTextInterface& text, const QString& all) {
    for (const auto& [boundary, kind] : kBoundaries) {
        for (const auto& [ask, question] : kQuestions) {
            // The end counts as an offset too, as the caret can stand there; an empty text is
            // therefore still asked once, at 0.
            for (int offset = 0; offset <= all.size(); ++offset) {
                SCOPED_TRACE(testing::Message() << question << " " << kind << " at " << offset
                                                << " of \"" << all.toStdString() << '"');
                // Neither value can pass the range checks, so an answer that leaves start or end
                // unset fails.
                int start = -7, end = -7;
                const QString piece = ask(text, offset, boundary, &start, &end);
                ASSERT_LE(0, start);
                ASSERT_LE(start, end);
                ASSERT_LE(end, all.size());
                EXPECT_EQ(piece, all.mid(start, end - start));
            }
        }
    }
}

// The pieces at the offsets of a text cover it, one after another; after a piece comes the next
// and before the next comes that piece. At the end, a character is empty and every other piece
// is the last.
TEST(TextPieces, CoverEveryTextInOrderForEveryBoundary) {
    namespace text = accessible::text;
    for (const QString& all : kTexts) {
        for (const auto& [boundary, kind] : kBoundaries) {
            SCOPED_TRACE(testing::Message() << kind << " of \"" << all.toStdString() << '"');
            QString joined;
            int start = 0, end = 0, s = 0, e = 0;
            // Each round begins where the last piece ended. The two asserts below keep that sound:
            // a start other than the offset would mean a gap or an overlap, and an empty piece
            // would keep the loop here for ever.
            for (int offset = 0; offset < all.size(); offset = end) {
                joined += text::at(all, offset, boundary, &start, &end);
                ASSERT_EQ(start, offset);
                ASSERT_GT(end, offset);
                // The neighbours write to s and e, because start and end still hold the current
                // piece and end drives the loop. Past the last piece the expected next one is
                // empty.
                const QString next =
                    end < all.size() ? text::at(all, end, boundary, &s, &e) : QString();
                EXPECT_EQ(text::after(all, offset, boundary, &s, &e), next);
                if (end < all.size()) {
                    EXPECT_EQ(text::before(all, end, boundary, &s, &e),
                              all.mid(start, end - start));
                }
            }
            EXPECT_EQ(joined, all);
            const QString last = text::at(all, int(all.size()), boundary, &start, &end);
            // With "5", the character at offset 1 is empty, while the word at offset 1 is still
            // "5".
            if (boundary == QAccessible::CharBoundary || all.isEmpty()) {
                EXPECT_TRUE(last.isEmpty());
            } else {
                EXPECT_EQ(end, all.size()) << "the caret at the end reads the last piece";
                EXPECT_FALSE(last.isEmpty());
            }
        }
    }
}

TEST(TextPieces, WordsRunToTheNextWordAndLinesHoldTheirBreak) {
    namespace text = accessible::text;
    int start = 0, end = 0;
    const QString said = QStringLiteral("большое число, однако!");
    // Offset 9 lies inside the word that fills 8 to 12; its piece takes in the comma and the
    // blank, so it runs from 8 up to 15.
    EXPECT_EQ(text::at(said, 9, QAccessible::WordBoundary, &start, &end),
              QStringLiteral("число, "));
    EXPECT_EQ(text::at(said, int(said.size()), QAccessible::WordBoundary, &start, &end),
              QStringLiteral("однако!"));
    EXPECT_EQ(text::before(said, int(said.size()), QAccessible::CharBoundary, &start, &end),
              QStringLiteral("!"));
    const QString page = kTexts[4];
    // The first line has ten characters and its break at index 10, so offset 3 gives 0 up to 11
    // and the line after it begins at 11.
    EXPECT_EQ(text::at(page, 3, QAccessible::LineBoundary, &start, &end),
              QStringLiteral("Сочетания.\n"));
    EXPECT_EQ(text::after(page, 3, QAccessible::LineBoundary, &start, &end),
              QStringLiteral("Любое подмножество из r элементов. Второе предложение.\n"));
}

// The program's three kinds of text, each holding a text.
struct Exposed {
    const char* kind;
    std::function<QObject*(TForm&, const QString&)> make;
    // Also decides whether the text read back must equal the text put in, which is asked only of
    // kinds without line breaks.
    bool lines;  // holds line breaks
};

const Exposed kExposed[] = {
    {"field",
     [](TForm& form, const QString& t) -> QObject* {
         auto* edit = new TEdit(form.client());
         edit->setText(t);
         return edit;
     },
     false},
    {"page",
     [](TForm& form, const QString& t) -> QObject* {
         auto* image = new TImage(form.client());
         accessible::setPictureText(*image, t);
         return image;
     },
     true},
    {"article",
     [](TForm& form, const QString& t) -> QObject* {
         auto* memo = new TMemo(form.client());
         memo->setPlainText(t);
         return memo;
     },
     true},
};

TEST(ExposedTexts, AnswerEveryPieceAtEveryOffsetAndOneRunInRussian) {
    // Stands from before the first control is made until after the last form is gone.
    AccessibilityRecorder listening;
    for (const Exposed& exposed : kExposed) {
        for (const QString& all : kTexts) {
            if (!exposed.lines && all.contains(u'\n')) continue;
            SCOPED_TRACE(exposed.kind);
            TForm form;
            QObject* object = exposed.make(form, all);
            // Qt's cache owns the interface, so the test doesn't delete it.
            QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(object);
            ASSERT_NE(iface, nullptr);
            QAccessibleTextInterface* text = iface->textInterface();
            ASSERT_NE(text, nullptr);
            // The article reads without the blanks that pad its lines.
            const QString read = text->text(0, text->characterCount());
            if (!exposed.lines) {
                ASSERT_EQ(read, all);
            }
            // Offsets count in the text as the interface reads it, which may be shorter than the
            // one put in.
            expectEveryPieceAnswered(*text, read);
            for (int offset = 0; offset < read.size(); ++offset) {
                int start = -1, end = -1;
                const QString attributes = text->attributes(offset, &start, &end);
                // The end is exclusive: at offset 0 of "5" the run must start at 0 or before and
                // end at 1 or later. An end left at -1 fails.
                EXPECT_TRUE(start <= offset && offset < end)
                    << "a run of " << start << ".." << end << " at " << offset;
                EXPECT_TRUE(attributes.contains(QStringLiteral("language:ru")))
                    << attributes.toStdString();
            }
        }
    }
}

}  // namespace

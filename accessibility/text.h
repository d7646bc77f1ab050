#pragma once

#include <QAccessible>
#include <QString>

// The pieces of a text that a screen reader asks for by offset: the character, word, sentence,
// line or paragraph at an offset, before it or after it, and the run of attributes there. Qt 6.4's
// own answer (QAccessibleTextInterface's default, which its line edit uses) never returns at the
// end of a text, and its line edit gives attribute runs of no length, in which a screen reader
// loses the last character. These answer at once for every offset of every text, the empty one
// included, and every text is one run in Russian.
namespace accessible::text {

// The piece of `text` of the kind `boundary` that holds `offset` (at the end of the text, the
// last piece; a character there is empty), with where it starts and ends. Word pieces run from
// one word's start to the next one's, a line holds its line break. Outside the text: empty, at -1.
QString at(const QString& text, int offset, QAccessible::TextBoundaryType boundary, int* start,
           int* end);
// The piece before the one that holds `offset`, and the piece after it.
QString before(const QString& text, int offset, QAccessible::TextBoundaryType boundary, int* start,
               int* end);
QString after(const QString& text, int offset, QAccessible::TextBoundaryType boundary, int* start,
              int* end);

// The attributes at `offset`, in QAccessibleTextInterface's form: the language, over the whole
// text.
QString attributes(const QString& text, int offset, int* start, int* end);

}  // namespace accessible::text

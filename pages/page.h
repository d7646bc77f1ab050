#pragma once

#include <iterator>
#include <span>
#include <string_view>

#include "pages/pages.h"

// What one page file holds: the page's drawing list and, beside it, what the page says to a screen
// reader, so that a change of the page is one change of one file.
//
// The drawing list: the runs of blanks inside the texts are the room that the indices drawn
// afterwards fill, and the order of the rows matters where a later text's cells cover an earlier
// drawing.
//
// The text: the page's words in reading order, one sentence, heading or formula a line, every
// formula written out as a teacher reads it aloud and every index in its place. A letter with its
// two indices reads "a из k по r", k being the size of the set and r the number taken, whichever
// of the two the page raises: as "А из k по r" is read. A tilde over a letter reads "с тильдой", a
// prime "штрих". The words are the page's own, its slips included.
//
// Where each line is drawn: the rows of the drawing list that it reads (pages.h, Reads), and the
// lines that read a formula in words of their own (formulas), which are spread over the box of
// what they read rather than laid on its glyphs.
namespace pages {

struct Page {
    std::span<const DrawOp> drawing;
    std::span<const std::string_view> text;  // UTF-8, one line an element
    std::span<const Reads> reads;
    std::span<const int> formulas;  // lines, from 1
};

extern const Page kPage1, kPage2, kPage3, kPage4;
const Page& page(int n);  // 1..4

constexpr int utf8Length(std::string_view s) {
    int n = 0;
    for (const char c : s)
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++n;
    return n;
}

// Whether each text's character count is right.
constexpr bool lengthsHold(std::span<const DrawOp> list) {
    for (const DrawOp& op : list) {
        const Text* text = std::get_if<Text>(&op);
        if (text && utf8Length(text->text) != text->chars) return false;
    }
    return true;
}

// Whether every text of the drawing is read by one line (a row split between two lines once),
// each tie names a text or a line of the drawing, every line of the text reads something, and the
// lines come in order.
constexpr bool readsHold(std::span<const DrawOp> list, std::span<const Reads> reads, int lines) {
    int reached = 0;  // the last line that reads something so far
    for (const Reads& r : reads) {
        if (r.row < 1 || r.row > int(list.size())) return false;
        if (r.line != reached && r.line != reached + 1) return false;
        reached = r.next > 0 ? r.line + 1 : r.line;
        const DrawOp& op = list[std::size_t(r.row - 1)];
        const Text* text = std::get_if<Text>(&op);
        if (!text && !std::holds_alternative<Line>(op)) return false;
        if (r.next < 0 || (r.next > 0 && (!text || r.next >= text->chars))) return false;
    }
    if (reached != lines) return false;
    for (std::size_t row = 0; row < list.size(); ++row) {
        int ties = 0;
        for (const Reads& r : reads)
            ties += r.row == int(row + 1);
        if (ties > 1 || (std::holds_alternative<Text>(list[row]) && ties != 1)) return false;
    }
    return true;
}

constexpr bool formulasHold(std::span<const int> formulas, int lines) {
    for (const int line : formulas)
        if (line < 1 || line > lines) return false;
    return true;
}

}  // namespace pages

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
namespace pages {

struct Page {
    std::span<const DrawOp> drawing;
    std::span<const std::string_view> text;  // UTF-8, one line an element
};

extern const Page kPage1, kPage2, kPage3, kPage4;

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

}  // namespace pages

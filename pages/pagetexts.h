#pragma once

#include <span>
#include <string_view>

// What each page says, as a screen reader reads it: the page's words in reading order, one
// sentence, heading or formula a line, every formula written out as a teacher reads it aloud and
// every index in its place ("А из k по r"). The words are the page's own, its slips included; a
// change of a page's drawing list goes with a change of its text here.
namespace pages {

// page 1..4; UTF-8, one line an element.
std::span<const std::string_view> pageText(int page);

}  // namespace pages

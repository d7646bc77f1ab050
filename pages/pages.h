#pragma once

#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "raster/canvas.h"
#include "raster/colors.h"

// The four topic pages as drawing lists: plain data, one operation a row, run in order on the
// canvas of a page picture. The pages own no state: what a drawing leaves (font, brush, pen) stays
// on the canvas it was given, and each drawing lands on top of what the earlier ones left.
namespace pages {

struct FontSize {
    int points;
};
struct FontName {
    FaceName face;
};
struct FontColor {
    TColor color;
};
struct BrushClear {};
struct PenColor {
    TColor color;
};
// UTF-8; chars is the length in characters, the blanks inside being the room left for indices.
struct Text {
    int x, y;
    std::string_view text;
    int chars;
};
// From (x1, y1) up to, not including, (x2, y2).
struct Line {
    int x1, y1, x2, y2;
};

using DrawOp = std::variant<FontSize, FontName, FontColor, BrushClear, PenColor, Text, Line>;

// A drawn text (or line) that a line of the page's text reads: its row of the drawing list and the
// line, from 1. A row that ends one line and begins the next names the first of them, and in
// next the character (from 0) that the next line begins with; 0 when the row is one line's.
// A page lists its ties in reading order, the lines one after another.
struct Reads {
    int row, line;
    int next = 0;
};

inline constexpr int kPageCount = 4;
inline constexpr int kPageWidth = 441;
inline constexpr int kPageHeight = 345;

// page 1..4; row n of a list is element n - 1. Each page lives in its own file, pageN.cpp.
std::span<const DrawOp> drawingList(int page);

// What the page says, as a screen reader reads it (pages/page.h): page 1..4; UTF-8, one line an
// element.
std::span<const std::string_view> pageText(int page);
// The same as one text, its lines separated by "\n", as the display reads it.
std::string spokenText(int page);

// The rows of the drawing that the lines of the page's text read: page 1..4.
std::span<const Reads> pageReads(int page);

// Where a character of spokenText(page) is drawn: its offset (in UTF-16 units, as Qt counts) and
// a box of the page in logical pixels, the same at every scale. A character drawn as the page's
// own glyph has that glyph's cell; a letter read by its name ("эр" for r) and a formula read
// aloud share out the cells, or the box, of what they read, in reading order. Every drawn text's
// cells are some character's places; a character drawn nowhere (a line break, a comma the page
// leaves out) has none. The places come in the order they are drawn: where an index reaches into
// the cells of a row, it is drawn later, on top.
struct Place {
    int offset;
    int row;  // of the drawing list, the last of a formula's
    PixelRect box;
};
std::vector<Place> textPlaces(int page);

void runList(std::span<const DrawOp> list, TCanvas& canvas);
void drawPage(int page, TCanvas& canvas);

}  // namespace pages

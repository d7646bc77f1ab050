#pragma once

#include <span>
#include <string>
#include <string_view>
#include <variant>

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

void runList(std::span<const DrawOp> list, TCanvas& canvas);
void drawPage(int page, TCanvas& canvas);

}  // namespace pages

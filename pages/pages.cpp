/*
 * Finds a page by its number, hands out its parts, joins its lines for speech and plays its
 * drawing list. The accessors all go through page(), so they share its range of numbers. Drawing
 * runs from drawPage to runList, which changes nothing but the canvas it is given.
 */
#include "pages/pages.h"

#include <string>

#include "pages/page.h"

namespace pages {
namespace {

// Merges the lambdas' call operators into one overload set; a DrawOp alternative that no lambda
// takes stops the build.
template <class... Ts>
struct Overloaded : Ts... {
    using Ts::operator()...;
};

constexpr const Page* kPages[] = {&kPage1, &kPage2, &kPage3, &kPage4};
static_assert(std::size(kPages) == kPageCount);

}  // namespace

// n has to be 1 to 4, unchecked here: page 2 is kPages[1].
const Page& page(int n) { return *kPages[n - 1]; }
std::span<const DrawOp> drawingList(int n) { return page(n).drawing; }
std::span<const std::string_view> pageText(int n) { return page(n).text; }
std::span<const Reads> pageReads(int n) { return page(n).reads; }

std::string spokenText(int n) {
    std::string text;
    for (const std::string_view line : pageText(n)) {
        // Breaks go between lines, none after the last; textPlaces counts one offset for each.
        if (!text.empty()) text += '\n';
        text += line;
    }
    return text;
}

void runList(std::span<const DrawOp> list, TCanvas& canvas) {
    for (const DrawOp& op : list) {
        std::visit(Overloaded{
                       [&](const FontSize& o) { canvas.Font.Size = o.points; },
                       [&](const FontName& o) { canvas.Font.Name = std::string(o.face.name); },
                       [&](const FontColor& o) { canvas.Font.Color = o.color; },
                       [&](const BrushClear&) { canvas.Brush.Style = TBrushStyle::bsClear; },
                       [&](const PenColor& o) { canvas.Pen.Color = o.color; },
                       [&](const Text& o) { canvas.TextOut(o.x, o.y, o.text); },
                       [&](const Line& o) {
                           canvas.MoveTo(o.x1, o.y1);
                           canvas.LineTo(o.x2, o.y2);
                       },
                   },
                   op);
    }
}

void drawPage(int n, TCanvas& canvas) { runList(drawingList(n), canvas); }

}  // namespace pages

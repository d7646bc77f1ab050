#include "pages.h"

#include <string>

namespace pages {
namespace {

template <class... Ts>
struct Overloaded : Ts... {
    using Ts::operator()...;
};

}  // namespace

void runList(std::span<const DrawOp> list, TCanvas& canvas) {
    for (const DrawOp& op : list) {
        std::visit(Overloaded{
                       [&](const FontSize& o) { canvas.Font.Size = o.points; },
                       [&](const FontName& o) { canvas.Font.Name = std::string(o.name); },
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

void drawPage(int page, TCanvas& canvas) { runList(drawingList(page), canvas); }

}  // namespace pages

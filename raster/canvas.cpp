#include "raster/canvas.h"

#include <QtMath>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>

#include "raster/fonts.h"

namespace {
constexpr std::size_t kMaxRects = 16;

PixelRect unite(const PixelRect& a, const PixelRect& b) {
    return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
            std::max(a.bottom, b.bottom)};
}
}  // namespace

void DirtyRegion::add(const PixelRect& r) {
    if (open_) push(run_);
    open_ = true;
    run_ = r;
}

void DirtyRegion::push(const PixelRect& r) {
    if (rects_.size() < kMaxRects) {
        rects_.push_back(r);
        return;
    }
    PixelRect box = r;
    for (const PixelRect& each : rects_)
        box = unite(box, each);
    rects_.assign(1, box);
}

std::vector<PixelRect> DirtyRegion::take() {
    if (open_) push(run_);
    open_ = false;
    return std::exchange(rects_, {});
}

TCanvas::TCanvas(TBitmap& bitmap, bool antialiasText)
    : bitmap_(bitmap), antialias_(antialiasText) {}

void TCanvas::markDirty(const PixelRect& r) {
    const PixelRect clipped{std::max(r.left, 0), std::max(r.top, 0), std::min(r.right, Width() - 1),
                            std::min(r.bottom, Height() - 1)};
    if (clipped.left > clipped.right || clipped.top > clipped.bottom) return;
    const bool wasClean = dirty_.empty();
    dirty_.add(clipped);
    if (wasClean && onChange_) onChange_();
}

namespace {

// The device pixels whose centres lie within half a width (in device pixels) of a logical
// coordinate: [first, last) of them.
std::pair<int, int> deviceSpan(double centre, double scale, double width) {
    return {qCeil(centre * scale - width / 2 - 0.5), qCeil(centre * scale + width / 2 - 0.5)};
}

}  // namespace

void TCanvas::fillCells(const PixelRect& r, TColor c) {
    bitmap_.fillBlocks(r.left, r.top, r.right + 1, r.bottom + 1, toWord(colorOnFixedGround(c)));
}

void TCanvas::copyRect(const TCanvas& source, const PixelRect& r) {
    const PixelRect clipped{std::max(r.left, 0), std::max(r.top, 0),
                            std::min({r.right, Width() - 1, source.Width() - 1}),
                            std::min({r.bottom, Height() - 1, source.Height() - 1})};
    if (clipped.left > clipped.right || clipped.top > clipped.bottom) return;
    const TBitmap& from = source.bitmap_;
    if (from.scale() != bitmap_.scale()) {
        for (int y = clipped.top; y <= clipped.bottom; ++y)
            for (int x = clipped.left; x <= clipped.right; ++x)
                setPixels(x, y, source.Pixels(x, y));
        return;
    }
    // One pass of plain loops: an edge of a ring is a single device row or column at scale 1,
    // and a row of blocks vectorises.
    const int left = bitmap_.deviceStart(clipped.left);
    const int count = bitmap_.deviceStart(clipped.right + 1) - left;
    const int top = bitmap_.deviceStart(clipped.top);
    const int rows = bitmap_.deviceStart(clipped.bottom + 1) - top;
    const std::uint32_t* in = from.row(top) + left;
    std::uint32_t* out = bitmap_.row(top) + left;
    bool changed = false;
    for (int dy = 0; dy < rows; ++dy, in += from.stride(), out += bitmap_.stride()) {
        for (int k = 0; k < count; ++k) {
            changed |= out[k] != in[k];
            out[k] = in[k];
        }
    }
    if (changed) markDirty(clipped);
}

namespace {

// Ink mixed into a pixel by a glyph's coverage, channel by channel.
std::uint32_t mix(std::uint32_t ink, std::uint32_t word, std::uint32_t coverage) {
    std::uint32_t mixed = 0xFF000000u;
    for (int shift = 0; shift < 24; shift += 8) {
        const std::uint32_t a = (ink >> shift) & 0xFF, b = (word >> shift) & 0xFF;
        mixed |= ((a * coverage + b * (255 - coverage) + 127) / 255) << shift;
    }
    return mixed;
}

// Channel by channel the darker of two pixels.
std::uint32_t darker(std::uint32_t a, std::uint32_t b) {
    std::uint32_t out = 0xFF000000u;
    for (int shift = 0; shift < 24; shift += 8)
        out |= std::min((a >> shift) & 0xFF, (b >> shift) & 0xFF) << shift;
    return out;
}

}  // namespace

void TCanvas::blendMask(const GlyphMask& mask, int left, int top, std::uint32_t ink) {
    const std::uint8_t* coverage = mask.coverage.data();
    for (int row = 0; row < mask.height; ++row, coverage += mask.width) {
        const int y = top + row;
        if (unsigned(y) >= unsigned(bitmap_.deviceHeight())) continue;
        std::uint32_t* line = bitmap_.row(y);
        const int from = std::max(0, -left),
                  to = std::min(mask.width, bitmap_.deviceWidth() - left);
        for (int col = from; col < to; ++col) {
            const std::uint32_t c = coverage[col];
            if (!c) continue;
            std::uint32_t& word = line[left + col];
            if (c == 255) {
                word = ink;
                continue;
            }
            // Anti-aliased text on a control mixes each channel by the glyph's coverage. A page
            // is paper under dark ink, drawn again over itself where its brush is clear: its
            // grey edges darken what lies there to their own shade and no further, so that a
            // second drawing leaves the page as it was.
            if (antialias_ && word != 0xFFFFFFFFu) {
                word = mix(ink, word, c);
                continue;
            }
            if (ink != overWhiteInk_) {
                for (std::uint32_t k = 0; k < 256; ++k)
                    overWhite_[k] = mix(ink, 0xFFFFFFFFu, k);
                overWhiteInk_ = ink;
            }
            word = antialias_ ? overWhite_[c] : darker(word, overWhite_[c]);
        }
    }
}

void TCanvas::fillDevice(int left, int right, int y, std::uint32_t ink) {
    const int from = std::max(left, 0), to = std::min(right, bitmap_.deviceWidth());
    if (y < 0 || y >= bitmap_.deviceHeight() || from >= to) return;
    std::fill(bitmap_.row(y) + from, bitmap_.row(y) + to, ink);
}

// A stroke one logical pixel wide, at a whole scale s device pixels, from the centre of one grid
// pixel to another's, at device resolution: along its longer axis each device row (or column)
// takes the device pixels within half that width of the stroke's centre line there. At one device
// pixel a logical pixel a diagonal steps one pixel a row; at two it steps half a logical pixel a
// device row, never in blocks of two.
void TCanvas::drawStroke(double ax, double ay, double bx, double by, std::uint32_t ink) {
    const double s = scale();
    const bool steep = std::abs(by - ay) >= std::abs(bx - ax);
    const double a0 = steep ? ay : ax, a1 = steep ? by : bx;  // along the longer axis
    const double c0 = steep ? ax : ay, c1 = steep ? bx : by;
    const double width = s;
    const int from = deviceSpan(std::min(a0, a1), s, width).first;
    const int to = deviceSpan(std::max(a0, a1), s, width).second;
    for (int d = from; d < to; ++d) {
        const double along = (d + 0.5) / s;
        const double t = a1 == a0 ? 0 : std::clamp((along - a0) / (a1 - a0), 0.0, 1.0);
        const auto [lo, hi] = deviceSpan(c0 + t * (c1 - c0), s, width);
        if (steep) {
            fillDevice(lo, hi, d, ink);
        } else {
            for (int e = lo; e < hi; ++e)
                fillDevice(d, d + 1, e, ink);
        }
    }
}

void TCanvas::drawGlyph(const StrokeFace& face, const StrokeGlyph& glyph, int x, int y,
                        std::uint32_t ink) {
    const double s = scale();
    if (s != std::floor(s)) {
        const int left = device(x), top = device(y);
        blendMask(
            strokeMask(glyph, face.leading, face.height(), s, QPointF(left - x * s, top - y * s)),
            left, top, ink);
        return;
    }
    const double left = x + 0.5, top = y + face.leading + 0.5;  // the grid's first pixel's centre
    forEachStroke(glyph, [&](QPoint from, QPoint to) {
        drawStroke(left + from.x(), top + from.y(), left + to.x(), top + to.y(), ink);
    });
}

void TCanvas::TextOut(int x, int y, std::string_view utf8) {
    const QString text =
        substituteText(Font.Name, QString::fromUtf8(utf8.data(), qsizetype(utf8.size())));
    const int pixelSize = pointsToPixels(Font.Size);
    const TextLayout layout = layoutText(Font.Name, pixelSize, text);
    PixelRect touched{x, y, x + layout.width() - 1, y + layout.height - 1};
    if (Brush.Style == TBrushStyle::bsSolid) fillCells(touched, Brush.Color);
    const std::uint32_t ink = toWord(colorOnFixedGround(Font.Color));
    // Glyphs of our own where we have them, the outline face's otherwise.
    const StrokeFace* own = layout.strokes ? layout.strokes : strokeFace(Font.Name, pixelSize);
    const double s = scale();
    for (qsizetype i = 0; i < text.size(); ++i) {
        const int cellX = x + layout.cells[i];
        if (const StrokeGlyph* glyph = own ? own->glyph(text[i]) : nullptr) {
            drawGlyph(*own, *glyph, cellX, y, ink);
            continue;
        }
        const int cellLeft = device(cellX), cellTop = device(y);
        const GlyphMask& mask = glyphMask(Font.Name, pixelSize, antialias_, s, text[i],
                                          layout.cells[i + 1] - layout.cells[i],
                                          QPointF(cellLeft - cellX * s, cellTop - y * s));
        blendMask(mask, cellLeft + mask.left, cellTop + mask.top, ink);
        if (mask.width > 0)
            touched = {std::min(touched.left, qFloor((cellLeft + mask.left) / s)),
                       std::min(touched.top, qFloor((cellTop + mask.top) / s)),
                       std::max(touched.right, qCeil((cellLeft + mask.left + mask.width) / s)),
                       std::max(touched.bottom, qCeil((cellTop + mask.top + mask.height) / s))};
    }
    markDirty(touched);
}

void TCanvas::LineTo(int x, int y) {
    // Bresenham from the pen position up to, but not including, the end point.
    int cx = penX_, cy = penY_;
    const int dx = std::abs(x - cx), dy = -std::abs(y - cy);
    const int sx = cx < x ? 1 : -1, sy = cy < y ? 1 : -1;
    int err = dx + dy;
    while (cx != x || cy != y) {
        setPixels(cx, cy, Pen.Color);
        const int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            cx += sx;
        }
        if (e2 <= dx) {
            err += dx;
            cy += sy;
        }
    }
    MoveTo(x, y);
}

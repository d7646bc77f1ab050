/*
 * Draws text, lines and copied areas into a bitmap and keeps account of what changed. Text comes
 * from a pixel table when that covers the whole string, else from Qt's glyphs through a QPainter.
 * Code that writes to the bitmap directly has to call markDirty() itself. The owner is called only
 * when the region turns from clean to dirty, so takeDirty() must empty it before another call can
 * come.
 */
#include "canvas.h"

#include <QFontMetrics>
#include <QGlyphRun>
#include <QPainter>
#include <QRawFont>

#include <algorithm>
#include <cstdlib>

#include "fonts.h"

namespace {
constexpr std::size_t kMaxRects = 16;

PixelRect unite(const PixelRect& a, const PixelRect& b) {
    return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
            std::max(a.bottom, b.bottom)};
}
}  // namespace

// The rectangle becomes the open run, so single pixels added next can still lengthen it if it is
// one pixel thick.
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
    // The seventeenth rectangle folds all into one box, which may take in unchanged pixels but
    // loses no changed one.
    PixelRect box = r;
    for (const PixelRect& each : rects_)
        box = unite(box, each);
    rects_.assign(1, box);
}

std::vector<PixelRect> DirtyRegion::take() {
    // The open run is not in the list yet and would be lost without this.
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
    // Read before the add, which makes the region dirty; the callback comes after it, so the owner
    // finds the change recorded.
    const bool wasClean = dirty_.empty();
    dirty_.add(clipped);
    if (wasClean && onChange_) onChange_();
}

void TCanvas::fillCells(const PixelRect& r, TColor c) {
    // The inclusive right and bottom become ends one past the last pixel. Marking the cells dirty
    // is left to the caller.
    bitmap_.fillBlocks(r.left, r.top, r.right + 1, r.bottom + 1, 0xFF000000u | ColorToRGB(c));
}

void TCanvas::copyRect(const TCanvas& source, const PixelRect& r) {
    const PixelRect clipped{std::max(r.left, 0), std::max(r.top, 0),
                            std::min({r.right, Width() - 1, source.Width() - 1}),
                            std::min({r.bottom, Height() - 1, source.Height() - 1})};
    if (clipped.left > clipped.right || clipped.top > clipped.bottom) return;
    const TBitmap& from = source.bitmap_;
    // Rows of unlike scales do not line up word for word, so the copy goes by logical pixels.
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
            // Compared before the write, so that copying identical pixels asks for no repaint.
            changed |= out[k] != in[k];
            out[k] = in[k];
        }
    }
    if (changed) markDirty(clipped);
}

// The face must cover the text, since glyph() is dereferenced unchecked. The width is summed first
// because the ground is filled before any glyph is drawn.
void TCanvas::textFromTable(const PixelFace& face, int x, int y, const QString& text) {
    int width = 0;
    for (const QChar c : text)
        width += face.glyph(c)->advance;
    const PixelRect cells{x, y, x + width - 1, y + face.height() - 1};
    if (Brush.Style == TBrushStyle::bsSolid) fillCells(cells, Brush.Color);
    const std::uint32_t ink = 0xFF000000u | ColorToRGB(Font.Color);
    int left = x;
    for (const QChar c : text) {
        const PixelGlyph& glyph = *face.glyph(c);
        for (int row = 0; row < PixelGlyph::kRows; ++row) {
            const std::string_view bits = glyph.rows[std::size_t(row)];
            // Only '#' sets a pixel, tested one by one because a glyph may hang over the picture's
            // edge.
            for (std::size_t col = 0; col < bits.size(); ++col)
                if (bits[col] == '#' && contains(left + int(col), y + row))
                    bitmap_.setBlock(left + int(col), y + row, ink);
        }
        left += glyph.advance;
    }
    markDirty(cells);
}

void TCanvas::TextOut(int x, int y, std::string_view utf8) {
    const QString text =
        substituteText(Font.Name, QString::fromUtf8(utf8.data(), qsizetype(utf8.size())));
    const int pixelSize = pointsToPixels(Font.Size);
    if (const PixelFace* face = pixelFace(Font.Name, pixelSize); face && face->covers(text)) {
        textFromTable(*face, x, y, text);
        return;
    }
    const QFont font = substituteFont(Font.Name, pixelSize, antialias_);
    const QFontMetrics metrics(font);
    const QRawFont raw = QRawFont::fromFont(font);
    const QList<quint32> glyphs = raw.glyphIndexesForString(text);
    const QList<int> cells = textCells(Font.Name, pixelSize, text);
    // The last entry is the whole text's width, the earlier ones the glyphs' left edges; the list
    // must hold an entry even for an empty text.
    const int width = cells.back();
    const int height = metrics.height();

    QPainter painter(&bitmap_.image());
    painter.setRenderHint(QPainter::TextAntialiasing, antialias_);
    if (Brush.Style == TBrushStyle::bsSolid)
        painter.fillRect(x, y, width, height, toQColor(Brush.Color));
    painter.setPen(toQColor(Font.Color));
    // Index 0 is the glyph for a missing character. The counts differ where characters and glyphs
    // do not pair up, as with a surrogate pair, and cells[i] would then place the wrong glyph.
    if (glyphs.size() == text.size() && !glyphs.contains(0u)) {
        QList<QPointF> positions;
        positions.reserve(glyphs.size());
        for (qsizetype i = 0; i < glyphs.size(); ++i)
            positions.push_back(QPointF(cells[i], metrics.ascent()));
        QGlyphRun run;
        run.setRawFont(raw);
        run.setGlyphIndexes(glyphs);
        run.setPositions(positions);
        painter.drawGlyphRun(QPointF(x, y), run);
    } else {
        // A character the face lacks: let Qt find it in another face, in its own spacing.
        painter.setFont(font);
        painter.drawText(x, y + metrics.ascent(), text);
    }
    // Glyphs may overhang their cells by a pixel or two on either side.
    markDirty({x - 2, y, x + width + 2, y + height - 1});
}

void TCanvas::LineTo(int x, int y) {
    // Bresenham from the pen position up to, but not including, the end point.
    int cx = penX_, cy = penY_;
    // dy is kept negative so that one error term serves both axes. From (0, 0) to (3, 1), dx is 3,
    // dy is -1 and err starts at 2; the loop sets (0, 0), (1, 0) and (2, 1), then stops at (3, 1).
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
    // The next LineTo() starts here and sets this point, so joined lines set each corner once.
    MoveTo(x, y);
}

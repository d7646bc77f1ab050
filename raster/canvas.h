#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "raster/bitmap.h"
#include "raster/colors.h"
#include "raster/faces.h"

struct GlyphMask;
struct StrokeFace;
struct StrokeGlyph;

enum class TBrushStyle { bsSolid, bsClear };

struct TFont {
    std::string Name = "MS Sans Serif";
    int Size = 8;  // points
    TColor Color = clWindowText;
};

struct TBrush {
    TBrushStyle Style = TBrushStyle::bsSolid;
    TColor Color = clWhite;
};

struct TPen {
    TColor Color = clBlack;
};

// An inclusive rectangle of pixels.
struct PixelRect {
    int left, top, right, bottom;
    friend bool operator==(const PixelRect&, const PixelRect&) = default;
};

// Collects changed pixels as a few rectangles: runs along a row or a column grow one rectangle,
// anything else starts a new one; past a handful they fold into their bounding box.
class DirtyRegion {
  public:
    void add(int x, int y) {
        if (!open_) {
            open_ = true;
            run_ = {x, y, x, y};
            return;
        }
        if (x >= run_.left && x <= run_.right && y >= run_.top && y <= run_.bottom) return;
        if (run_.top == run_.bottom && y == run_.top && x == run_.right + 1) {
            run_.right = x;
        } else if (run_.left == run_.right && x == run_.left && y == run_.bottom + 1) {
            run_.bottom = y;
        } else {
            push(run_);
            run_ = {x, y, x, y};
        }
    }
    void add(const PixelRect& r);
    bool empty() const { return !open_ && rects_.empty(); }
    // The changed rectangles since the last take.
    std::vector<PixelRect> take();

  private:
    void push(const PixelRect& r);

    std::vector<PixelRect> rects_;
    PixelRect run_{};
    bool open_ = false;
};

// The drawing state and operations of one picture: pixels, text, lines. It draws into a bitmap it
// does not own and records which pixels changed, so that its owner repaints only those. A picture
// is paper whatever the desktop's theme: a system colour drawn on it takes its classic value.
class TCanvas {
  public:
    // Anti-aliased text suits controls; the page pictures keep crisp, pure-coloured glyphs at one
    // device pixel a logical pixel. Above it every glyph has smooth edges.
    TCanvas(TBitmap& bitmap, bool antialiasText);

    TFont Font;
    TBrush Brush;
    TPen Pen;

    // Logical pixels, as every coordinate of the canvas: Pixels() reads the first device pixel
    // of the block, setPixels() writes the whole block. clNone outside the picture.
    TColor Pixels(int x, int y) const { return bitmap_.Pixels(x, y); }
    // Ignored outside the picture.
    void setPixels(int x, int y, TColor c) {
        if (!bitmap_.contains(x, y)) return;
        if (isSystemColor(c)) c = colorOnFixedGround(c);
        if (bitmap_.setBlock(x, y, toWord(c))) markDirty(x, y);
    }
    // Copies the logical rectangle r (inclusive, clipped to both pictures) from a picture of the
    // same size and scale, block by block at device resolution; a picture at another scale is
    // read a logical pixel at a time.
    void copyRect(const TCanvas& source, const PixelRect& r);

    // (x, y) is the top-left corner of the first character cell.
    void TextOut(int x, int y, std::string_view utf8);
    void MoveTo(int x, int y) {
        penX_ = x;
        penY_ = y;
    }
    // A 1-pixel line in the pen colour that leaves its end point unset.
    void LineTo(int x, int y);

    int Width() const { return bitmap_.Width(); }
    int Height() const { return bitmap_.Height(); }
    const TBitmap& bitmap() const { return bitmap_; }
    bool contains(int x, int y) const { return bitmap_.contains(x, y); }

    // For loops that walk the device rows themselves and then mark what they changed.
    TBitmap& bitmap() { return bitmap_; }
    // A logical rectangle, clipped to the picture.
    void markDirty(const PixelRect& r);

    // Called once each time the canvas turns dirty, so the owner can schedule one repaint.
    void setOnChange(std::function<void()> onChange) { onChange_ = std::move(onChange); }
    std::vector<PixelRect> takeDirty() { return dirty_.take(); }

  private:
    void markDirty(int x, int y) {
        const bool wasClean = dirty_.empty();
        dirty_.add(x, y);
        if (wasClean && onChange_) onChange_();
    }
    // The text path works on device pixels: the bitmap's rows at its screen scale, a logical
    // pixel x starting at device(x).
    double scale() const { return bitmap_.scale(); }
    int device(int logical) const { return bitmap_.deviceStart(logical); }
    void fillCells(const PixelRect& r, TColor c);
    void fillDevice(int left, int right, int y, std::uint32_t ink);
    // A glyph's coverage with its top left corner at device pixel (left, top).
    void blendMask(const GlyphMask& mask, int left, int top, std::uint32_t ink);
    void drawStroke(double ax, double ay, double bx, double by, std::uint32_t ink);
    // One glyph of our own with its cell's top left corner at (x, y).
    void drawGlyph(const StrokeFace& face, const StrokeGlyph& glyph, int x, int y,
                   std::uint32_t ink);

    TBitmap& bitmap_;
    bool antialias_;
    int penX_ = 0, penY_ = 0;
    DirtyRegion dirty_;
    // Each coverage of overWhiteInk_ mixed into white (never a colour of ink, before the first).
    std::uint32_t overWhiteInk_ = 0;
    std::array<std::uint32_t, 256> overWhite_{};
    std::function<void()> onChange_;
};

#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "bitmap.h"
#include "colors.h"

class QString;
struct StrokeGlyph;

// The drawing state and operations of one picture: pixels, text, lines. It draws into a bitmap it
// does not own and records which pixels changed, so that its owner repaints only those.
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

class TCanvas {
  public:
    // Anti-aliased text suits controls; the page pictures keep crisp, pure-coloured glyphs.
    TCanvas(TBitmap& bitmap, bool antialiasText);

    TFont Font;
    TBrush Brush;
    TPen Pen;

    class PixelRef {
      public:
        operator TColor() const { return canvas_.pixel(x_, y_); }
        PixelRef& operator=(TColor c) {
            canvas_.setPixel(x_, y_, c);
            return *this;
        }
        PixelRef& operator=(const PixelRef& other) { return *this = TColor(other); }

      private:
        friend class TCanvas;
        PixelRef(TCanvas& canvas, int x, int y) : canvas_(canvas), x_(x), y_(y) {}
        TCanvas& canvas_;
        int x_, y_;
    };

    PixelRef Pixels(int x, int y) { return PixelRef(*this, x, y); }

    // clNone outside the picture.
    TColor pixel(int x, int y) const {
        if (!contains(x, y)) return clNone;
        return bitmap_.row(y)[x] & 0xFFFFFF;
    }
    // Ignored outside the picture.
    void setPixel(int x, int y, TColor c) {
        if (!contains(x, y)) return;
        if (isSystemColor(c)) c = ColorToRGB(c);
        std::uint32_t& word = bitmap_.row(y)[x];
        const std::uint32_t value = 0xFF000000u | (c & 0xFFFFFF);
        if (word == value) return;
        word = value;
        markDirty(x, y);
    }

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
    bool contains(int x, int y) const {
        return unsigned(x) < unsigned(bitmap_.Width()) && unsigned(y) < unsigned(bitmap_.Height());
    }

    // Called once each time the canvas turns dirty, so the owner can schedule one repaint.
    void setOnChange(std::function<void()> onChange) { onChange_ = std::move(onChange); }
    std::vector<PixelRect> takeDirty() { return dirty_.take(); }

  private:
    void markDirty(int x, int y) {
        const bool wasClean = dirty_.empty();
        dirty_.add(x, y);
        if (wasClean && onChange_) onChange_();
    }
    void markDirty(const PixelRect& r);
    // The text path works on device pixels: the bitmap's pixels at its screen scale, a logical
    // pixel x starting at device(x).
    double scale() const { return 1; }
    int device(int logical) const { return logical; }
    void fillCells(const PixelRect& r, TColor c);
    void fillDevice(int left, int right, int y, std::uint32_t ink);
    void blendDevice(int x, int y, std::uint32_t ink, std::uint8_t coverage);
    void drawStroke(double ax, double ay, double bx, double by, std::uint32_t ink);
    // One glyph of our own with its cell's top left corner at (x, y).
    void drawGlyph(const StrokeGlyph& glyph, int leading, int x, int y, std::uint32_t ink);

    TBitmap& bitmap_;
    bool antialias_;
    int penX_ = 0, penY_ = 0;
    DirtyRegion dirty_;
    std::function<void()> onChange_;
};

#pragma once

#include <QImage>

#include <cstddef>
#include <cstdint>
#include <vector>

#include "raster/colors.h"

// A picture held in memory, one 32-bit word a pixel, 0xFFRRGGBB: Qt's own RGB32 layout, which it
// paints and scales with no conversion, while a TColor (red in the low byte) trades red and blue
// on the way in and out. The bitmap owns its pixels and lends Qt a view of them for painting; rows
// are padded so that walking down a column of a wide picture does not keep landing in the same
// cache set.
//
// Width and Height are logical pixels, those of the layout. The pixels are held at a scale, the
// screen's device pixel ratio: logical pixel (x, y) stands for the block of device pixels from
// (deviceStart(x), deviceStart(y)) up to, not including, (deviceStart(x + 1), deviceStart(y + 1)).
// image() carries the scale, so a QPainter on it draws in logical coordinates at device
// resolution; row() walks device rows. At scale 1 both kinds of pixel are the same.
// Pixels in huge pages where the system allows them: the reveal walks down columns, one row apart,
// and in small pages every row of a picture at scale 2 lies in a page of its own. Only whole huge
// pages are asked for, so a picture takes no more memory than its pixels.
void* allocatePixels(std::size_t bytes);
void freePixels(void* pixels, std::size_t bytes);

// A colour as a pixel's word, and back.
constexpr std::uint32_t toWord(TColor c) {
    return 0xFF000000u | (c & 0xFF00u) | (c & 0xFFu) << 16 | (c >> 16 & 0xFFu);
}
constexpr TColor toColor(std::uint32_t word) {
    return (word & 0xFF00u) | (word & 0xFFu) << 16 | (word >> 16 & 0xFFu);
}

template <class T>
struct PixelAllocator {
    using value_type = T;
    PixelAllocator() = default;
    template <class U>
    PixelAllocator(const PixelAllocator<U>&) {}
    T* allocate(std::size_t n) { return static_cast<T*>(allocatePixels(n * sizeof(T))); }
    void deallocate(T* p, std::size_t n) { freePixels(p, n * sizeof(T)); }
    friend bool operator==(const PixelAllocator&, const PixelAllocator&) { return true; }
};

class TBitmap {
  public:
    TBitmap() = default;
    // Scales below 1 are taken as 1: every logical pixel keeps at least one device pixel.
    TBitmap(int width, int height, TColor fill, double scale = 1);
    // Takes any decoded image at its own device pixel ratio; empty when it holds none.
    explicit TBitmap(const QImage& image);
    TBitmap(const TBitmap& other);
    TBitmap& operator=(const TBitmap& other);
    // Takes the other's pixels without copying them; the other is left empty.
    TBitmap(TBitmap&& other) noexcept;
    TBitmap& operator=(TBitmap&& other) noexcept;

    bool empty() const { return pixels_.empty(); }
    // Which pixels these are: each bitmap made, copied or assigned gets pixels of a new number, a
    // move hands them on with theirs. What is known of some pixels can be told apart from another
    // bitmap's, wherever in memory each lies.
    std::uint64_t id() const { return id_; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    double scale() const { return scale_; }
    int deviceWidth() const { return deviceStart(width_); }
    int deviceHeight() const { return deviceStart(height_); }

    // Where logical coordinate v starts in device pixels: v x scale, rounded half up as QPainter
    // rounds the edges of a filled rectangle, so that drawing and blocks agree. At 1.5, logical
    // pixels 0, 1, 2 are device columns 0-1, 2, 3-4.
    int deviceStart(int v) const { return step_ ? v * step_ : fractionalStart(v); }

    const QImage& image() const { return image_; }
    // For QPainter, which draws straight into the pixels.
    QImage& image() { return image_; }

    // Device row y; rows lie stride() words apart.
    std::ptrdiff_t stride() const { return stride_; }
    std::uint32_t* row(int y) { return pixels_.data() + std::ptrdiff_t(y) * stride_; }
    const std::uint32_t* row(int y) const { return pixels_.data() + std::ptrdiff_t(y) * stride_; }

    bool contains(int x, int y) const {
        return unsigned(x) < unsigned(width_) && unsigned(y) < unsigned(height_);
    }
    // Logical pixel (x, y) as its block's first device pixel; clNone outside the picture and
    // for an empty one.
    TColor Pixels(int x, int y) const { return contains(x, y) ? toColor(at(x, y)) : clNone; }
    // The first device pixel of logical pixel (x, y), which inside the bitmap.
    std::uint32_t at(int x, int y) const { return row(deviceStart(y))[deviceStart(x)]; }
    // Sets the whole block of logical pixel (x, y), inside the bitmap; whether any of it changed.
    bool setBlock(int x, int y, std::uint32_t value) {
        if (step_ != 1) return setScaledBlock(x, y, value);
        std::uint32_t& word = row(y)[x];
        if (word == value) return false;
        word = value;
        return true;
    }
    // Fills the blocks of the logical rectangle from (left, top) up to, not including, (right,
    // bottom), clipped to the bitmap.
    void fillBlocks(int left, int top, int right, int bottom, std::uint32_t value);

  private:
    void allocate(int width, int height, double scale);
    // Points the image at the pixels.
    void wrap();
    int fractionalStart(int v) const;
    bool setScaledBlock(int x, int y, std::uint32_t value);

    std::vector<std::uint32_t, PixelAllocator<std::uint32_t>> pixels_;
    QImage image_;
    std::ptrdiff_t stride_ = 0;
    int width_ = 0, height_ = 0;
    double scale_ = 1;
    int step_ = 1;  // the scale when it is a whole number, else 0
    std::uint64_t id_ = 0;
};

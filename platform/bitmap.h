#pragma once

#include <QImage>

#include <cstdint>
#include <vector>

#include "colors.h"

// A picture held in memory, one 32-bit word a pixel. The words are stored so that on this
// (little-endian) machine each one reads as 0xFFBBGGRR: a pixel is a TColor with the top byte set,
// and reading or writing one needs no conversion. The bitmap owns its pixels and lends Qt a view
// of them for painting; rows are padded so that walking down a column of a wide picture does not
// keep landing in the same cache set.
class TBitmap {
  public:
    TBitmap() = default;
    TBitmap(int width, int height, TColor fill);
    // Takes any decoded image; empty when it holds none.
    explicit TBitmap(const QImage& image);
    TBitmap(const TBitmap& other);
    TBitmap& operator=(const TBitmap& other);

    bool empty() const { return pixels_.empty(); }
    int Width() const { return width_; }
    int Height() const { return height_; }
    const QImage& image() const { return image_; }
    // For QPainter, which draws straight into the pixels.
    QImage& image() { return image_; }

    std::uint32_t* row(int y) { return pixels_.data() + std::ptrdiff_t(y) * stride_; }
    const std::uint32_t* row(int y) const { return pixels_.data() + std::ptrdiff_t(y) * stride_; }

    bool contains(int x, int y) const {
        return unsigned(x) < unsigned(width_) && unsigned(y) < unsigned(height_);
    }
    // clNone outside the picture, and for an empty one.
    TColor Pixels(int x, int y) const { return contains(x, y) ? row(y)[x] & 0xFFFFFF : clNone; }

  private:
    void allocate(int width, int height);

    std::vector<std::uint32_t> pixels_;
    QImage image_;
    std::ptrdiff_t stride_ = 0;
    int width_ = 0, height_ = 0;
};

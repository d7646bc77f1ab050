#pragma once

#include <QImage>

#include "colors.h"

// A picture held in memory, one 32-bit word a pixel. The words are stored so that on this
// (little-endian) machine each one reads as 0xFFBBGGRR: a pixel is a TColor with the top byte set,
// and reading or writing one needs no conversion.
class TBitmap {
public:
    TBitmap() = default;
    TBitmap(int width, int height, TColor fill);
    // Takes any decoded image; null when it holds none.
    explicit TBitmap(const QImage& image);

    bool empty() const { return image_.isNull(); }
    int Width() const { return image_.width(); }
    int Height() const { return image_.height(); }
    const QImage& image() const { return image_; }
    QImage& image() { return image_; }

    std::uint32_t* row(int y) { return reinterpret_cast<std::uint32_t*>(image_.scanLine(y)); }
    const std::uint32_t* row(int y) const {
        return reinterpret_cast<const std::uint32_t*>(image_.constScanLine(y));
    }

private:
    QImage image_;
};

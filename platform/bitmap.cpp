/*
 * Builds and copies pictures whose pixels lie in one vector, with a QImage laid over the same
 * memory. Size, stride, pixels and view are set together in allocate(). The view holds a bare
 * pointer into the vector, so it is made anew whenever the buffer may have moved.
 */
#include "bitmap.h"

#include <algorithm>
#include <bit>

static_assert(std::endian::native == std::endian::little,
              "pixels are stored as RGBX bytes read as 0xXXBBGGRR words");

namespace {
// One cache line of padding a row.
constexpr int kRowPadding = 16;
}  // namespace

void TBitmap::allocate(int width, int height) {
    width_ = width;
    height_ = height;
    // Counted in words, not bytes: a width of 100 gives a stride of 116 words, 464 bytes to the
    // QImage.
    stride_ = width + kRowPadding;
    pixels_.assign(std::size_t(stride_) * std::size_t(height), 0xFF000000u);
    image_ = QImage(reinterpret_cast<uchar*>(pixels_.data()), width, height, qsizetype(stride_ * 4),
                    QImage::Format_RGBX8888);
}

TBitmap::TBitmap(int width, int height, TColor fill) {
    allocate(width, height);
    std::fill(pixels_.begin(), pixels_.end(), 0xFF000000u | ColorToRGB(fill));
}

TBitmap::TBitmap(const QImage& image) {
    if (image.isNull()) return;
    const QImage source = image.convertToFormat(QImage::Format_RGBX8888);
    allocate(source.width(), source.height());
    for (int y = 0; y < height_; ++y) {
        const auto* from = reinterpret_cast<const std::uint32_t*>(source.constScanLine(y));
        std::copy(from, from + width_, row(y));
    }
}

TBitmap::TBitmap(const TBitmap& other) { *this = other; }

TBitmap& TBitmap::operator=(const TBitmap& other) {
    // Without this, allocate() would blacken the very pixels about to be copied.
    if (this == &other) return *this;
    if (other.empty()) {
        pixels_.clear();
        image_ = QImage();
        stride_ = width_ = height_ = 0;
        return *this;
    }
    allocate(other.width_, other.height_);
    pixels_ = other.pixels_;
    image_ = QImage(reinterpret_cast<uchar*>(pixels_.data()), width_, height_,
                    qsizetype(stride_ * 4), QImage::Format_RGBX8888);
    return *this;
}

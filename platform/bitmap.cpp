#include "bitmap.h"

#include <bit>

static_assert(std::endian::native == std::endian::little,
              "pixels are stored as RGBX bytes read as 0xXXBBGGRR words");

TBitmap::TBitmap(int width, int height, TColor fill)
    : image_(width, height, QImage::Format_RGBX8888) {
    image_.fill(toQColor(fill));
}

TBitmap::TBitmap(const QImage& image)
    : image_(image.isNull() ? QImage() : image.convertToFormat(QImage::Format_RGBX8888)) {}

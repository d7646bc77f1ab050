/*
 * Stores a picture as padded rows of 32-bit words in one buffer, which a QImage views without
 * owning. A new picture is sized by allocate, which settles the scale before it works out device
 * sizes, and wrap then points the image at the buffer. A copy builds a view over its own pixels,
 * while a move carries buffer and view together.
 */
#include "raster/bitmap.h"

#include <sys/mman.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <new>
#include <utility>

namespace {
// One cache line of padding a row.
constexpr int kRowPadding = 16;
constexpr std::size_t kHugePage = std::size_t(2) << 20;
}  // namespace

void* allocatePixels(std::size_t bytes) {
    if (bytes < kHugePage) return ::operator new(bytes);
    void* p = nullptr;
    if (posix_memalign(&p, kHugePage, bytes) != 0) throw std::bad_alloc();
    // Rounded down to whole huge pages: of 5 MiB, 4 are advised. The result is ignored because the
    // advice is only a hint, and the memory is usable either way.
    madvise(p, bytes / kHugePage * kHugePage, MADV_HUGEPAGE);
    return p;
}

// Needs the same size that allocatePixels was given, as it alone tells which allocator the block
// came from.
void freePixels(void* pixels, std::size_t bytes) {
    if (bytes < kHugePage)
        ::operator delete(pixels);
    else
        std::free(pixels);
}

namespace {
// Starts at 1, which leaves 0 to default-made and moved-from bitmaps; atomic, so that two threads
// never draw the same number.
std::uint64_t newId() {
    static std::atomic<std::uint64_t> last = 0;
    return ++last;
}
}  // namespace

void TBitmap::allocate(int width, int height, double scale) {
    id_ = newId();
    width_ = width;
    height_ = height;
    scale_ = std::max(scale, 1.0);
    // Must be set before the device sizes below, which go through deviceStart: a whole scale
    // multiplies by the step, while 1.5 gives step 0 and takes the rounding path.
    step_ = scale_ == std::floor(scale_) ? int(scale_) : 0;
    const int deviceW = deviceWidth(), deviceH = deviceHeight();
    stride_ = deviceW + kRowPadding;
    pixels_.assign(std::size_t(stride_) * std::size_t(deviceH), 0xFF000000u);
    wrap();
}

void TBitmap::wrap() {
    if (pixels_.empty()) {
        image_ = QImage();
        return;
    }
    image_ = QImage(reinterpret_cast<uchar*>(pixels_.data()), deviceWidth(), deviceHeight(),
                    qsizetype(stride_ * 4), QImage::Format_RGB32);
    // The image is the sole user of the buffer, so this does not detach it from the pixels.
    image_.setDevicePixelRatio(scale_);
}

int TBitmap::fractionalStart(int v) const { return int(std::floor(v * scale_ + 0.5)); }

// Block sizes vary at a fractional scale: at 1.5 pixel (0, 0) covers 2 by 2 device pixels, pixel
// (1, 1) just one.
bool TBitmap::setScaledBlock(int x, int y, std::uint32_t value) {
    bool changed = false;
    const int left = deviceStart(x), right = deviceStart(x + 1);
    for (int dy = deviceStart(y); dy < deviceStart(y + 1); ++dy) {
        std::uint32_t* line = row(dy);
        for (int dx = left; dx < right; ++dx) {
            changed |= line[dx] != value;
            line[dx] = value;
        }
    }
    return changed;
}

// A rectangle wholly past the right edge clips to x0 > x1, say 12 and 10; taking the larger as the
// end makes the range empty instead of reversed.
void TBitmap::fillBlocks(int left, int top, int right, int bottom, std::uint32_t value) {
    const int x0 = deviceStart(std::max(left, 0)), x1 = deviceStart(std::min(right, width_));
    const int y1 = deviceStart(std::min(bottom, height_));
    for (int dy = deviceStart(std::max(top, 0)); dy < y1; ++dy)
        std::fill(row(dy) + x0, row(dy) + std::max(x0, x1), value);
}

TBitmap::TBitmap(int width, int height, TColor fill, double scale) {
    allocate(width, height, scale);
    std::fill(pixels_.begin(), pixels_.end(), toWord(ColorToRGB(fill)));
}

TBitmap::TBitmap(const QImage& image) {
    if (image.isNull()) return;
    const QImage source = image.convertToFormat(QImage::Format_RGB32);
    const double scale = std::max(image.devicePixelRatio(), 1.0);
    // Rounds down to whole logical pixels: a source 101 wide at scale 2 becomes 50 logical and 100
    // device columns, and its last column is dropped.
    allocate(int(source.width() / scale), int(source.height() / scale), scale);
    const int deviceW = std::min(deviceWidth(), source.width());
    for (int y = 0; y < std::min(deviceHeight(), source.height()); ++y) {
        const auto* from = reinterpret_cast<const std::uint32_t*>(source.constScanLine(y));
        std::copy(from, from + deviceW, row(y));
    }
}

TBitmap::TBitmap(const TBitmap& other)
    : pixels_(other.pixels_),
      stride_(other.stride_),
      width_(other.width_),
      height_(other.height_),
      scale_(other.scale_),
      step_(other.step_),
      id_(newId()) {
    wrap();
}

TBitmap& TBitmap::operator=(const TBitmap& other) {
    // The copy is complete before anything here changes, so a failed allocation leaves this bitmap
    // as it was.
    if (this != &other) *this = TBitmap(other);
    return *this;
}

// A vector moved from keeps its buffer in the new owner, so the image still points at it.
TBitmap::TBitmap(TBitmap&& other) noexcept { *this = std::move(other); }

TBitmap& TBitmap::operator=(TBitmap&& other) noexcept {
    if (this == &other) return *this;
    pixels_ = std::exchange(other.pixels_, {});
    image_ = std::exchange(other.image_, QImage());
    stride_ = std::exchange(other.stride_, 0);
    width_ = std::exchange(other.width_, 0);
    height_ = std::exchange(other.height_, 0);
    scale_ = std::exchange(other.scale_, 1);
    step_ = std::exchange(other.step_, 1);
    id_ = std::exchange(other.id_, 0);
    return *this;
}

/*
 * Appends everything to one growing byte array, so the order of the put16 and put32 calls is
 * itself the header layout, and both write the low byte first whatever the machine's own byte
 * order.
 */
#include "bmp.h"

#include <cstdint>

namespace {

void put16(QByteArray& out, std::uint16_t v) {
    out.append(char(v & 0xFF));
    out.append(char(v >> 8));
}

void put32(QByteArray& out, std::uint32_t v) {
    for (int shift = 0; shift < 32; shift += 8)
        out.append(char((v >> shift) & 0xFF));
}

}  // namespace

QByteArray encodeBmp24(const QImage& image) {
    const QImage rgb = image.convertToFormat(QImage::Format_RGB888);
    const int w = rgb.width();
    const int h = rgb.height();
    // Rounds a row up to a multiple of 4 bytes: for w = 97, 291 + 3 = 294, and 294 / 4 * 4 gives
    // 292, so one pad byte ends each row.
    const int stride = (w * 3 + 3) / 4 * 4;
    constexpr int headers = 14 + 40;
    const std::uint32_t dataSize = std::uint32_t(stride) * std::uint32_t(h);

    QByteArray out;
    out.reserve(int(headers + dataSize));
    out.append("BM", 2);
    put32(out, headers + dataSize);
    put32(out, 0);  // reserved
    put32(out, headers);
    put32(out, 40);
    put32(out, std::uint32_t(w));
    put32(out, std::uint32_t(h));  // positive: bottom-up
    put16(out, 1);                 // planes
    put16(out, 24);
    put32(out, 0);  // BI_RGB
    put32(out, dataSize);
    put32(out, 3780);  // 96 pixels per inch, in pixels per metre
    put32(out, 3780);
    put32(out, 0);  // colours used
    put32(out, 0);  // important colours

    for (int y = h - 1; y >= 0; --y) {
        const uchar* line = rgb.constScanLine(y);
        for (int x = 0; x < w; ++x) {
            // RGB888 stores red first while the bitmap wants blue first, hence the offsets 2, 1,
            // 0.
            out.append(char(line[3 * x + 2]));
            out.append(char(line[3 * x + 1]));
            out.append(char(line[3 * x]));
        }
        for (int pad = w * 3; pad < stride; ++pad)
            out.append('\0');
    }
    return out;
}

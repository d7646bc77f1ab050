/*
 * Takes the bitmaps and the JPEG apart byte by byte, while the PNG icons, the compiled-in
 * resources and the double-sized pictures are decoded by QImage. parseBmp turns raw bytes into a
 * Bmp, whose pixels the sky and sprite tests then examine. It stops at the first header field that
 * would make the pixel offsets wrong, so its callers must end on its fatal failures before they
 * look at a pixel. The portrait tests read no file but check the compiled hex tables directly.
 */
#include <gtest/gtest.h>

#include <QByteArray>
#include <QFile>
#include <QImage>
#include <QString>
#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "banner/portrait_data.h"

// The committed artwork, read back from the source tree: the formats the window's pictures are
// loaded from must be exactly these, and the sprite must key cleanly over the sky.
namespace {

QByteArray readSource(const std::string& relative) {
    QFile file(QStringLiteral(XELT_SOURCE_DIR "/") + QString::fromStdString(relative));
    // A file that cannot be opened gives an empty array, not a failure, so a caller must check the
    // size or the decoded image before indexing.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Little-endian number of up to four bytes, built from the highest byte down: 36 00 00 00 gives
// 54. The caller guarantees that at + bytes lies within b. The cast to an unsigned byte keeps
// values from 0x80 up from being sign-extended over the bytes already read.
std::uint32_t le(const QByteArray& b, int at, int bytes) {
    std::uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i)
        v = v << 8 | std::uint8_t(b[at + i]);
    return v;
}

// JPEG stores its markers and lengths high byte first, so FF D8 reads as 0xFFD8.
std::uint32_t be16(const QByteArray& b, int at) {
    return std::uint32_t(std::uint8_t(b[at])) << 8 | std::uint8_t(b[at + 1]);
}

// A 24-bit bitmap decoded by hand from its headers, so that the test does not depend on what
// Qt's reader tolerates. Pixels as 0xRRGGBB, top row first.
struct Bmp {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;
    // Unchecked: x and y must lie inside the picture. In the 97-wide sprite, (2, 2) is index 2 *
    // 97 + 2 = 196.
    std::uint32_t at(int x, int y) const { return pixels[std::size_t(y) * width + x]; }
};

// Returns void because the ASSERT macros leave the function with a plain return. The result goes
// into out, which stays untouched if a fatal check fails.
void parseBmp(const QByteArray& b, int width, int height, Bmp& out) {
    // 14 bytes of file header and 40 of info header; with these present, every header read below
    // is in range.
    ASSERT_GE(b.size(), 54);
    EXPECT_EQ(b.left(2), "BM");
    EXPECT_EQ(le(b, 2, 4), std::uint32_t(b.size())) << "file size field";
    ASSERT_EQ(le(b, 10, 4), 54u) << "pixel data right after the two headers";
    ASSERT_EQ(le(b, 14, 4), 40u) << "BITMAPINFOHEADER";
    // Read as signed, since a bitmap marks rows stored top-down by a negative height.
    ASSERT_EQ(std::int32_t(le(b, 18, 4)), width);
    ASSERT_EQ(std::int32_t(le(b, 22, 4)), height) << "positive height: rows stored bottom-up";
    EXPECT_EQ(le(b, 26, 2), 1u) << "planes";
    ASSERT_EQ(le(b, 28, 2), 24u) << "bits per pixel";
    ASSERT_EQ(le(b, 30, 4), 0u) << "BI_RGB, uncompressed";
    // Bitmap rows are padded to a multiple of four bytes: 97 pixels take 291 bytes, stored as 292,
    // while 1024 pixels take 3072 and need no padding.
    const int stride = (width * 3 + 3) / 4 * 4;
    // The exact size also keeps the pixel loop in bounds. The sprite needs 54 + 292 * 42 = 12318
    // bytes.
    ASSERT_EQ(b.size(), 54 + stride * height);

    out.width = width;
    out.height = height;
    out.pixels.resize(std::size_t(width) * height);
    for (int y = 0; y < height; ++y) {
        // Row 0 of the picture is the last one stored: for the sprite it starts at 54 + 41 * 292 =
        // 12026.
        const int row = 54 + (height - 1 - y) * stride;
        // Each pixel is stored blue, green, red, so the little-endian read yields 0xRRGGBB
        // directly.
        for (int x = 0; x < width; ++x)
            out.pixels[std::size_t(y) * width + x] = le(b, row + 3 * x, 3);
    }
}

constexpr std::uint32_t kRed = 0xFF0000;

// Plain channel sum from 0 to 765, unweighted, which is enough to compare two rows of equal
// length.
int brightness(std::uint32_t rgb) { return (rgb >> 16 & 0xFF) + (rgb >> 8 & 0xFF) + (rgb & 0xFF); }

TEST(Pictures, SkyIsA24BitBottomUpBitmapLighterTowardTheHorizon) {
    Bmp sky;
    ASSERT_NO_FATAL_FAILURE(parseBmp(readSource("resources/sky.bmp"), 1024, 105, sky));
    long top = 0;
    long bottom = 0;
    for (int x = 0; x < sky.width; ++x) {
        top += brightness(sky.at(x, 0));
        bottom += brightness(sky.at(x, sky.height - 1));
        // The low byte is blue. The shift by 16 needs no mask, because parseBmp reads three bytes
        // and leaves the top byte zero.
        EXPECT_GT(sky.at(x, 0) & 0xFF, sky.at(x, 0) >> 16) << "blue sky at the top, column " << x;
    }
    EXPECT_LT(top, bottom) << "upside down: the horizon belongs at the bottom";
}

class Sprite : public ::testing::Test {
  protected:
    void SetUp() override {
        // A fatal failure in SetUp makes googletest skip the test body, so no sprite test indexes
        // an empty picture.
        ASSERT_NO_FATAL_FAILURE(parseBmp(readSource("resources/plane.bmp"), 97, 42, plane));
    }
    Bmp plane;
};

TEST_F(Sprite, KeyColourIsRedAtTheKeyPixelAndTheCorners) {
    EXPECT_EQ(plane.at(2, 2), kRed);
    for (auto [x, y] : {std::pair{0, 0}, {96, 0}, {0, 41}, {96, 41}})
        EXPECT_EQ(plane.at(x, y), kRed) << "corner " << x << "," << y;
}

// Outside columns 5..92 and rows 9..32 a plane pixel would be left behind by the flight.
TEST_F(Sprite, PlaneStaysInsideTheBoxTheFlightRestores) {
    // Each bound starts beyond the opposite edge, so the first plane pixel sets all four. A sprite
    // of nothing but key colour leaves a width of -1 - 97 + 1 = -97 and fails the span checks.
    int left = 97, right = -1, top = 42, bottom = -1;
    for (int y = 0; y < plane.height; ++y)
        for (int x = 0; x < plane.width; ++x) {
            if (plane.at(x, y) == kRed) continue;
            EXPECT_TRUE(x >= 5 && x <= 92 && y >= 9 && y <= 32)
                << "plane pixel at " << x << "," << y;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    // The permitted box is 88 columns by 24 rows; these minimums catch a plane that stays inside
    // it but is far too small.
    EXPECT_GE(right - left + 1, 80) << "the plane should span the sprite";
    EXPECT_GE(bottom - top + 1, 18);
}

// Red inside the plane would show the sky through it, and reddish edges a pink fringe over it.
TEST_F(Sprite, PlaneIsSolidWithoutAReddishFringe) {
    // Flood fill from the top left corner through key-coloured pixels. Red that it does not reach
    // is enclosed by the plane.
    std::vector<bool> outside(plane.pixels.size(), false);
    std::vector<std::pair<int, int>> todo{{0, 0}};
    outside[0] = true;
    while (!todo.empty()) {
        const auto [x, y] = todo.back();
        todo.pop_back();
        // Only side neighbours count, so a red pocket that touches the outside just diagonally is
        // still reported as enclosed.
        for (auto [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
            const int nx = x + dx;
            const int ny = y + dy;
            if (nx < 0 || ny < 0 || nx >= plane.width || ny >= plane.height) continue;
            const std::size_t i = std::size_t(ny) * plane.width + nx;
            if (outside[i] || plane.pixels[i] != kRed) continue;
            // Marked when pushed, not when popped, so a pixel enters the list once even if several
            // neighbours reach it.
            outside[i] = true;
            todo.push_back({nx, ny});
        }
    }
    for (int y = 0; y < plane.height; ++y)
        for (int x = 0; x < plane.width; ++x) {
            const std::uint32_t c = plane.at(x, y);
            const std::size_t i = std::size_t(y) * plane.width + x;
            if (c == kRed) {
                EXPECT_TRUE(outside[i]) << "key colour enclosed by the plane at " << x << "," << y;
                continue;
            }
            const int r = c >> 16 & 0xFF, g = c >> 8 & 0xFF, b = c & 0xFF;
            // Red must be strong and lead both other channels by more than 60: (200, 120, 130) is
            // reddish, (200, 150, 120) is not.
            EXPECT_FALSE(r > 160 && r > g + 60 && r > b + 60)
                << "reddish pixel at " << x << "," << y << ": " << std::hex << c;
        }
}

TEST(Pictures, AdvertIsABaselineJfif101JpegOfThreeComponents) {
    const QByteArray b = readSource("resources/advert.jpg");
    ASSERT_GE(b.size(), 20);
    EXPECT_EQ(be16(b, 0), 0xFFD8u) << "SOI";
    ASSERT_EQ(be16(b, 2), 0xFFE0u) << "APP0 right after SOI";
    // The length is given explicitly because the identifier includes its terminating zero byte.
    EXPECT_EQ(b.mid(6, 5), QByteArray("JFIF\0", 5));
    EXPECT_EQ(b[11], 1);
    EXPECT_EQ(b[12], 1) << "JFIF 1.01";

    int at = 2;
    // Walks the segments after SOI. The bound keeps the marker and its two length bytes readable.
    while (at + 4 <= b.size() && std::uint8_t(b[at]) == 0xFF) {
        const int marker = std::uint8_t(b[at + 1]);
        // C4, C8 and CC lie within the range of frame markers but do not start a frame.
        const bool frame =
            marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (frame) {
            ASSERT_EQ(marker, 0xC0) << "the first frame must be baseline (SOF0)";
            ASSERT_LE(at + 10, b.size());
            EXPECT_EQ(std::uint8_t(b[at + 4]), 8) << "sample precision";
            EXPECT_EQ(be16(b, at + 5), 120u) << "height";
            EXPECT_EQ(be16(b, at + 7), 105u) << "width";
            EXPECT_EQ(std::uint8_t(b[at + 9]), 3) << "components";
            return;
        }
        // Compressed data follows a scan header, so the chain of segment lengths cannot be
        // followed past it.
        ASSERT_NE(marker, 0xDA) << "scan before any frame header";
        // The stored length counts its own two bytes but not the marker: an APP0 length of 16
        // moves from 2 to 20.
        at += 2 + int(be16(b, at + 2));
    }
    FAIL() << "no frame header";
}

struct Png {
    std::string path;
    int size;
};

class Icons : public ::testing::TestWithParam<Png> {};

TEST_P(Icons, HasItsSize) {
    const QImage icon = QImage::fromData(readSource(GetParam().path), "PNG");
    ASSERT_FALSE(icon.isNull());
    EXPECT_EQ(icon.size(), QSize(GetParam().size, GetParam().size));
}

std::vector<Png> iconFiles() {
    std::vector<Png> files;
    // The plain file goes before its @2 partner for each size; the test names below rely on this
    // alternation.
    for (const int size : {16, 24, 32, 48, 64, 128, 256}) {
        const std::string folder =
            "resources/icons/hicolor/" + std::to_string(size) + "x" + std::to_string(size);
        files.push_back({folder + "/apps/xelt2009.png", size});
        files.push_back({folder + "@2/apps/xelt2009.png", 2 * size});
    }
    return files;
}

INSTANTIATE_TEST_SUITE_P(Pictures, Icons, ::testing::ValuesIn(iconFiles()),
                         [](const ::testing::TestParamInfo<Png>& info) {
                             // Odd indices are the @2 files. The suffix keeps names unique, as
                             // googletest requires: 32x32 and 16x16@2 both hold 32 pixels.
                             return "Hicolor" + std::to_string(info.param.size) +
                                    (info.index % 2 ? "At2x" : "");
                         });

// The program loads its pictures from the compiled-in resource, not from the files.
TEST(Pictures, ResourcesDecodeUnderTheirNames) {
    const struct {
        const char* name;
        QSize size;
    } table[] = {
        {":/resources/sky.bmp", {1024, 105}},     {":/resources/plane.bmp", {97, 42}},
        {":/resources/advert.jpg", {105, 120}},   {":/resources/icon-16.png", {16, 16}},
        {":/resources/icon-16@2x.png", {32, 32}}, {":/resources/icon-256@2x.png", {512, 512}},
    };
    for (const auto& row : table) {
        const QImage image(QString::fromLatin1(row.name));
        // An image that fails to load has size 0 x 0, so this check also catches a missing or
        // undecodable resource.
        EXPECT_EQ(image.size(), row.size) << row.name;
    }
}

TEST(Portrait, RowsAre51PairsOfUpperCaseHexDigitsMakingAPicture) {
    for (const auto* set : {&banner::portraitBlue, &banner::portraitGreen}) {
        ASSERT_EQ(set->size(), std::size_t(banner::kPortraitHeight));
        char lowest = 'F';
        char highest = '0';
        for (std::size_t r = 0; r < set->size(); ++r) {
            const std::string_view row = (*set)[r];
            ASSERT_EQ(row.size(), std::size_t(2 * banner::kPortraitWidth)) << "row " << r;
            for (std::size_t i = 0; i < row.size(); ++i) {
                const char c = row[i];
                ASSERT_TRUE((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'))
                    << "row " << r << " holds '" << c << "'";
                // Even positions hold the high digit of each pair. Digits precede capital letters
                // in ASCII, so comparing characters orders them by value.
                if (i % 2 == 0) {
                    lowest = std::min(lowest, c);
                    highest = std::max(highest, c);
                }
            }
        }
        // Dark and light in each channel: a set of one flat value would paint no face.
        EXPECT_LE(lowest, '3');
        // Together these demand a value below 0x40 and one of at least 0xC0 in each set.
        EXPECT_GE(highest, 'C');
    }
}

}  // namespace

// A picture for screens at 200 %: twice the pixels of its 1x version, the same picture when
// reduced, and drawn afresh rather than the 1x one enlarged.
class DoubleSized : public ::testing::TestWithParam<std::pair<const char*, const char*>> {};

TEST_P(DoubleSized, IsItsPictureInTwiceThePixels) {
    const QImage one =
        QImage::fromData(readSource(GetParam().first)).convertToFormat(QImage::Format_ARGB32);
    const QImage two =
        QImage::fromData(readSource(GetParam().second)).convertToFormat(QImage::Format_ARGB32);
    ASSERT_FALSE(one.isNull());
    // Also fails if the second picture did not decode, since its size is then 0 x 0.
    ASSERT_EQ(two.size(), one.size() * 2);
    // Mean absolute difference per channel, alpha included, on a scale of 0 to 255. Both images
    // must have the same size, as a's coordinates index b.
    const auto meanDifference = [](const QImage& a, const QImage& b) {
        double sum = 0;
        for (int y = 0; y < a.height(); ++y)
            for (int x = 0; x < a.width(); ++x) {
                const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
                sum += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) +
                       std::abs(qBlue(p) - qBlue(q)) + std::abs(qAlpha(p) - qAlpha(q));
            }
        return sum / (a.width() * a.height() * 4);
    };
    EXPECT_LT(meanDifference(
                  two.scaled(one.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation), one),
              12);
    // Fast scaling repeats each pixel as a 2 x 2 block, so a merely enlarged picture would give a
    // difference near 0 and fail.
    EXPECT_GT(
        meanDifference(one.scaled(two.size(), Qt::IgnoreAspectRatio, Qt::FastTransformation), two),
        2);
}

INSTANTIATE_TEST_SUITE_P(
    Pictures, DoubleSized,
    ::testing::Values(std::pair{"resources/advert.jpg", "resources/advert@2x.jpg"},
                      std::pair{"resources/icons/hicolor/16x16/apps/xelt2009.png",
                                "resources/icons/hicolor/16x16@2/apps/xelt2009.png"},
                      std::pair{"resources/icons/hicolor/32x32/apps/xelt2009.png",
                                "resources/icons/hicolor/32x32@2/apps/xelt2009.png"}),
    [](const auto& info) {
        return info.index == 0 ? "Advert" : "Icon" + std::to_string(info.index);
    });

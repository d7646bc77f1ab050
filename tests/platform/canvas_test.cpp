/*
 * Draws through a TCanvas onto a small TBitmap and reads the pixels back, with no widget involved.
 * The plain tests cover clipping, line ends and the dirty rectangles; the parameterised ones
 * check, at five scales from 1 to 3, how logical pixels map to device pixels. A canvas works on
 * the bitmap it was built on, so the same pixels can be seen through Pixels, row() or image().
 * Changes gather in the canvas until takeDirty hands them out and empties the list, so each call
 * starts a new phase of a test.
 */
#include <gtest/gtest.h>

#include <QPainter>

#include "canvas.h"

TEST(Canvas, PixelsOutsideAreNeitherReadNorWritten) {
    TBitmap bitmap(4, 3, clWhite);
    TCanvas canvas(bitmap, false);
    canvas.setPixels(1, 2, clBlue);
    EXPECT_EQ(canvas.Pixels(1, 2), clBlue);
    for (auto [x, y] : {std::pair{-1, 0}, {4, 0}, {0, -1}, {0, 3}}) {
        canvas.setPixels(x, y, clBlack);
        EXPECT_EQ(canvas.Pixels(x, y), clNone);
    }
    // In a buffer kept row by row, a write at (4, 0) could land on (0, 1), which the reads above
    // would miss, so the whole picture is searched.
    int black = 0;
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x)
            black += canvas.Pixels(x, y) == clBlack;
    EXPECT_EQ(black, 0);
}

TEST(Canvas, LineStopsOnePixelShortOfItsEnd) {
    TBitmap bitmap(10, 10, clWhite);
    TCanvas canvas(bitmap, false);
    canvas.Pen.Color = clBlue;
    canvas.MoveTo(2, 5);
    canvas.LineTo(7, 5);
    for (int x = 0; x < 10; ++x)
        EXPECT_EQ(canvas.Pixels(x, 5), x >= 2 && x < 7 ? clBlue : clWhite);
    // A slanted line too, from where the last one ended.
    canvas.LineTo(7, 9);
    // The pen stood at (7, 5), the end the first line left white; this line runs down column 7 to
    // row 8.
    EXPECT_EQ(canvas.Pixels(7, 8), clBlue);
    EXPECT_EQ(canvas.Pixels(7, 9), clWhite);
}

TEST(Canvas, ChangedPixelsGatherIntoRunsAndRepaintOnce) {
    TBitmap bitmap(50, 50, clWhite);
    TCanvas canvas(bitmap, false);
    int notices = 0;
    canvas.setOnChange([&] { ++notices; });
    for (int x = 1; x <= 20; ++x)
        canvas.setPixels(x, 20, clBlack);  // a ring's bottom edge
    for (int y = 1; y <= 20; ++y)
        canvas.setPixels(20, y, clBlack);  // and its right edge
    canvas.setPixels(5, 5, clWhite);       // no change, no mark
    EXPECT_EQ(notices, 1);
    const std::vector<PixelRect> rects = canvas.takeDirty();
    // The corner (20, 20) is already black when the column reaches it, so that write changes
    // nothing and the second run ends at row 19.
    ASSERT_EQ(rects.size(), 2u);
    EXPECT_EQ(rects[0], (PixelRect{1, 20, 20, 20}));
    EXPECT_EQ(rects[1], (PixelRect{20, 1, 20, 19}));
    canvas.setPixels(0, 0, clBlack);
    EXPECT_EQ(notices, 2);
}

TEST(Canvas, ScatteredChangesFoldIntoTheirBoundingBox) {
    TBitmap bitmap(100, 100, clWhite);
    TCanvas canvas(bitmap, false);
    for (int i = 0; i < 40; ++i)
        canvas.setPixels(i * 2, 99 - i * 2, clBlack);
    const std::vector<PixelRect> rects = canvas.takeDirty();
    // No two of the 40 pixels touch, so they cannot join into runs; the list must still stay
    // within 16 rectangles, and their union must still span (0, 21) to (78, 99).
    ASSERT_LE(rects.size(), 16u);
    int left = 100, top = 100, right = -1, bottom = -1;
    for (const PixelRect& r : rects) {
        left = std::min(left, r.left), top = std::min(top, r.top);
        right = std::max(right, r.right), bottom = std::max(bottom, r.bottom);
    }
    EXPECT_EQ((PixelRect{left, top, right, bottom}), (PixelRect{0, 21, 78, 99}));
}

// A logical pixel stands for a block of device pixels at the screen's scale, fractional too.
class CanvasAtScale : public testing::TestWithParam<double> {};

TEST_P(CanvasAtScale, BlocksTileTheImageAndMatchWhatQPainterFills) {
    const double scale = GetParam();
    TBitmap bitmap(7, 5, clWhite, scale);
    EXPECT_EQ(bitmap.image().devicePixelRatio(), scale);
    EXPECT_EQ(bitmap.image().width(), bitmap.deviceWidth());
    // A fractional width is rounded to whole device pixels: 7 at scale 1.25 is 8.75, so 9.
    EXPECT_EQ(bitmap.deviceWidth(), qRound(7 * scale));
    EXPECT_EQ(bitmap.deviceStart(0), 0);
    for (int v = 0; v < 7; ++v)
        EXPECT_GE(bitmap.deviceStart(v + 1) - bitmap.deviceStart(v), 1) << v;
    // A QPainter on the image fills exactly the block of each logical pixel it is given.
    for (int x = 0; x < 7; ++x) {
        TBitmap one(7, 5, clWhite, scale);
        QPainter(&one.image()).fillRect(QRect(x, 2, 1, 1), Qt::blue);
        const QImage& image = one.image();
        for (int dy = 0; dy < image.height(); ++dy)
            for (int dx = 0; dx < image.width(); ++dx) {
                const bool inBlock = dx >= one.deviceStart(x) && dx < one.deviceStart(x + 1) &&
                                     dy >= one.deviceStart(2) && dy < one.deviceStart(3);
                ASSERT_EQ(image.pixelColor(dx, dy) == QColor(Qt::blue), inBlock)
                    << "pixel " << x << ", device " << dx << "," << dy;
            }
    }
}

TEST_P(CanvasAtScale, PixelsAreWholeBlocksAndCopiesKeepDeviceDetail) {
    const double scale = GetParam();
    TBitmap sourceBitmap(6, 4, clWhite, scale), targetBitmap(6, 4, clWhite, scale);
    TCanvas source(sourceBitmap, false), target(targetBitmap, false);
    source.setPixels(2, 1, clBlue);
    // Read as a number, a stored pixel has blue above green and red here, so blue is 0xFFFF0000
    // and the red set below is 0xFF0000FF.
    for (int dy = sourceBitmap.deviceStart(1); dy < sourceBitmap.deviceStart(2); ++dy)
        for (int dx = sourceBitmap.deviceStart(2); dx < sourceBitmap.deviceStart(3); ++dx)
            EXPECT_EQ(sourceBitmap.row(dy)[dx], 0xFFFF0000u) << dx << "," << dy;
    EXPECT_EQ(sourceBitmap.row(sourceBitmap.deviceStart(1))[sourceBitmap.deviceStart(3)],
              0xFFFFFFFFu);
    // Detail finer than a block: the last device pixel of the block turns red; a read sees the
    // block's first device pixel.
    if (scale > 1) {
        sourceBitmap.row(sourceBitmap.deviceStart(2) - 1)[sourceBitmap.deviceStart(3) - 1] =
            0xFF0000FF;
        EXPECT_EQ(source.Pixels(2, 1), clBlue);
    }

    // The rectangle's ends are inclusive: columns 1 to 4 of row 1. The rest is white in both
    // bitmaps, so the whole images can be compared.
    target.copyRect(source, {1, 1, 4, 1});
    EXPECT_EQ(targetBitmap.image(), sourceBitmap.image()) << "blocks copied device pixel by pixel";
    EXPECT_EQ(target.takeDirty(), (std::vector<PixelRect>{{1, 1, 4, 1}}));
    target.copyRect(source, {1, 1, 4, 1});
    EXPECT_TRUE(target.takeDirty().empty()) << "nothing changed, nothing to repaint";
}

INSTANTIATE_TEST_SUITE_P(Scales, CanvasAtScale, testing::Values(1.0, 1.25, 1.5, 2.0, 3.0),
                         [](const testing::TestParamInfo<double>& info) {
                             // Test names may not hold a dot, so the scale is written in
                             // hundredths: 1.25 gives x125.
                             return "x" + std::to_string(int(info.param * 100));
                         });

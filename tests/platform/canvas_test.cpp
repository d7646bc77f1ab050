#include <gtest/gtest.h>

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
    ASSERT_LE(rects.size(), 16u);
    int left = 100, top = 100, right = -1, bottom = -1;
    for (const PixelRect& r : rects) {
        left = std::min(left, r.left), top = std::min(top, r.top);
        right = std::max(right, r.right), bottom = std::max(bottom, r.bottom);
    }
    EXPECT_EQ((PixelRect{left, top, right, bottom}), (PixelRect{0, 21, 78, 99}));
}

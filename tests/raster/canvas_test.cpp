/*
 * Pins what the raster canvas leaves in a bitmap, for single pixels, lines, text and copies
 * between bitmaps. Text is drawn with the canvas's Font and Brush as they stand at the TextOut
 * call, so these are set first. Tests compare it with hand-drawn pictures, with a doubled bitmap,
 * or with the cells layoutText reports. The canvas also records which pixels really changed;
 * takeDirty returns them as rectangles with inclusive ends and clears the record. Canvas calls use
 * logical pixels, while row() and image() show the device pixels beneath, which differ once the
 * scale is above 1.
 */
#include <gtest/gtest.h>

#include <QPainter>

#include <string>
#include <vector>

#include "../support/picture.h"
#include "raster/canvas.h"
#include "raster/fonts.h"

TEST(Canvas, PixelsOutsideAreNeitherReadNorWritten) {
    TBitmap bitmap(4, 3, clWhite);
    TCanvas canvas(bitmap, false);
    canvas.setPixels(1, 2, clBlue);
    EXPECT_EQ(canvas.Pixels(1, 2), clBlue);
    // One probe just past each edge: valid x is 0 to 3 and valid y is 0 to 2. A read there gives
    // clNone, which a caller can tell from a drawn colour.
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
    // Columns 2 to 6 are blue. Leaving out the end lets joined lines meet without painting the
    // shared point twice.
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
    // Many pixels changed but only one notice came: after the first change the canvas stays silent
    // until takeDirty is called, and the write at the end of this test then brings the second.
    EXPECT_EQ(notices, 1);
    const std::vector<PixelRect> rects = canvas.takeDirty();
    ASSERT_EQ(rects.size(), 2u);
    EXPECT_EQ(rects[0], (PixelRect{1, 20, 20, 20}));
    // The column starts at row 1 and stops at 19, since (20, 20) was already black from the row
    // and so did not change again.
    EXPECT_EQ(rects[1], (PixelRect{20, 1, 20, 19}));
    canvas.setPixels(0, 0, clBlack);
    EXPECT_EQ(notices, 2);
}

TEST(Canvas, ScatteredChangesFoldIntoTheirBoundingBox) {
    TBitmap bitmap(100, 100, clWhite);
    TCanvas canvas(bitmap, false);
    // The pixels run from (0, 99) to (78, 21), two apart both ways, so no two can share a run and
    // the list has to be folded.
    for (int i = 0; i < 40; ++i)
        canvas.setPixels(i * 2, 99 - i * 2, clBlack);
    const std::vector<PixelRect> rects = canvas.takeDirty();
    ASSERT_LE(rects.size(), 16u);
    // The box starts inside out, so the first rectangle replaces all four values.
    int left = 100, top = 100, right = -1, bottom = -1;
    for (const PixelRect& r : rects) {
        left = std::min(left, r.left), top = std::min(top, r.top);
        right = std::max(right, r.right), bottom = std::max(bottom, r.bottom);
    }
    EXPECT_EQ((PixelRect{left, top, right, bottom}), (PixelRect{0, 21, 78, 99}));
}

// ---- text ----

namespace {

// A bounding box with inclusive ends. It starts empty, with left and top huge and right and bottom
// at -1, so the first pixel of ink sets all four sides.
struct Ink {
    int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
};

// Turns the canvas into one string a row, which a failed comparison prints as a readable picture.
// Any colour but pure white counts as ink, so it shows shapes, not colours.
std::vector<std::string> picture(const TCanvas& canvas) {
    std::vector<std::string> rows;
    for (int y = 0; y < canvas.Height(); ++y) {
        std::string row;
        for (int x = 0; x < canvas.Width(); ++x)
            row += canvas.Pixels(x, y) == clWhite ? '.' : '#';
        rows.push_back(row);
    }
    return rows;
}

}  // namespace

// The tiny face's strokes set, one pixel a logical pixel, the pixels its pictures show, under the
// blank rows of its cell; a dot and each diagonal step are single pixels.
TEST(CanvasText, TinyGlyphsAreTheirPictures) {
    struct Case {
        const char* face;
        int size;
        const char* text;
        std::vector<std::string> rows;
    };
    const Case cases[] = {
        {"Terminal",
         2,
         "k!",
         {"..........", "..........", "..........", ".#.....#..", ".#.....#..", ".#.#...#..",
          ".##....#..", ".#.#......", ".#.#...#..", ".........."}},
        {"Terminal",
         2,
         "(1",
         {"..........", "..........", "..........", "...#...#..", "..#...##..", "..#....#..",
          "..#....#..", "..#....#..", "..#...###.", "...#......"}},
        {"MS Sans Serif",
         10,
         "~",
         {"........", "........", "........", ".##...#.", "#..###..", "........", "........"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // The expected picture also sets the bitmap's size, so all its rows must be equally long.
        // Ink outside that size is clipped and would go unnoticed.
        TBitmap bitmap(int(c.rows[0].size()), int(c.rows.size()), clWhite);
        TCanvas canvas(bitmap, false);
        canvas.Font = {c.face, c.size, clBlack};
        canvas.TextOut(0, 0, c.text);
        EXPECT_EQ(picture(canvas), c.rows);
    }
}

// At scale 2 the tiny face is drawn, not its scale-1 picture doubled: its ink spans the same
// logical pixels, but a diagonal steps one device pixel a device row, not two.
TEST(CanvasText, TinyGlyphsAreDrawnFinelyAtTwo) {
    // Both bitmaps are 10 by 10 logical pixels, so the same TextOut call serves both; the second
    // has 20 by 20 device pixels.
    TBitmap one(10, 10, clWhite), two(10, 10, clWhite, 2);
    for (TBitmap* bitmap : {&one, &two}) {
        TCanvas canvas(*bitmap, false);
        canvas.Font = {"Terminal", 2, clBlack};
        canvas.TextOut(0, 0, "k+");
    }
    // The fast transformation takes the nearest pixel without mixing colours, so every scale-1
    // pixel becomes an exact 2 by 2 block.
    const QImage doubled =
        one.image().scaled(20, 20, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    Ink fine, coarse;
    int differing = 0;
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x) {
            const bool ink = two.image().pixel(x, y) != 0xFFFFFFFFu;
            const bool block = doubled.pixel(x, y) != 0xFFFFFFFFu;
            if (ink)
                fine = {std::min(fine.left, x), std::min(fine.top, y), std::max(fine.right, x),
                        std::max(fine.bottom, y)};
            if (block)
                coarse = {std::min(coarse.left, x), std::min(coarse.top, y),
                          std::max(coarse.right, x), std::max(coarse.bottom, y)};
            differing += ink != block;
        }
    // Equal boxes show that the glyphs kept their place and size; at least one differing pixel
    // shows that they were drawn anew and not just enlarged.
    EXPECT_EQ(std::tie(fine.left, fine.top, fine.right, fine.bottom),
              std::tie(coarse.left, coarse.top, coarse.right, coarse.bottom));
    EXPECT_GT(differing, 0);
}

// The page pictures keep pure-coloured glyphs; a canvas for anti-aliased text mixes their edges
// with what lies beneath.
TEST(CanvasText, OnlyAnAntialiasedCanvasMixesColours) {
    for (const bool antialias : {false, true}) {
        SCOPED_TRACE(antialias);
        TBitmap bitmap(60, 20, clWhite);
        TCanvas canvas(bitmap, antialias);
        canvas.Font = {"MS Sans Serif", 10, clBlue};
        canvas.TextOut(2, 2, "Sow");
        int mixed = 0, blue = 0;
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 60; ++x) {
                // A pixel that is neither the text's blue nor the background's white can only come
                // from a blended edge.
                blue += canvas.Pixels(x, y) == clBlue;
                mixed += canvas.Pixels(x, y) != clBlue && canvas.Pixels(x, y) != clWhite;
            }
        EXPECT_GT(blue, 0);
        // This checks both ways: blended pixels must appear with anti-aliasing and must be absent
        // without it.
        EXPECT_EQ(mixed > 0, antialias);
    }
}

// On a solid brush a text blanks exactly its cells; on a clear one it leaves what lay there.
TEST(CanvasText, SolidBrushBlanksTheCellsClearBrushMerges) {
    for (const TBrushStyle style : {TBrushStyle::bsSolid, TBrushStyle::bsClear}) {
        for (const auto& [face, size] : {std::pair{"MS Sans Serif", 10}, {"Terminal", 2}}) {
            SCOPED_TRACE(face);
            TBitmap bitmap(40, 30, clAqua);
            TCanvas canvas(bitmap, false);
            canvas.Font = {face, size, clBlack};
            canvas.Brush.Style = style;
            canvas.TextOut(3, 4, "k1");
            // The cells are measured apart from the drawing, with the same face and text. The font
            // takes the size as it is, while layoutText gets it through pointsToPixels.
            const TextLayout layout = layoutText(face, pointsToPixels(size), QStringLiteral("k1"));
            int aquaInCells = 0;
            for (int y = 0; y < 30; ++y)
                for (int x = 0; x < 40; ++x) {
                    const bool inCells =
                        x >= 3 && x < 3 + layout.width() && y >= 4 && y < 4 + layout.height;
                    const TColor p = canvas.Pixels(x, y);
                    // Outside the cells the aqua must be untouched with either brush, which also
                    // catches ink that spills over the layout's width or height.
                    if (!inCells) {
                        EXPECT_EQ(p, clAqua) << x << "," << y;
                    } else {
                        // Blanked to the brush's white, or left as it was, under the ink.
                        EXPECT_NE(p, style == TBrushStyle::bsSolid ? clAqua : clWhite)
                            << x << "," << y;
                    }
                    aquaInCells += inCells && p == clAqua;
                }
            // Aqua left inside the cells means the background shows between the strokes: expected
            // with the clear brush, and not for a single pixel with the solid one.
            EXPECT_EQ(aquaInCells > 0, style == TBrushStyle::bsClear);
        }
    }
}
// A logical pixel stands for a block of device pixels at the screen's scale, fractional too.
class CanvasAtScale : public testing::TestWithParam<double> {};

TEST_P(CanvasAtScale, BlocksTileTheImageAndMatchWhatQPainterFills) {
    const double scale = GetParam();
    TBitmap bitmap(7, 5, clWhite, scale);
    EXPECT_EQ(bitmap.image().devicePixelRatio(), scale);
    EXPECT_EQ(bitmap.image().width(), bitmap.deviceWidth());
    // At scale 1.5 the width is 10.5, which rounds up to 11 device pixels, so the blocks cannot
    // all be equally wide.
    EXPECT_EQ(bitmap.deviceWidth(), qRound(7 * scale));
    EXPECT_EQ(bitmap.deviceStart(0), 0);
    // Each block is at least one device pixel wide, or a logical pixel could vanish. Asking for v
    // + 1 up to 7 also needs the start just past the last pixel.
    for (int v = 0; v < 7; ++v)
        EXPECT_GE(bitmap.deviceStart(v + 1) - bitmap.deviceStart(v), 1) << v;
    // A QPainter on the image fills exactly the block of each logical pixel it is given.
    for (int x = 0; x < 7; ++x) {
        TBitmap one(7, 5, clWhite, scale);
        QPainter(&one.image()).fillRect(QRect(x, 2, 1, 1), Qt::blue);
        const QImage& image = one.image();
        for (int dy = 0; dy < image.height(); ++dy)
            for (int dx = 0; dx < image.width(); ++dx) {
                // A block runs from its own start up to, but not including, the next one's, so
                // neighbours share no device pixel and leave no gap.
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
    // Rows hold pixels as alpha, red, green, blue from the high byte down, so opaque blue is
    // 0xFF0000FF and the red written below is 0xFFFF0000.
    for (int dy = sourceBitmap.deviceStart(1); dy < sourceBitmap.deviceStart(2); ++dy)
        for (int dx = sourceBitmap.deviceStart(2); dx < sourceBitmap.deviceStart(3); ++dx)
            EXPECT_EQ(sourceBitmap.row(dy)[dx], 0xFF0000FFu) << dx << "," << dy;
    // The first device pixel of the block to the right must still be white, so the fill did not
    // run over.
    EXPECT_EQ(sourceBitmap.row(sourceBitmap.deviceStart(1))[sourceBitmap.deviceStart(3)],
              0xFFFFFFFFu);
    // Detail finer than a block: the last device pixel of the block turns red; a read sees the
    // block's first device pixel.
    if (scale > 1) {
        // At scale 1 the block's last device pixel is also its first, so the red would change what
        // Pixels reads; hence the condition.
        sourceBitmap.row(sourceBitmap.deviceStart(2) - 1)[sourceBitmap.deviceStart(3) - 1] =
            0xFFFF0000u;
        EXPECT_EQ(source.Pixels(2, 1), clBlue);
    }

    target.copyRect(source, {1, 1, 4, 1});
    EXPECT_TRUE(support::samePicture(targetBitmap.image(), sourceBitmap.image(), "copy"))
        << "blocks copied device pixel by pixel";
    // The whole copied rectangle is marked although only the block at (2, 1) differed. The second
    // copy finds every pixel equal and marks nothing.
    EXPECT_EQ(target.takeDirty(), (std::vector<PixelRect>{{1, 1, 4, 1}}));
    target.copyRect(source, {1, 1, 4, 1});
    EXPECT_TRUE(target.takeDirty().empty()) << "nothing changed, nothing to repaint";
}

INSTANTIATE_TEST_SUITE_P(Scales, CanvasAtScale, testing::Values(1.0, 1.25, 1.5, 2.0, 3.0),
                         [](const testing::TestParamInfo<double>& info) {
                             // Test names take letters, digits and underscores, so 1.5 becomes
                             // x150.
                             return "x" + std::to_string(int(info.param * 100));
                         });

#include <gtest/gtest.h>

#include <charconv>

#include "banner/credit.h"
#include "banner/portrait_data.h"

namespace {

int hexPair(std::string_view row, int n) {
    int v = 0;
    std::from_chars(row.data() + 2 * n, row.data() + 2 * n + 2, v, 16);
    return v;
}

// The program's own portrait: blue from the first set, green from the second, at the corners and
// the middle.
TEST(OwnPortrait, TakesBlueFromTheFirstSetAndGreenFromTheSecond) {
    TBitmap bitmap(banner::kPortraitWidth, banner::kPortraitHeight, clWhite);
    TCanvas area(bitmap, false);
    banner::paintPortrait(area);
    for (auto [n, r] : {std::pair{0, 0}, {50, 0}, {25, 37}, {0, 74}, {50, 74}}) {
        const TColor want = TColor(hexPair(banner::portraitBlue[r], n)) << 16 |
                            hexPair(banner::portraitGreen[r], n) << 8;
        EXPECT_EQ(area.Pixels(n, r), want) << "at (" << n << ", " << r << ")";
    }
}

}  // namespace

#include "pages/reveal.h"

#include <gtest/gtest.h>

#include <array>
#include <deque>
#include <optional>
#include <string>

#include "../support/picture.h"

namespace {

constexpr int kWidth = 441;
constexpr int kHeight = 345;

// Four pages in the window's order (Image2, Image1, Image4, Image5), each one plain colour, and a
// display that gets its picture on the first call, as the window's does.
class RevealTest : public ::testing::Test {
  protected:
    static constexpr std::array<TColor, 4> kColours{0x112233, 0x445566, 0x778899, 0xAABBCC};

    RevealTest() {
        for (std::size_t k = 0; k < kColours.size(); ++k) {
            pageBitmaps_[k] = TBitmap(kWidth, kHeight, kColours[k]);
            pageCanvases_.emplace_back(pageBitmaps_[k], false);
            pages_[k] = {&counters_[k], &pageCanvases_.back()};
        }
    }

    void step(int times = 1) {
        for (int t = 0; t < times; ++t) {
            pages::revealStep(pages_, [this]() -> TCanvas& {
                ++displayCalls_;
                if (!display_) {
                    displayBitmap_.emplace(kWidth, kHeight, clWhite);
                    display_.emplace(*displayBitmap_, false);
                }
                return *display_;
            });
        }
    }

    // The display against the picture whose pixel (x, y) has the colour expected(x, y).
    template <typename Expected>
    void expectDisplay(Expected expected) {
        ASSERT_TRUE(display_.has_value());
        TBitmap want(kWidth, kHeight, clWhite);
        TCanvas canvas(want, false);
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                canvas.setPixels(x, y, expected(x, y));
        EXPECT_TRUE(support::samePicture(displayBitmap_->image(), want.image(), "display"));
    }

    // The page's colour in x 1..right, y 1..bottom, white elsewhere.
    static auto square(TColor colour, int right, int bottom) {
        return [=](int x, int y) {
            return x >= 1 && x <= right && y >= 1 && y <= bottom ? colour : clWhite;
        };
    }

    std::array<int, 4> counters_{};
    std::array<TBitmap, 4> pageBitmaps_;
    std::deque<TCanvas> pageCanvases_;
    std::array<pages::RevealPage, 4> pages_{};
    std::optional<TBitmap> displayBitmap_;
    std::optional<TCanvas> display_;
    int displayCalls_ = 0;
};

TEST_F(RevealTest, IdlePagesLeaveEverythingAlone) {
    counters_ = {0, -5, 0, 0};
    step(3);
    EXPECT_EQ(counters_, (std::array<int, 4>{0, -5, 0, 0}));
    EXPECT_EQ(displayCalls_, 0);
}

TEST_F(RevealTest, CourseOfOneReveal) {
    constexpr std::size_t kPage = 2;  // Image4
    const TColor colour = kColours[kPage];
    struct Row {
        int step, counter, right, bottom;
    };
    // The region shown after the step: a square up to row 344, then a full-height band.
    const Row rows[] = {
        {1, 2, 1, 1},         {2, 3, 2, 2},       {344, 345, 344, 344}, {345, 346, 345, 344},
        {440, 441, 440, 344}, {441, 0, 440, 344}, {442, 0, 440, 344},
    };
    counters_[kPage] = 1;
    int done = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE("step " + std::to_string(row.step));
        if (done == 0) {
            EXPECT_EQ(displayCalls_, 0);
        }
        const int callsBefore = displayCalls_;
        step(row.step - done);
        done = row.step;
        EXPECT_EQ(displayCalls_ > callsBefore, row.step <= 440) << "the display was asked for";
        EXPECT_EQ(counters_[kPage], row.counter);
        EXPECT_EQ(counters_[0] + counters_[1] + counters_[3], 0);
        expectDisplay(square(colour, row.right, row.bottom));
        display_->takeDirty();
    }
}

// The changed pixels show the order: the whole row, then the column, whose corner the row has
// already changed. It is also all that a step leaves to repaint.
TEST_F(RevealTest, RingIsTheBottomEdgeThenTheRightEdge) {
    counters_[0] = 1;
    step(9);
    display_->takeDirty();
    step();
    EXPECT_EQ(display_->takeDirty(), (std::vector<PixelRect>{{1, 10, 10, 10}, {10, 1, 10, 9}}));
}

TEST_F(RevealTest, PagesStartedTogetherLeaveTheLaterInOrder) {
    counters_[3] = 1;  // Image5
    counters_[0] = 1;  // Image2
    step(100);
    expectDisplay(square(kColours[3], 100, 100));
    step(341);
    EXPECT_EQ(counters_, (std::array<int, 4>{}));
    expectDisplay(square(kColours[3], 440, 344));
}

TEST_F(RevealTest, PageStartedLaterCoversTheEarlierOne) {
    // Image5 comes later in the order, but Image2 starts 50 steps after it.
    counters_[3] = 1;
    step(50);
    counters_[0] = 1;
    step(100);
    expectDisplay([&](int x, int y) {
        if (x < 1 || y < 1 || x > 150 || y > 150) return clWhite;
        return x <= 100 && y <= 100 ? kColours[0] : kColours[3];
    });
    step(341);
    EXPECT_EQ(counters_, (std::array<int, 4>{}));
    expectDisplay(square(kColours[0], 440, 344));
}

TEST_F(RevealTest, RestartedPageGrowsAgainFromTheCorner) {
    counters_[1] = 1;
    step(100);
    counters_[1] = 1;
    step(50);
    EXPECT_EQ(counters_[1], 51);
    expectDisplay(square(kColours[1], 100, 100));
    step(100);
    expectDisplay(square(kColours[1], 150, 150));
    step(291);
    EXPECT_EQ(counters_[1], 0);
    expectDisplay(square(kColours[1], 440, 344));
}

}  // namespace

#include "banner/flight.h"
#include "../support/picture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr int kSkyWidth = 1024;
constexpr int kSkyHeight = 105;
constexpr int kSpriteWidth = 97;
constexpr int kSpriteHeight = 42;
constexpr TColor kKey = 0x0000FF;
constexpr TColor kUntouched = 0xABCDEF;

// A colour of its own for every clean-sky position and every sprite pixel, so that a pixel taken
// from the wrong place shows.
TColor cleanAt(int x, int y) { return TColor(x << 7 | y); }
TColor spriteAt(int i, int j) { return 0xF00000 | TColor(i << 6 | j); }

class FlightTest : public ::testing::Test {
  protected:
    FlightTest()
        : cleanBitmap_(kSkyWidth, kSkyHeight, clBlack),
          skyBitmap_(kSkyWidth, kSkyHeight, kUntouched),
          spriteBitmap_(kSpriteWidth, kSpriteHeight, kKey),
          clean_(cleanBitmap_, false),
          sky_(skyBitmap_, false),
          sprite_(spriteBitmap_, false) {
        for (int y = 0; y < kSkyHeight; ++y) {
            for (int x = 0; x < kSkyWidth; ++x)
                clean_.setPixels(x, y, cleanAt(x, y));
        }
    }

    // Non-key pixels where keep(i, j) holds, key colour elsewhere and at (2, 2).
    template <typename Keep>
    void paintSprite(Keep keep) {
        for (int j = 0; j < kSpriteHeight; ++j) {
            for (int i = 0; i < kSpriteWidth; ++i)
                sprite_.setPixels(i, j, keep(i, j) ? spriteAt(i, j) : kKey);
        }
        sprite_.setPixels(2, 2, kKey);
    }

    void startFromCleanSky() { skyBitmap_ = cleanBitmap_; }

    // What the box with its sprite column 1 at banner column left and row 1 at banner row top shows
    // at (x, y); nothing outside the box.
    std::optional<TColor> boxPixel(int x, int y, int left, int top) const {
        const int i = x - left + 1, j = y - top + 1;
        if (i < 1 || i > 96 || j < 1 || j > 41) return std::nullopt;
        const TColor s = sprite_.Pixels(i, j);
        return s == sprite_.Pixels(2, 2) ? clean_.Pixels(x, y) : s;
    }

    // Compares the whole banner with expected(x, y) and names the first difference.
    template <typename Expected>
    void expectSky(Expected expected) {
        int wrong = 0;
        std::string first;
        for (int y = 0; y < kSkyHeight; ++y) {
            for (int x = 0; x < kSkyWidth; ++x) {
                const TColor want = expected(x, y), got = sky_.Pixels(x, y);
                if (want == got) continue;
                if (wrong++ == 0)
                    first = "(" + std::to_string(x) + ", " + std::to_string(y) +
                            "): " + std::to_string(got) + " instead of " + std::to_string(want);
            }
        }
        EXPECT_EQ(wrong, 0) << "first at " << first;
    }

    void step() { banner::flightStep(phase_, sky_, clean_, sprite_); }

    TBitmap cleanBitmap_, skyBitmap_, spriteBitmap_;
    TCanvas clean_, sky_, sprite_;
    int phase_ = 0;
};

struct FlightCase {
    const char* label;
    int phaseBefore, phase, offset;
    int boxLeft, boxTop;  // where sprite pixel (1, 1) lands
};

class FlightCourse : public FlightTest, public ::testing::WithParamInterface<FlightCase> {};

// One step on a banner of one foreign colour: the box and the three restored columns to its right,
// clipped to the banner, are the only pixels written.
TEST_P(FlightCourse, DrawsTheBoxAndRestoresTheColumnsRightOfIt) {
    const FlightCase& c = GetParam();
    paintSprite([](int i, int j) { return (i + j) % 3 != 0; });
    phase_ = c.phaseBefore;
    step();
    EXPECT_EQ(phase_, c.phase);
    EXPECT_EQ(banner::flightOffset(c.phase), c.offset);
    expectSky([&](int x, int y) {
        if (auto drawn = boxPixel(x, y, c.boxLeft, c.boxTop)) return *drawn;
        const bool restored =
            x >= c.boxLeft + 96 && x <= c.boxLeft + 98 && y >= c.boxTop - 1 && y <= c.boxTop + 41;
        return restored ? clean_.Pixels(x, y) : kUntouched;
    });
}

INSTANTIATE_TEST_SUITE_P(
    Phases, FlightCourse,
    ::testing::Values(
        // Box columns 938..1033, rows 33..73; the restored columns lie outside the banner.
        FlightCase{"firstStep", 0, 5, 2, 938, 33}, FlightCase{"p10", 5, 10, 4, 933, 35},
        FlightCase{"p15", 10, 15, 7, 928, 38}, FlightCase{"p55", 50, 55, 19, 888, 50},
        FlightCase{"p75", 70, 75, 19, 868, 50}, FlightCase{"midway", 100, 105, 9, 838, 40},
        // Only sprite columns 93..96 land, as banner columns 0..3.
        FlightCase{"leavingLeft", 1030, 1035, 13, -92, 44},
        // Restored columns 1039..1041: nothing.
        FlightCase{"wrapToRight", 1035, 0, 0, 943, 31}),
    [](const auto& info) { return std::string(info.param.label); });

TEST(FlightOffset, StaysWithinTheWaveAndMovesAtMostThreeRowsAStep) {
    for (int p = 5; p < 1040; p += 5) {
        SCOPED_TRACE("p = " + std::to_string(p));
        EXPECT_LE(std::abs(banner::flightOffset(p)), 19);
        EXPECT_LE(std::abs(banner::flightOffset(p) - banner::flightOffset(p - 5)), 3);
    }
}

// What the plane drew at the left edge stays when it jumps back to the right edge.
TEST_F(FlightTest, WrapRestoresNothingAtTheLeftEdge) {
    paintSprite([](int i, int j) { return i >= 90 && j >= 4 && j <= 38; });
    startFromCleanSky();
    phase_ = 1030;
    step();
    TBitmap afterLeaving = skyBitmap_;
    step();
    ASSERT_EQ(phase_, 0);
    const TCanvas left(afterLeaving, false);
    expectSky([&](int x, int y) {
        if (auto drawn = boxPixel(x, y, 943, 31)) return *drawn;
        return left.Pixels(x, y);
    });
    EXPECT_NE(left.Pixels(3, 50), clean_.Pixels(3, 50)) << "the sprite's column 96 was drawn";
}

// A plane within sprite columns 1..92 and rows 4..38 leaves no trace: after every step the banner
// is the clean sky with the plane at its current place. (Columns 93 and 94 would stay behind at the
// left edge when the plane wraps round.)
TEST_F(FlightTest, PlaneLeavesNothingBehind) {
    paintSprite([](int i, int j) { return i <= 92 && j >= 4 && j <= 38 && (i * j) % 7 != 0; });
    startFromCleanSky();
    for (int s = 0; s < 210; ++s) {
        step();
        SCOPED_TRACE("p = " + std::to_string(phase_));
        const int left = 943 - phase_, top = 31 + banner::flightOffset(phase_);
        expectSky([&](int x, int y) { return boxPixel(x, y, left, top).value_or(cleanAt(x, y)); });
        if (HasFailure()) break;
    }
}

TEST_F(FlightTest, KeyIsReadFromSpritePixelTwoTwoOnEveryStep) {
    constexpr TColor kPlane = 0x00FF00;
    for (int j = 0; j < kSpriteHeight; ++j) {
        for (int i = 0; i < kSpriteWidth; ++i)
            sprite_.setPixels(i, j, i >= 10 && i <= 80 && j >= 10 && j <= 30 ? kPlane : kKey);
    }
    step();
    EXPECT_EQ(sky_.Pixels(938 + 9, 33 + 9), kPlane);    // sprite (10, 10)
    EXPECT_EQ(sky_.Pixels(938, 33), cleanAt(938, 33));  // sprite (1, 1)

    sprite_.setPixels(2, 2, kPlane);
    step();  // p = 10: sprite (1, 1) lands on (933, 35)
    EXPECT_EQ(sky_.Pixels(933 + 9, 35 + 9), cleanAt(933 + 9, 35 + 9));
    EXPECT_EQ(sky_.Pixels(933, 35), kKey);
}

// Every pass writes the same values at the same places, the trail of the sprite's right-hand
// columns included, so the second pass ends on the picture of the first.
TEST_F(FlightTest, EveryPassEndsOnTheSamePicture) {
    paintSprite([](int i, int j) { return (i >= 20 && i <= 70 && j >= 12 && j <= 30) || i >= 95; });
    startFromCleanSky();
    for (int s = 0; s < 208; ++s)
        step();
    ASSERT_EQ(phase_, 0);
    const QImage afterFirstPass = skyBitmap_.image().copy();
    EXPECT_TRUE(afterFirstPass != cleanBitmap_.image()) << "the trail shows";
    for (int s = 0; s < 208; ++s)
        step();
    EXPECT_EQ(phase_, 0);
    EXPECT_TRUE(skyBitmap_.image() == afterFirstPass);
}

}  // namespace

// The banner hidden and shown again: while hidden nothing is drawn, and each time it is shown it
// holds what flying step by step would have left, the trail of the sprite's right-hand columns and
// the leftovers of the wrap included. Hidden spells shorter and longer than a pass, across the
// wrap, from the first step on.
TEST_F(FlightTest, HiddenBannerShowsWhatStepByStepFlyingLeft) {
    paintSprite([](int i, int j) { return (i >= 20 && i <= 70 && j >= 12 && j <= 30) || i >= 93; });
    startFromCleanSky();
    TBitmap shownBitmap = cleanBitmap_;
    TCanvas shown(shownBitmap, false);
    banner::Flight flight;
    int shownPhase = 0;

    struct Spell {
        bool visible;
        int ticks;
    };
    constexpr Spell kSpells[] = {{false, 120}, {true, 40},  {false, 1},    {true, 1},
                                 {false, 207}, {true, 3},   {false, 208},  {true, 2},
                                 {false, 209}, {true, 100}, {false, 1500}, {true, 250},
                                 {false, 30},  {true, 1}};
    int tick = 0;
    for (const Spell& spell : kSpells) {
        for (int t = 0; t < spell.ticks; ++t, ++tick) {
            const QImage before = shownBitmap.image().copy();
            step();
            flight.step(shownPhase, spell.visible, shown, clean_, sprite_);
            SCOPED_TRACE("tick " + std::to_string(tick));
            ASSERT_EQ(shownPhase, phase_);
            if (spell.visible)
                ASSERT_TRUE(
                    support::samePicture(shownBitmap.image(), skyBitmap_.image(), "banner"));
            else
                ASSERT_TRUE(support::samePicture(shownBitmap.image(), before, "banner-hidden"))
                    << "drawn while hidden";
        }
    }
}

// Every pixel a step changes lies in what the step gives its owner to repaint.
// A flight learns a sky once and keeps what it knows up to date as it draws; a sky that takes the
// learnt one's place is new to it, even where its pixels take the freed pixels' place in memory,
// as the second of two skies made one after the other comes to.
TEST_F(FlightTest, ASkyInThePlaceOfAnotherIsLearntAnew) {
    paintSprite([](int i, int j) { return i >= 30 && i <= 60 && j >= 10 && j <= 30; });
    banner::Flight flight;
    int phase = 0;
    for (int round = 0; round < 4; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        startFromCleanSky();
        flight.step(phase, true, sky_, clean_, sprite_);
        for (int n = 0; n < 2; ++n)
            skyBitmap_ = TBitmap(kSkyWidth, kSkyHeight, kUntouched);
        TBitmap plainBitmap = skyBitmap_;
        TCanvas plain(plainBitmap, false);
        int plainPhase = phase;
        for (int s = 0; s < 3; ++s) {
            banner::flightStep(plainPhase, plain, clean_, sprite_);
            flight.step(phase, true, sky_, clean_, sprite_);
            ASSERT_TRUE(skyBitmap_.image() == plainBitmap.image()) << "step " << s;
        }
    }
}

TEST_F(FlightTest, ChangedPixelsAreMarkedForTheRepaint) {
    paintSprite([](int i, int j) { return (i >= 20 && i <= 70 && j >= 12 && j <= 30) || i >= 93; });
    startFromCleanSky();
    for (int s = 0; s < 420; ++s) {
        TBitmap before = skyBitmap_;
        step();
        const std::vector<PixelRect> dirty = sky_.takeDirty();
        const TCanvas old(before, false);
        for (int y = 0; y < kSkyHeight; ++y) {
            for (int x = 0; x < kSkyWidth; ++x) {
                if (old.Pixels(x, y) == sky_.Pixels(x, y)) continue;
                const bool marked =
                    std::any_of(dirty.begin(), dirty.end(), [&](const PixelRect& r) {
                        return x >= r.left && x <= r.right && y >= r.top && y <= r.bottom;
                    });
                ASSERT_TRUE(marked) << "(" << x << ", " << y << ") at p = " << phase_;
            }
        }
    }
}

// The pictures at a scale hold each logical pixel as a block of device pixels. Whether the three
// share the scale (each device pixel keyed) or not (a logical pixel at a time), the banner ends as
// the blocks of the unscaled flight.
struct ScaleCase {
    const char* label;
    double sky, sprite;
};

class FlightAtScale : public FlightTest, public ::testing::WithParamInterface<ScaleCase> {
  protected:
    static TBitmap scaled(const TBitmap& logical, double scale) {
        TBitmap out(logical.Width(), logical.Height(), clBlack, scale);
        TCanvas canvas(out, false);
        for (int y = 0; y < logical.Height(); ++y)
            for (int x = 0; x < logical.Width(); ++x)
                canvas.setPixels(x, y, logical.Pixels(x, y));
        return out;
    }
};

TEST_P(FlightAtScale, BannerIsTheBlocksOfTheUnscaledFlight) {
    const ScaleCase& c = GetParam();
    paintSprite([](int i, int j) { return (i >= 20 && i <= 70 && j >= 12 && j <= 30) || i >= 93; });
    startFromCleanSky();
    TBitmap cleanBitmap = scaled(cleanBitmap_, c.sky), skyBitmap = cleanBitmap;
    TBitmap spriteBitmap = scaled(spriteBitmap_, c.sprite);
    TCanvas clean(cleanBitmap, false), sky(skyBitmap, false), sprite(spriteBitmap, false);
    int phase = 0;
    for (int s = 0; s < 300; ++s) {
        step();
        banner::flightStep(phase, sky, clean, sprite);
    }
    int wrong = 0;
    for (int y = 0; y < kSkyHeight; ++y)
        for (int x = 0; x < kSkyWidth; ++x)
            for (int dy = skyBitmap.deviceStart(y); dy < skyBitmap.deviceStart(y + 1); ++dy)
                for (int dx = skyBitmap.deviceStart(x); dx < skyBitmap.deviceStart(x + 1); ++dx)
                    wrong += toColor(skyBitmap.row(dy)[dx]) != sky_.Pixels(x, y);
    EXPECT_EQ(wrong, 0);
}

INSTANTIATE_TEST_SUITE_P(Scales, FlightAtScale,
                         ::testing::Values(ScaleCase{"allAtTwo", 2, 2},
                                           ScaleCase{"allAtThree", 3, 3},
                                           ScaleCase{"skyAtTwoSpriteAtOne", 2, 1},
                                           ScaleCase{"skyAtOneAndAHalfSpriteAtTwo", 1.5, 2}),
                         [](const auto& info) { return std::string(info.param.label); });

// A flight keeps what it learns of its pictures, so as to skip what a step cannot change. Over a
// sky new to it with foreign pixels about, at whole scales and mixed ones, each of its steps
// leaves the banner and marks for the repaint what the plain step does.
TEST_P(FlightAtScale, FlightDrawsAndMarksWhatThePlainStepDoes) {
    const ScaleCase& c = GetParam();
    paintSprite([](int i, int j) { return (i >= 20 && i <= 70 && j >= 12 && j <= 30) || i >= 93; });
    startFromCleanSky();
    for (int n = 0; n < 10; ++n)
        sky_.setPixels(7 + 101 * n, 8 + 9 * n, kUntouched);
    TBitmap cleanBitmap = scaled(cleanBitmap_, c.sky), plainBitmap = scaled(skyBitmap_, c.sky);
    TBitmap flownBitmap = plainBitmap, spriteBitmap = scaled(spriteBitmap_, c.sprite);
    TCanvas clean(cleanBitmap, false), plain(plainBitmap, false), flown(flownBitmap, false);
    TCanvas sprite(spriteBitmap, false);
    banner::Flight flight;
    int plainPhase = 0, flownPhase = 0;
    for (int s = 0; s < 420; ++s) {
        SCOPED_TRACE("step " + std::to_string(s));
        banner::flightStep(plainPhase, plain, clean, sprite);
        flight.step(flownPhase, true, flown, clean, sprite);
        ASSERT_TRUE(flownBitmap.image() == plainBitmap.image());
        ASSERT_EQ(flown.takeDirty(), plain.takeDirty());
    }
}

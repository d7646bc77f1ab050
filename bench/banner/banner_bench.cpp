#include <benchmark/benchmark.h>

#include <array>
#include <deque>

#include <QImage>

#include "flight.h"
#include "reveal.h"

namespace {

// All four pages at ring 344, the longest ring, each copying over the one before it, so that
// every write changes its pixel; the changed rectangles are taken each step as the window does.
void BM_RevealStepFourPagesRing344(benchmark::State& state) {
    const std::array<TColor, 4> colours{0x112233, 0x445566, 0x778899, 0xAABBCC};
    std::array<TBitmap, 4> bitmaps;
    std::deque<TCanvas> canvases;
    std::array<int, 4> counters{};
    std::array<pages::RevealPage, 4> pageList{};
    for (std::size_t k = 0; k < 4; ++k) {
        bitmaps[k] = TBitmap(441, 345, colours[k]);
        canvases.emplace_back(bitmaps[k], false);
        pageList[k] = {&counters[k], &canvases.back()};
    }
    TBitmap displayBitmap(441, 345, clWhite);
    TCanvas display(displayBitmap, false);
    const std::function<TCanvas&()> displayFn = [&]() -> TCanvas& { return display; };

    for (auto _ : state) {
        counters.fill(345);
        pages::revealStep(pageList, displayFn);
        benchmark::DoNotOptimize(display.takeDirty());
    }
}
BENCHMARK(BM_RevealStepFourPagesRing344)->Repetitions(10)->ReportAggregatesOnly(true);

// Flight steps in sequence over the pictures of the window layout, so the time is the average over
// passes, the partly clipped box at either edge included.
void BM_FlightStep(benchmark::State& state) {
    TBitmap cleanBitmap(QImage(":/resources/sky.bmp"));
    TBitmap skyBitmap = cleanBitmap;
    TBitmap spriteBitmap(QImage(":/resources/plane.bmp"));
    if (cleanBitmap.empty() || spriteBitmap.empty()) {
        state.SkipWithError("the layout's pictures are missing");
        return;
    }
    TCanvas clean(cleanBitmap, false), sky(skyBitmap, false), sprite(spriteBitmap, false);

    int phase = 0;
    for (auto _ : state) {
        banner::flightStep(phase, sky, clean, sprite);
        benchmark::DoNotOptimize(sky.takeDirty());
    }
}
BENCHMARK(BM_FlightStep);

}  // namespace

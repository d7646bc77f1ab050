#include <benchmark/benchmark.h>

#include <QImage>

#include "flight.h"

namespace {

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

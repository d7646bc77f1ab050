#include <benchmark/benchmark.h>

#include <QImage>

#include "banner/flight.h"

namespace {

// The layout's own sky, its clean copy and the airliner.
struct Pictures {
    TBitmap cleanBitmap{QImage(":/resources/sky.bmp")};
    TBitmap skyBitmap = cleanBitmap;
    TBitmap spriteBitmap{QImage(":/resources/plane.bmp")};
    TCanvas clean{cleanBitmap, false}, sky{skyBitmap, false}, sprite{spriteBitmap, false};

    bool missing(benchmark::State& state) const {
        if (!cleanBitmap.empty() && !spriteBitmap.empty()) return false;
        state.SkipWithError("the layout's pictures are missing");
        return true;
    }
};

// Flight steps in sequence over the pictures of the window layout, so the time is the average over
// passes, the partly clipped box at either edge included.
void BM_FlightStep(benchmark::State& state) {
    Pictures p;
    if (p.missing(state)) return;
    int phase = 0;
    for (auto _ : state) {
        banner::flightStep(phase, p.sky, p.clean, p.sprite);
        benchmark::DoNotOptimize(p.sky.takeDirty());
    }
}
BENCHMARK(BM_FlightStep);

// The same steps as the window runs them, through a flight that knows its pictures.
void BM_FlightStepKnown(benchmark::State& state) {
    Pictures p;
    if (p.missing(state)) return;
    banner::Flight flight;
    int phase = 0;
    for (auto _ : state) {
        flight.step(phase, true, p.sky, p.clean, p.sprite);
        benchmark::DoNotOptimize(p.sky.takeDirty());
    }
}
BENCHMARK(BM_FlightStepKnown);

// The banner shown again after a pass or more hidden: its first step draws the missed pass.
void BM_FlightShownAfterAPassHidden(benchmark::State& state) {
    Pictures p;
    if (p.missing(state)) return;
    banner::Flight flight;
    int phase = 0;
    for (auto _ : state) {
        state.PauseTiming();
        for (int s = 0; s < 208; ++s)
            flight.step(phase, false, p.sky, p.clean, p.sprite);
        state.ResumeTiming();
        flight.step(phase, true, p.sky, p.clean, p.sprite);
        benchmark::DoNotOptimize(p.sky.takeDirty());
    }
}
BENCHMARK(BM_FlightShownAfterAPassHidden)->Unit(benchmark::kMicrosecond);

}  // namespace

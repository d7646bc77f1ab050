#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <array>
#include <deque>
#include <functional>

#include "pages/pages.h"
#include "pages/reveal.h"

// Drawing a topic page, warm: the page picture exists and the faces are loaded, as on every
// choice of a topic after the first.
static void BM_DrawPage(benchmark::State& state) {
    const int page = int(state.range(0));
    const double scale = double(state.range(1)) / 100;
    TBitmap bitmap(pages::kPageWidth, pages::kPageHeight, clWhite, scale);
    TCanvas canvas(bitmap, false);
    pages::drawPage(page, canvas);
    for (auto _ : state) {
        pages::drawPage(page, canvas);
        benchmark::DoNotOptimize(canvas.takeDirty());
    }
}
// At screen scales 1, 1.25 and 2 (in percent): at 1.25 glyphs stand at fractions of a device pixel.
BENCHMARK(BM_DrawPage)
    ->ArgNames({"page", "scale_pct"})
    ->ArgsProduct({benchmark::CreateDenseRange(1, pages::kPageCount, 1), {100, 125, 200}})
    ->Unit(benchmark::kMicrosecond);

// All four pages at ring 344, the longest ring, each copying over the one before it, so that
// every write changes its pixel; the changed rectangles are taken each step as the window does.
static void BM_RevealStepFourPagesRing344(benchmark::State& state) {
    const double scale = double(state.range(0)) / 100;
    const std::array<TColor, 4> colours{0x112233, 0x445566, 0x778899, 0xAABBCC};
    std::array<TBitmap, 4> bitmaps;
    std::deque<TCanvas> canvases;
    std::array<int, 4> counters{};
    std::array<pages::RevealPage, 4> pageList{};
    for (std::size_t k = 0; k < 4; ++k) {
        bitmaps[k] = TBitmap(441, 345, colours[k], scale);
        canvases.emplace_back(bitmaps[k], false);
        pageList[k] = {&counters[k], &canvases.back()};
    }
    TBitmap displayBitmap(441, 345, clWhite, scale);
    TCanvas display(displayBitmap, false);
    const std::function<TCanvas&()> displayFn = [&]() -> TCanvas& { return display; };

    for (auto _ : state) {
        counters.fill(345);
        pages::revealStep(pageList, displayFn);
        benchmark::DoNotOptimize(display.takeDirty());
    }
}
BENCHMARK(BM_RevealStepFourPagesRing344)->ArgName("scale_pct")->Arg(100)->Arg(200);

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

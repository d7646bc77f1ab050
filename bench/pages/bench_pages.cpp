// Drawing a topic page, warm: the page picture exists and the faces are loaded, as on every
// choice of a topic after the first.
#include <benchmark/benchmark.h>

#include <QGuiApplication>

#include "pages.h"

static void BM_DrawPage(benchmark::State& state) {
    const int page = int(state.range(0));
    TBitmap bitmap(pages::kPageWidth, pages::kPageHeight, clWhite);
    TCanvas canvas(bitmap, false);
    pages::drawPage(page, canvas);
    for (auto _ : state) {
        pages::drawPage(page, canvas);
        benchmark::DoNotOptimize(canvas.takeDirty());
    }
}
BENCHMARK(BM_DrawPage)->DenseRange(1, pages::kPageCount)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

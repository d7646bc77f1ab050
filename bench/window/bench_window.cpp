#include <benchmark/benchmark.h>

#include <QApplication>
#include <QPixmap>

#include "window/form1.h"

namespace {

// The tick's date check reads the system's date, as in the program.
void shown(TForm1& form) {
    form.Timer1->setEnabled(false);
    form.show();
    QApplication::processEvents();
}

// One tick and the repaint it causes; a function of its own, so that callgrind counts it apart
// from the set-up.
[[gnu::noinline]] void tickAndRepaint(TForm1& form) {
    form.Timer1Timer(form.Timer1);
    QApplication::processEvents();
}

// At the timer's 100 ticks a second, the share of one core is 100 x the time of one tick.
benchmark::Counter coreShare(const benchmark::State& state) {
    return benchmark::Counter(double(state.iterations()) / 1e4,
                              benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_CreateAndPaintForm(benchmark::State& state) {
    for (auto _ : state) {
        TForm1 form;
        form.Timer1->setEnabled(false);
        benchmark::DoNotOptimize(form.grab());
    }
}
BENCHMARK(BM_CreateAndPaintForm)->Unit(benchmark::kMillisecond);

// One tick and the repaint it causes, while a page is being revealed.
void BM_TickWhileRevealing(benchmark::State& state) {
    TForm1 form;
    shown(form);
    // The first reveal loads the page's faces; the ticks measured are those of later reveals.
    form.Button3Click(form.Button3);
    while (form.Image4->Tag != 0)
        tickAndRepaint(form);
    for (auto _ : state) {
        if (form.Image4->Tag == 0) form.Button3Click(form.Button3);
        tickAndRepaint(form);
    }
    state.counters["core_share_%"] = coreShare(state);
}
BENCHMARK(BM_TickWhileRevealing)->Unit(benchmark::kMicrosecond);

// A tick of the flight over the shown banner, and over the banner hidden by the first click.
void BM_TickFlight(benchmark::State& state) {
    TForm1 form;
    shown(form);
    if (state.range(0)) {
        form.Button1Click(form.Button1);
        while (form.Image1->Tag != 0)
            form.Timer1Timer(form.Timer1);
    }
    for (auto _ : state)
        tickAndRepaint(form);
    state.counters["core_share_%"] = coreShare(state);
}
BENCHMARK(BM_TickFlight)->ArgName("banner_hidden")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // QT_SCALE_FACTOR sets it: the ticks at 200 % run with QT_SCALE_FACTOR=2.
    benchmark::AddCustomContext("screen_scale", std::to_string(app.devicePixelRatio()));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

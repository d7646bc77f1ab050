#include <benchmark/benchmark.h>

#include "calc/calculator.h"

namespace {

// One recalculation as a keystroke triggers it: both texts parsed, the count computed and shown.
void recalculation(benchmark::State& state, const char* k, const char* r, int mode) {
    for (auto _ : state)
        benchmark::DoNotOptimize(calc::recalculate(k, r, mode));
}

// The longest runs each mode allows.
BENCHMARK_CAPTURE(recalculation, worst_mode1_k18_r18, "18", "18", 1);
BENCHMARK_CAPTURE(recalculation, worst_mode2_k10_r16, "10", "16", 2);
BENCHMARK_CAPTURE(recalculation, worst_mode3_k1020_r510, "1020", "510", 3);
BENCHMARK_CAPTURE(recalculation, worst_mode4_k2_r2147483647, "2", "2147483647", 4);

BENCHMARK_CAPTURE(recalculation, typical_mode1_k90_r5, "90", "5", 1);
BENCHMARK_CAPTURE(recalculation, typical_mode2_k90_r5, "90", "5", 2);
BENCHMARK_CAPTURE(recalculation, typical_mode3_k90_r5, "90", "5", 3);
BENCHMARK_CAPTURE(recalculation, typical_mode4_k90_r5, "90", "5", 4);

}  // namespace

/*
 * Times text formatting of floats, grouped integers and time spans, plus the ranged random draw.
 * The formatting loops change their input on each pass, so no two neighbouring calls get the same
 * work by design.
 */
#include <benchmark/benchmark.h>

#include "platform/math/Random.h"
#include "platform/text/TextFormat.h"

using namespace quillon::platform;

static void BM_GeneralFloat(benchmark::State& state) {
    float value = 1234.567f;
    for (auto _ : state) {
        benchmark::DoNotOptimize(ToString(value));
        value += 0.25f;
    }
}
BENCHMARK(BM_GeneralFloat);

static void BM_CompositePercent(benchmark::State& state) {
    float value = 45.5f;
    for (auto _ : state) {
        benchmark::DoNotOptimize(Format("{0:###}%", value));
        value += 0.01f;
    }
}
BENCHMARK(BM_CompositePercent);

static void BM_GroupedInteger(benchmark::State& state) {
    int value = 1234567;
    for (auto _ : state) {
        benchmark::DoNotOptimize(ToString(value++, "#,##0"));
    }
}
BENCHMARK(BM_GroupedInteger);

static void BM_TimerText(benchmark::State& state) {
    // 3661 s is 1 h, 1 min and 1 s, so hours, minutes and seconds all start nonzero.
    int64_t ticks = 3661LL * TimeSpanTicks::TICKS_PER_SECOND;
    for (auto _ : state) {
        benchmark::DoNotOptimize(FormatTimeSpan(ticks, "hh\\:mm\\:ss"));
        ticks += TimeSpanTicks::TICKS_PER_SECOND;
    }
}
BENCHMARK(BM_TimerText);

static void BM_RandomRange(benchmark::State& state) {
    // A fixed seed gives the same sequence of draws on each run.
    Random::InitState(1);
    for (auto _ : state) benchmark::DoNotOptimize(Random::Range(0, 100));
}
BENCHMARK(BM_RandomRange);

BENCHMARK_MAIN();

/*
 * Times four small shared helpers on their own: two step schedules, a weighted random pick and a
 * binary semaphore. Each benchmark builds its inputs before the timed loop and passes results to
 * DoNotOptimize where there is one, so the compiler cannot drop the call.
 */
#include <benchmark/benchmark.h>

#include <vector>

#include "shared/BinarySemaphore.h"
#include "shared/ExtensionMethods.h"
#include "shared/LerpedSteps.h"
#include "shared/NumericSteps.h"

using namespace quillon;

// A spawn count asked of a barracks' schedule over a 90 s raid.
static void BM_LerpedStepCount(benchmark::State& state) {
    const LerpedSteps steps{0.0f, 10.0f, 2.0f, platform::AnimationCurve()};
    float time = 0.0f;
    for (auto _ : state) {
        benchmark::DoNotOptimize(steps.GetStepCount(time, 90.0f));
        // The time sweeps 0, 0.5, 1 and so on up to 90.5 before it wraps, so one call per sweep
        // asks for a time just past the 90 s length.
        time = time > 90.0f ? 0.0f : time + 0.5f;
    }
}
BENCHMARK(BM_LerpedStepCount);

// A streak's difficulty offset.
static void BM_NumericStepCount(benchmark::State& state) {
    const NumericSteps steps{1, 2.0f, 0.5f};
    for (auto _ : state) benchmark::DoNotOptimize(steps.GetStepCount(50));
}
BENCHMARK(BM_NumericStepCount);

// Upgrade cards: three weighted picks without replacement out of 30 options.
static void BM_ChooseRandomsWeighted(benchmark::State& state) {
    std::vector<int> options(30);
    for (int i = 0; i < 30; ++i) options[static_cast<std::size_t>(i)] = i;
    for (auto _ : state) {
        // Weights cycle through 1, 2, 3 and 4: option 7 weighs 4, option 8 weighs 1.
        benchmark::DoNotOptimize(ExtensionMethods::ChooseRandoms(options, 3, [](int e) { return 1.0f + static_cast<float>(e % 4); }));
    }
}
BENCHMARK(BM_ChooseRandomsWeighted);

static void BM_SemaphoreTakeRelease(benchmark::State& state) {
    BinarySemaphore semaphore;
    for (auto _ : state) {
        Lock handle = semaphore.Take();
        handle.Dispose();
    }
}
BENCHMARK(BM_SemaphoreTakeRelease);
BENCHMARK_MAIN();

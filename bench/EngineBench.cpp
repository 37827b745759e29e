// Cost of the frame loop's hot paths: Update calls and routine waits. Also counts heap
// allocations per frame in the steady state (should be 0).
#include <benchmark/benchmark.h>

#include "AllocationCounter.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <new>

#include "platform/loop/Engine.h"
#include "platform/object/GameObject.h"
#include "platform/log/Log.h"


using namespace quillon::platform;

namespace {

// Fixed sizes, also used to turn frame time into time per item.
constexpr int BEHAVIOURS = 10000;
constexpr int ROUTINES = 1000;

// The smallest useful Update: one read of the frame time and one addition, so the result is mostly
// the cost of the engine reaching and calling it.
class Spinner : public Behaviour {
    QUILLON_COMPONENT(Spinner)

public:
    void Update() override { Value += Time::DeltaTime(); }
    float Value = 0;
};

// Has no Update of its own, so it adds only the routines it hosts.
class RoutineHost : public Behaviour {
    QUILLON_COMPONENT(RoutineHost)
};

// Waits and counts for ever. The pointer is kept in the coroutine frame, so the counter must stay
// alive for as long as the engine can resume the routine.
Routine Wait(double seconds, std::uint64_t* resumes) {
    for (;;) {
        co_await WaitForSeconds(seconds);
        ++*resumes;
    }
}

// Puts all spinners under one root and all routines on one host. The routines share a single
// counter, so it holds the total of their resumes.
void Populate(int behaviours, int routines, double wait, std::uint64_t* resumes) {
    GameObject* root = GameObject::Create("Root");
    for (int i = 0; i < behaviours; ++i) root->CreateChild("S")->AddComponent<Spinner>();
    auto* host = GameObject::Create("Host")->AddComponent<RoutineHost>();
    for (int i = 0; i < routines; ++i) host->StartRoutine(Wait(wait, resumes));
}

// Callers work out the allocation difference before the call, so whatever the counter map
// allocates here is not counted. The second counter is seconds per item: 10000 items in a 100 us
// frame give 10 ns.
void Report(benchmark::State& state, std::uint64_t allocations, double perFrameItems, const char* name) {
    state.counters["allocs_per_frame"] =
        benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(state.iterations()));
    state.counters[name] = benchmark::Counter(static_cast<double>(state.iterations()) * perFrameItems,
                                              benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_UpdateFrame(benchmark::State& state) {
    LogCapture quiet;
    Engine engine;
    std::uint64_t resumes = 0;
    Populate(BEHAVIOURS, 0, 0, &resumes);
    engine.StepSeconds(0.5);  // warm up: Start calls, list growth
    std::uint64_t before = g_allocations;
    for (auto _ : state) engine.Step();
    Report(state, g_allocations - before, BEHAVIOURS, "s_per_update");
}
BENCHMARK(BM_UpdateFrame)->Unit(benchmark::kMicrosecond);

// The frame the game sees most: many updating behaviours, routines waiting on scaled time.
void BM_UpdateFrameWithWaitingRoutines(benchmark::State& state) {
    LogCapture quiet;
    Engine engine;
    std::uint64_t resumes = 0;
    // A wait of 1e9 s, over 31 years, does not come due during the run. The routines therefore add
    // only the cost of waiting, which is spread over the behaviours in the reported figure.
    Populate(BEHAVIOURS, ROUTINES, 1e9, &resumes);
    engine.StepSeconds(0.5);
    std::uint64_t before = g_allocations;
    for (auto _ : state) engine.Step();
    Report(state, g_allocations - before, BEHAVIOURS, "s_per_update_incl_waits");
}
BENCHMARK(BM_UpdateFrameWithWaitingRoutines)->Unit(benchmark::kMicrosecond);

// Every routine resumes every frame (a scaled wait that is always due).
void BM_RoutineResume(benchmark::State& state) {
    LogCapture quiet;
    Engine engine;
    std::uint64_t resumes = 0;
    Populate(0, ROUTINES, 0.0, &resumes);
    engine.StepSeconds(0.5);
    std::uint64_t before = g_allocations;
    std::uint64_t resumesBefore = resumes;
    for (auto _ : state) engine.Step();
    // Uses the resumes actually counted since the warm-up instead of assuming one per routine and
    // frame, so the time per resume holds even if some frames skip a routine.
    double perFrame = static_cast<double>(resumes - resumesBefore) / static_cast<double>(state.iterations());
    Report(state, g_allocations - before, perFrame, "s_per_resume");
}
BENCHMARK(BM_RoutineResume)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

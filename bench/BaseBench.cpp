/*
 * Measures an engine frame while many buildings wait for their construction to end, and counts the
 * heap allocations made in it. A fixture builds the slots and starts every construction; the
 * benchmark then moves a manual clock and steps the engine in turn, so the pending checks see time
 * pass without any real waiting.
 */
#include <benchmark/benchmark.h>

#include "AllocationCounter.h"

#include <memory>
#include <vector>

#include "base/BaseTypes.h"
#include "base/buildings/SlotOccupierInstance.h"
#include "base/buildings/UpgradeOccupierModel.h"
#include "base/slots/Slot.h"
#include "platform/log/Log.h"
#include "platform/loop/Engine.h"
#include "platform/time/Clock.h"

using namespace quillon;
using namespace quillon::platform;

namespace {

// A base whose buildings are all under construction (a day long): each frame every pending
// construction checks the wall clock once.
struct BaseUnderConstruction {
    // Member order matters, since destruction runs backwards: buildings go before the slots they
    // were created on, the model before the gold its cost points to, and the engine before the
    // clock.
    LogCapture quiet;
    ScopedManualClock clock;
    Engine engine;
    ResourceModel gold;
    UpgradeOccupierModel model;
    std::vector<std::unique_ptr<Slot>> slots;
    std::vector<std::shared_ptr<SlotOccupierInstance>> buildings;

    explicit BaseUnderConstruction(int count) {
        RegisterBaseTypes();
        model.SetName("Tower");
        model.Name = "Tower";
        UpgradeLevel level;
        level.Cost = {&gold, 10};
        // 86400 s is one day. At 16 ms per timed frame it would take 5.4 million frames to finish,
        // so the constructions stay pending.
        level.Upgrades.push_back(UpgradeInstance{0, {}, 86400.0f});
        model.Progression.Progression = {level};
        model.OnEnable();
        for (int i = 0; i < count; ++i) {
            slots.push_back(Slot::Create(nullptr, nullptr, SlotStatus::AvailableEmpty));
            // The raw slot pointer survives growth of the vector, which moves the unique_ptr and
            // not the Slot.
            buildings.push_back(model.CreateInstance(slots.back().get()));
            buildings.back()->Construct();
        }
        engine.Step(Engine::HEADLESS_FRAME);
    }
};

void BM_BaseFrameWithPendingConstructions(benchmark::State& state) {
    BaseUnderConstruction base(static_cast<int>(state.range(0)));
    for (int i = 0; i < 30; ++i) base.engine.Step(Engine::HEADLESS_FRAME);
    long long allocations = 0;
    for (auto _ : state) {
        const long long before = g_allocations.load(std::memory_order_relaxed);
        base.clock->Advance(TimeSpan::FromMilliseconds(16));
        base.engine.Step(Engine::HEADLESS_FRAME);
        allocations += g_allocations.load(std::memory_order_relaxed) - before;
    }
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_BaseFrameWithPendingConstructions)->Arg(9)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

/*
 * Measures an arena frame in which targeters pick among 300 tagged enemies while 100 projectiles
 * fly. One shared runner builds the arena, warms it up, then times frames and sums the allocations
 * made inside them. The two benchmarks differ only in how long a targeter keeps its choice, which
 * separates the cost of searching from the cost of holding a target.
 */
#include <benchmark/benchmark.h>

#include "AllocationCounter.h"

#include <vector>

#include "combat/CombatTypes.h"
#include "combat/projectiles/SimpleProjectile.h"
#include "combat/targeting/TagTargeterRandom.h"
#include "platform/log/Log.h"
#include "platform/loop/Engine.h"
#include "platform/object/GameObject.h"

using namespace quillon;
using namespace quillon::platform;

namespace {

// An arena frame: `targeters` TagTargeterRandom choosing among 300 objects tagged "Enemy" (the
// nearest, re-chosen at every read: the worst case), and 100 straight shots in flight.
struct CombatArena {
    LogCapture quiet;
    Engine engine;
    std::vector<TagTargeterRandom*> aims;
    std::vector<SimpleProjectile*> shots;

    CombatArena(int targeters, float keepSeconds) {
        RegisterCombatTypes();
        unsigned seed = 777;
        auto next = [&seed] {
            // The multiplication wraps modulo 2^32, and the top 24 bits, which a float holds
            // exactly, are scaled to [0, 1). From seed 777 the first draw is about 0.537, which
            // puts the first enemy at x = (0.537 * 2 - 1) * 40, about 2.98. The fixed seed gives
            // every run the same arena.
            seed = seed * 1664525u + 1013904223u;
            return static_cast<float>(seed >> 8) / static_cast<float>(1u << 24);
        };
        for (int i = 0; i < 300; ++i) {
            GameObject* go = GameObject::Create("Enemy");
            go->SetTag("Enemy");
            go->GetTransform()->SetPosition({(next() * 2 - 1) * 40, 0, (next() * 2 - 1) * 40});
        }
        for (int i = 0; i < targeters; ++i) {
            GameObject* go = GameObject::Create("Aim");
            go->GetTransform()->SetPosition({(next() * 2 - 1) * 40, 0, (next() * 2 - 1) * 40});
            auto* aim = go->AddComponent<TagTargeterRandom>();
            aim->Tag = "Enemy";
            aim->ChangeTartgetsAfter = keepSeconds;
            aim->increaseSearchRaiudPerSecond = 0.0f;
            aims.push_back(aim);
        }
        for (int i = 0; i < 100; ++i) {
            GameObject* go = GameObject::Create("Shot");
            go->GetTransform()->SetPosition({(next() * 2 - 1) * 40, 1, (next() * 2 - 1) * 40});
            auto* shot = go->AddComponent<SimpleProjectile>();
            // The target is so far out that shots starting within 40 units of the centre fly
            // almost parallel along z.
            shot->UpdateTarget({0, 1, 100000}, false);
            shots.push_back(shot);
        }
        engine.Step(Engine::HEADLESS_FRAME);
    }
    // One frame: the engine's step (shots fly, targeters' radius grows) and every aim point read.
    void Frame() {
        engine.Step(Engine::HEADLESS_FRAME);
        // Reading Position is what makes a targeter choose, so the reads belong to the frame;
        // DoNotOptimize keeps the compiler from dropping the unused results.
        for (TagTargeterRandom* aim : aims) benchmark::DoNotOptimize(aim->Position());
    }
};

void RunFrames(benchmark::State& state, float keepSeconds) {
    const int targeters = static_cast<int>(state.range(0));
    CombatArena arena(targeters, keepSeconds);
    for (int i = 0; i < 30; ++i) arena.Frame();  // warm up: scratch lists reach their size
    long long allocations = 0;
    for (auto _ : state) {
        const long long before = g_allocations.load(std::memory_order_relaxed);
        arena.Frame();
        allocations += g_allocations.load(std::memory_order_relaxed) - before;
    }
    state.counters["allocs_per_frame"] =
        static_cast<double>(allocations) / static_cast<double>(state.iterations());
    // The invariant rate multiplies by the iterations and divides by the time, and kInvert turns
    // that into seconds per targeter: a 50 us frame with 100 targeters reports 0.5 us. The engine
    // step is included in that share.
    state.counters["per_targeter"] = benchmark::Counter(static_cast<double>(targeters),
                                                        benchmark::Counter::kIsIterationInvariantRate |
                                                            benchmark::Counter::kInvert);
}

// Every targeter chooses again in every frame.
void BM_CombatFrameAllChoosing(benchmark::State& state) { RunFrames(state, 0.0f); }
BENCHMARK(BM_CombatFrameAllChoosing)->Arg(30)->Arg(100)->Arg(300)->Unit(benchmark::kMicrosecond);

// As the game runs them: each keeps its choice for 5 s.
void BM_CombatFrameKeeping(benchmark::State& state) { RunFrames(state, 5.0f); }
BENCHMARK(BM_CombatFrameKeeping)->Arg(30)->Arg(100)->Arg(300)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

/*
 * Measures navigation: a frame of agents chasing a moving target, a single position query, and a
 * full build of the mesh. All three use the same arena, and the last two create it without agents.
 * Frames drive the navigation service directly instead of stepping the engine, so other systems
 * stay out of the time.
 */
#include <benchmark/benchmark.h>

#include "AllocationCounter.h"

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <new>
#include <vector>

#include "platform/loop/Engine.h"
#include "platform/object/GameObject.h"
#include "platform/log/Log.h"
#include "platform/object/Transform.h"
#include "platform/navigation/NavMesh.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/navigation/NavMeshSource.h"
#include "platform/navigation/NavWorld.h"

using namespace quillon::platform;


namespace {

// A 100 x 100 arena with a ring of pillars, `count` agents on a grid around the edge, all chasing a
// target that circles the middle and re-pathing to it every frame (as enemies within reach do).
struct Chase {
    LogCapture quiet;
    Engine engine;
    std::vector<NavMeshAgent*> agents;
    float angle = 0;

    explicit Chase(int count) {
        GameObject::Create("Floor")->AddComponent<NavMeshSource>()->Size = {100, 0, 100};
        for (int i = 0; i < 12; ++i) {
            GameObject* pillar = GameObject::Create("Pillar");
            // Twelve pillars at steps of 30 degrees on a radius of 25 stand about 12.9 apart,
            // which leaves wide gaps between the 3-wide boxes.
            float a = static_cast<float>(i) / 12.0f * 6.2831853f;
            pillar->GetTransform()->SetPosition({std::cos(a) * 25, 1, std::sin(a) * 25});
            auto* source = pillar->AddComponent<NavMeshSource>();
            source->Kind = NavMeshSourceKind::Obstacle;
            source->Size = {3, 2, 3};
        }
        // Built once the floor and pillars exist, so both are in the mesh before any agent is
        // added and the first build falls outside the timing.
        engine.Service<NavWorld>().EnsureBuilt();
        // Side of the smallest square grid that holds all agents. For 30 agents it is 6, and agent
        // 7, in column 1 and row 1, starts at x = -30, z = -41.7. With a count of 0 the side is 0
        // too, but the loop that divides by it does not run.
        int side = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(count))));
        for (int i = 0; i < count; ++i) {
            GameObject* go = GameObject::Create("Enemy");
            go->GetTransform()->SetPosition(
                {-45.0f + 90.0f * static_cast<float>(i % side) / static_cast<float>(side), 0,
                 -45.0f + 20.0f * static_cast<float>(i / side) / static_cast<float>(side)});
            auto* agent = go->AddComponent<NavMeshAgent>();
            agent->Speed = 2;
            agent->Acceleration = 2;
            agent->StoppingDistance = 0.5f;
            agents.push_back(agent);
        }
    }
    void Frame(float dt) {
        angle += dt * 0.5f;
        // At radius 10 and 0.5 rad/s the target moves at 5 units a second, faster than the agents'
        // speed of 2, and it stays inside the ring, so agents starting outside must path between
        // the pillars.
        Vector3 target(std::cos(angle) * 10, 0, std::sin(angle) * 10);
        for (NavMeshAgent* agent : agents) agent->SetDestination(target);
        engine.Service<NavWorld>().Update(dt);
    }
};

void BM_NavigationFrame(benchmark::State& state) {
    Chase chase(static_cast<int>(state.range(0)));
    for (int i = 0; i < 60; ++i) chase.Frame(1.0f / 60.0f);  // paths found, crowd in motion
    long before = g_allocations.load(std::memory_order_relaxed);
    for (auto _ : state) chase.Frame(1.0f / 60.0f);
    state.counters["allocs_per_frame"] =
        static_cast<double>(g_allocations.load(std::memory_order_relaxed) - before) /
        static_cast<double>(state.iterations());
    state.counters["agents"] = static_cast<double>(chase.agents.size());
    state.counters["per_agent"] = benchmark::Counter(static_cast<double>(chase.agents.size()),
                                                     benchmark::Counter::kIsIterationInvariantRate |
                                                         benchmark::Counter::kInvert);
}
BENCHMARK(BM_NavigationFrame)->Arg(30)->Arg(100)->Arg(300)->Unit(benchmark::kMicrosecond);

void BM_SamplePosition(benchmark::State& state) {
    Chase chase(0);
    NavMeshHit hit;
    float x = 0;
    for (auto _ : state) {
        // Sweeps x from -40 to just past 40 in steps of 0.7, so successive queries hit different
        // places on the mesh.
        x = x > 40 ? -40 : x + 0.7f;
        benchmark::DoNotOptimize(NavMesh::SamplePosition({x, 1, 3}, hit, 100, NavMesh::ALL_AREAS));
    }
}
BENCHMARK(BM_SamplePosition);

void BM_Bake(benchmark::State& state) {
    Chase chase(0);
    // Rebuilds from the floor and twelve pillars each time; the build made by the fixture is not
    // timed.
    for (auto _ : state) chase.engine.Service<NavWorld>().Build({});
}
BENCHMARK(BM_Bake)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

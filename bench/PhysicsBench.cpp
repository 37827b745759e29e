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
#include "platform/math/Random.h"
#include "platform/object/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"

using namespace quillon::platform;


namespace {

// `movers` bodies with spheres wandering over a square, and 30 % as many static trigger boxes, at a
// density that stays the same whatever the count.
struct Arena {
    LogCapture quiet;
    Engine engine;
    std::vector<Rigidbody*> bodies;
    float half;

    explicit Arena(int movers) {
        half = 0.5f * std::sqrt(static_cast<float>(movers) * 10.0f);
        unsigned seed = 12345;
        auto next = [&seed] {
            seed = seed * 1664525u + 1013904223u;
            return static_cast<float>(seed >> 8) / static_cast<float>(1u << 24);
        };
        for (int i = 0; i < movers; ++i) {
            GameObject* go = GameObject::Create("Mover");
            go->GetTransform()->SetPosition({(next() * 2 - 1) * half, 0.5f, (next() * 2 - 1) * half});
            auto* rb = go->AddComponent<Rigidbody>();
            rb->UseGravity = false;
            rb->Velocity = {(next() * 2 - 1) * 4, 0, (next() * 2 - 1) * 4};
            go->AddComponent<SphereCollider>()->Radius = 0.5f;
            bodies.push_back(rb);
        }
        for (int i = 0; i < movers * 3 / 10; ++i) {
            GameObject* go = GameObject::Create("Trigger");
            go->GetTransform()->SetPosition({(next() * 2 - 1) * half, 0.5f, (next() * 2 - 1) * half});
            go->GetTransform()->SetEulerAngles({0, next() * 360, 0});
            auto* box = go->AddComponent<BoxCollider>();
            box->Size = {2, 2, 2};
            box->IsTrigger = true;
        }
    }
    // Turns bodies back at the edges (the game's own per-frame work, not the step's).
    void Bounce() {
        for (Rigidbody* rb : bodies) {
            Vector3 p = rb->GetTransform()->Position();
            if (std::abs(p.x) > half) rb->Velocity.x = p.x > 0 ? -std::abs(rb->Velocity.x) : std::abs(rb->Velocity.x);
            if (std::abs(p.z) > half) rb->Velocity.z = p.z > 0 ? -std::abs(rb->Velocity.z) : std::abs(rb->Velocity.z);
        }
    }
};

void BM_PhysicsFixedStep(benchmark::State& state) {
    const int movers = static_cast<int>(state.range(0));
    Arena arena(movers);
    PhysicsWorld& world = arena.engine.Service<PhysicsWorld>();
    for (int i = 0; i < 120; ++i) {  // warm up: contacts and scratch reach their working size
        world.Step(1.0f / 50.0f);
        arena.Bounce();
    }
    long allocations = 0;
    std::size_t contacts = 0;
    for (auto _ : state) {
        long before = g_allocations.load(std::memory_order_relaxed);
        world.Step(1.0f / 50.0f);
        allocations += g_allocations.load(std::memory_order_relaxed) - before;
        contacts += world.ContactCount();
        state.PauseTiming();
        arena.Bounce();
        state.ResumeTiming();
    }
    const double colliders = static_cast<double>(world.ColliderCount());
    state.counters["colliders"] = colliders;
    state.counters["contacts"] = static_cast<double>(contacts) / static_cast<double>(state.iterations());
    state.counters["allocs_per_step"] = static_cast<double>(allocations) / static_cast<double>(state.iterations());
    state.counters["per_collider"] =
        benchmark::Counter(colliders, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_PhysicsFixedStep)->Arg(100)->Arg(1000)->Arg(3000)->Unit(benchmark::kMicrosecond);

// The queries a frame of the game makes: a targeter's ray and box cast over the full arena.
void BM_RayAndBoxCast(benchmark::State& state) {
    Arena arena(static_cast<int>(state.range(0)));
    RaycastHit hit;
    for (auto _ : state) {
        benchmark::DoNotOptimize(Physics::Raycast({0, 0.5f, 0}, {0, 0, 1}, hit, 20, Physics::ALL_LAYERS));
        benchmark::DoNotOptimize(Physics::BoxCast({0, 0.5f, 0}, {1, 1, 1}, {0, 0, 1}, hit, Physics::IDENTITY, 20,
                                                  Physics::ALL_LAYERS));
    }
}
// 231 / 2308 movers make 300 / 3000 colliders: with nothing changed between queries the cost is
// the cells the casts cross, nearly the same for both.
BENCHMARK(BM_RayAndBoxCast)->Arg(231)->Arg(2308)->Unit(benchmark::kMicrosecond);

// As above, with a tenth of the bodies moved by game code before each pair of queries (no step in
// between), so every query has moved colliders to pick up.
void BM_RayAndBoxCastAfterMoves(benchmark::State& state) {
    Arena arena(static_cast<int>(state.range(0)));
    RaycastHit hit;
    std::size_t next = 0;
    const std::size_t moved = arena.bodies.size() / 10;
    for (auto _ : state) {
        for (std::size_t i = 0; i < moved; ++i) {
            Rigidbody* rb = arena.bodies[next++ % arena.bodies.size()];
            Transform* t = rb->GetTransform();
            t->SetPosition(t->Position() + rb->Velocity * 0.02f);
        }
        benchmark::DoNotOptimize(Physics::Raycast({0, 0.5f, 0}, {0, 0, 1}, hit, 20, Physics::ALL_LAYERS));
        benchmark::DoNotOptimize(Physics::BoxCast({0, 0.5f, 0}, {1, 1, 1}, {0, 0, 1}, hit, Physics::IDENTITY, 20,
                                                  Physics::ALL_LAYERS));
        state.PauseTiming();
        arena.Bounce();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_RayAndBoxCastAfterMoves)->Arg(231)->Arg(2308)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

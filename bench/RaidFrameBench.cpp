#include <benchmark/benchmark.h>

#include <vector>

#include "combat/damage/Damagable.h"
#include "combat/drops/EnemyDrop.h"
#include "combat/projectiles/SimpleProjectile.h"
#include "core/GameTypes.h"
#include "platform/content/Resources.h"
#include "platform/content/Template.h"
#include "platform/log/Log.h"
#include "platform/loop/Engine.h"
#include "platform/math/QuaternionMath.h"
#include "platform/navigation/NavMeshSource.h"
#include "platform/object/GameObject.h"

using namespace quillon;
using namespace quillon::platform;

namespace {

// One raid frame with the shipped content: `enemies` grunts (following over the navigation mesh
// and swinging at the hero once they stand next to it), 100 enemy bolts in flight and 50 coin
// clouds lying on the ground, on a 160 x 160 floor around a hero that does not die.
struct RaidFrame {
    LogCapture quiet;
    Engine engine;

    explicit RaidFrame(int enemies) {
        static const bool registered = [] {
            RegisterGameTypes();
            return true;
        }();
        (void)registered;
        Resources::SetContentRoot(QUILLON_CONTENT_DIR);
        const Template* grunt = Resources::Load<Template>("Enemies/Grunt");
        const Template* bolt = Resources::Load<Template>("Projectiles/EnemyBolt");
        const Template* coins = Resources::Load<Template>("Drops/GoldCoins");
        GameObject::Create("Floor")->AddComponent<NavMeshSource>()->Size = {160, 0, 160};
        GameObject* hero = GameObject::Create("Hero");
        hero->SetTag("Player");
        auto* health = hero->AddComponent<Damagable>();
        health->MaxHP = 1e9f;
        unsigned seed = 4242;
        auto next = [&seed] {
            seed = seed * 1664525u + 1013904223u;
            return static_cast<float>(seed >> 8) / static_cast<float>(1u << 24);
        };
        auto around = [&](float minRadius, float maxRadius, float y) {
            const float angle = next() * 360.0f;
            const float radius = minRadius + next() * (maxRadius - minRadius);
            return QuaternionMath::AngleAxis(angle, {0, 1, 0}) * Vector3(0, y, radius);
        };
        for (int i = 0; i < enemies; ++i) Instantiate(*grunt, around(3.0f, 70.0f, 0.0f), QuaternionMath::IDENTITY);
        for (int i = 0; i < 100; ++i) {
            GameObject* shot = Instantiate(*bolt, around(5.0f, 60.0f, 1.2f), QuaternionMath::IDENTITY);
            shot->GetComponent<SimpleProjectile>()->UpdateTarget({0, 1.2f, 1e6f}, true);
        }
        for (int i = 0; i < 50; ++i) Instantiate(*coins, around(10.0f, 60.0f, 2.0f), QuaternionMath::IDENTITY);
        // Past the spawn state: the crowd is walking and the first ones are swinging.
        for (int i = 0; i < 180; ++i) engine.Step(Engine::HEADLESS_FRAME);
    }
};

void BM_RaidFrame(benchmark::State& state) {
    const int enemies = static_cast<int>(state.range(0));
    RaidFrame frame(enemies);
    for (auto _ : state) frame.engine.Step(Engine::HEADLESS_FRAME);
    state.counters["per_enemy"] = benchmark::Counter(static_cast<double>(enemies),
                                                     benchmark::Counter::kIsIterationInvariantRate |
                                                         benchmark::Counter::kInvert);
}
BENCHMARK(BM_RaidFrame)->Arg(100)->Arg(300)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

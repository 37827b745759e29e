/*
 * Measures raids with the game's own content: a complete raid from attack to end screen, and a
 * single fight frame with 300 enemies. A fixture registers the types, loads the content, sets up a
 * player and an opponent generator and wires them into the battle manager. The benchmarks then
 * start an attack and step the engine frame by frame, since the raid advances only through those
 * steps. Both report the peak memory of the process beside the times.
 */
#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <memory>
#include <vector>

#include "base/characters/CharacterInstance.h"
#include "base/characters/CharacterModel.h"
#include "base/slots/DungeonBlockModel.h"
#include "combat/damage/Damagable.h"
#include "combat/enemies/Enemy.h"
#include "core/GameTypes.h"
#include "core/model/GameState.h"
#include "core/model/Player.h"
#include "platform/content/Resources.h"
#include "platform/content/SceneLoader.h"
#include "platform/content/Template.h"
#include "platform/log/Log.h"
#include "platform/loop/Engine.h"
#include "platform/math/AnimationCurve.h"
#include "platform/object/GameObject.h"
#include "platform/storage/PlayerPrefs.h"
#include "raids/battle/BattleManager.h"
#include "raids/opponents/BotGeneration.h"

using namespace quillon;
using namespace quillon::platform;

namespace {

// A raid on the shipped Outpost with the shipped hero, barracks, screens and enemies, against an
// opponent of `barracks` barracks; `seconds` on the raid clock.
struct RaidWorld {
    // The log capture and the preferences store come before the engine, so they are still in place
    // while the engine and everything after it are destroyed.
    LogCapture quiet;
    ScopedPreferencesStore prefs;
    Engine engine;
    std::unique_ptr<Player> player;
    BattleManager* manager = nullptr;
    std::shared_ptr<CharacterInstance> avatar;
    DungeonBlockModel* block = nullptr;

    RaidWorld(int barracks, float seconds) {
        RegisterGameTypes();
        // Must come before the first Load, because the paths below are looked up under this root.
        Resources::SetContentRoot(QUILLON_CONTENT_DIR);
        SceneLoader::RegisterScene("Raids/Outpost");
        auto* mmr = Resources::Load<ResourceModel>("Resources/Mmr");
        std::vector<ResourceAmountTuple> resources{{mmr, 50}, {Resources::Load<ResourceModel>("Resources/Gold"), 0}};
        player = Player::Create(nullptr, resources, Resources::Load<DungeonBlockModel>("Blocks/PlayerBase"));
        Player* p = player.get();
        // The provider keeps a raw pointer to the player owned by this fixture, so it may be used
        // only while the fixture lives; the destructor takes it away again.
        GameState::SetPlayerProvider([p] { return p; });
        GameObject* go = GameObject::Create("BattleManager");
        auto* bots = go->AddComponent<BotGeneration>();
        bots->MMR = mmr;
        ProgressionSetting setting;
        setting.MinMMR = -1;
        // Minimum and maximum are equal, so the range leaves just the requested number of
        // barracks. The difficulty below is pinned to Medium in the same way, which keeps the
        // opponent's strength from varying between runs.
        setting.BarrackOccupationMinMax = {static_cast<float>(barracks), static_cast<float>(barracks)};
        setting.BarrackOccupationChance = AnimationCurve::Constant(0, 1, 1);
        setting.DifficultyMin = setting.DiffcultyMax = Difficulty::Medium;
        setting.DifficultyChance = AnimationCurve::Constant(0, 1, 1);
        bots->ProgressionSettings = {setting};
        // Gives each difficulty value from 1 to 6 an entry in both tables, with the same scale for
        // all, so the choice of difficulty does not change these factors.
        for (int d = 1; d <= 6; ++d) {
            bots->DifficultyScales.push_back({static_cast<Difficulty>(d), 0.2f});
            bots->RewardScales.push_back({static_cast<Difficulty>(d), 1.0f});
        }
        bots->ProgressionToRewards = {{0, {150, 150}, AnimationCurve::Constant(0, 1, 1)}};
        manager = go->AddComponent<BattleManager>();
        manager->MMR = mmr;
        manager->GameDurations() = {{-1, seconds}};
        manager->BotGenerator = bots;
        manager->BattleTransition = Resources::Load<Template>("Views/Raid/Transition");
        manager->SceneTransitionTo = Resources::Load<TimelineAsset>("Timelines/RaidCover");
        manager->SceneTransitionFrom = Resources::Load<TimelineAsset>("Timelines/RaidUncover");
        manager->BeforeBattleUI = Resources::Load<Template>("Views/Raid/RaidStart");
        manager->RaidUIView = Resources::Load<Template>("Views/Raid/RaidHUD");
        manager->RaidEnd = Resources::Load<Template>("Views/Raid/EndRaid");
        manager->SpawnEffectPrefab = Resources::Load<Template>("Effects/SpawnEffect");
        avatar = CharacterInstance::Create(Resources::Load<CharacterModel>("Characters/Knight"), CharacterType::Player);
        block = Resources::Load<DungeonBlockModel>("Blocks/Outpost");
    }
    // Runs before the members are destroyed, so the global provider is gone before the player it
    // points to.
    ~RaidWorld() { GameState::SetPlayerProvider(nullptr); }

    Raid* raid() const { return manager->CurrentRaid(); }
    void Frame() { engine.Step(Engine::HEADLESS_FRAME); }
    // The hero holds: every frame it is healed (the defenders keep attacking it).
    void FrameHolding() {
        // The raid is null until the attack has created it, and the hero may not exist yet, so
        // both are checked. Healing comes before the step, so the hero only has to survive the
        // damage of a single frame.
        if (Raid* r = raid(); r && r->HeroHealth()) r->HeroHealth()->FullHealth();
        Frame();
    }
};

// The highest resident size the process has reached so far, in kilobytes on Linux. It does not
// fall again, so a benchmark that runs later also reports the peak of the earlier ones.
long PeakResidentKilobytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// A whole raid of 90 s on the raid clock, from Attack to the end screen, in 1/60 s frames: set-up,
// zoom-in and the fight against four barracks with the hero holding out.
void BM_WholeRaid(benchmark::State& state) {
    long frames = 0;
    for (auto _ : state) {
        // Built inside the loop, so each iteration starts from a fresh world, and loading and
        // teardown count towards the time.
        RaidWorld world(4, 90);
        auto task = world.manager->Attack(Difficulty::Medium, world.avatar, world.block, std::nullopt);
        // The task completes only as frames are stepped. If the clock runs its full 90 s, the
        // fight alone takes about 5400 frames of 1/60 s.
        while (!task.IsCompleted()) {
            world.FrameHolding();
            ++frames;
        }
    }
    state.counters["frames"] = static_cast<double>(frames) / static_cast<double>(state.iterations());
    state.counters["peak_rss_MB"] = static_cast<double>(PeakResidentKilobytes()) / 1024.0;
}
BENCHMARK(BM_WholeRaid)->Unit(benchmark::kMillisecond)->Iterations(3);

// One fight frame with 300 defenders chasing the hero: the mean over the same 600 frames every run
// (the crowd keeps packing round the hero, so a run of another length would measure other frames).
void BM_RaidFrame300Enemies(benchmark::State& state) {
    // The 660 warm-up and timed frames last about 11 s, far below the 600 s on the clock, so the
    // raid cannot run out of time while it is measured.
    RaidWorld world(1, 600);
    auto task = world.manager->Attack(Difficulty::Medium, world.avatar, world.block, std::nullopt);
    while (!(world.raid() && world.raid()->InFight())) world.Frame();
    const Template* skeleton = Resources::Load<Template>("Enemies/Skeleton");
    unsigned seed = 99;
    auto next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return static_cast<float>(seed >> 8) / static_cast<float>(1u << 24);
    };
    // Tops up to 300, counting enemies the raid has already spawned. The manager must be told of
    // each new one, since creating the object does not by itself make this list grow here.
    while (world.manager->RuntimeEnemies().size() < 300) {
        GameObject* go = Instantiate(*skeleton, Vector3((next() * 2 - 1) * 30, 0, (next() * 2 - 1) * 30), Quaternion(1, 0, 0, 0));
        if (auto* enemy = go->GetComponent<Enemy>()) world.manager->AddEnemy(*enemy);
    }
    // One second of frames lets the new enemies start up and set off before timing begins.
    for (int i = 0; i < 60; ++i) world.FrameHolding();
    for (auto _ : state) world.FrameHolding();
    // Counted after the timed frames, so it shows whether the crowd was still at full size at the
    // end.
    state.counters["enemies"] = static_cast<double>(world.manager->RuntimeEnemies().size());
    state.counters["peak_rss_MB"] = static_cast<double>(PeakResidentKilobytes()) / 1024.0;
}
BENCHMARK(BM_RaidFrame300Enemies)->Unit(benchmark::kMicrosecond)->Iterations(600);

}  // namespace

BENCHMARK_MAIN();

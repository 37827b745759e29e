/*
 * Gives raid tests a known starting point. One part swaps the resource root for a fixture folder
 * and puts the old one back at the end of the scope; the other builds a battle manager with its
 * opponent generator. The builder removes chance by giving ranges equal ends and constant curves,
 * so tests can expect exact numbers. It loads its screens from the current content root, so that
 * root must be set first.
 */
#pragma once

#include <filesystem>
#include <string>

#include "base/slots/DungeonBlockModel.h"
#include "core/GameTypes.h"
#include "platform/content/Resources.h"
#include "platform/content/Template.h"
#include "platform/math/AnimationCurve.h"
#include "platform/object/GameObject.h"
#include "platform/timeline/TimelineAsset.h"
#include "raids/battle/BattleManager.h"
#include "raids/opponents/BotGeneration.h"

namespace quillon::testing {

// Points the resource folders at tests/raids/fixtures/<name> (game types registered) for one test.
class ScopedRaidsFixture {
public:
    // The initializer list saves the old root before the body replaces it. The fixture folder is
    // found beside this header through __FILE__.
    explicit ScopedRaidsFixture(const std::string& name) : previous_(platform::Resources::ContentRoot()) {
        RegisterGameTypes();
        platform::Resources::SetContentRoot(std::filesystem::path(__FILE__).parent_path() / "fixtures" / name);
    }
    // Unloads first, so that assets from the fixture do not linger once the old root is back.
    ~ScopedRaidsFixture() {
        platform::Resources::UnloadAll();
        platform::Resources::SetContentRoot(previous_);
    }
    // A copy would restore the root a second time, possibly while the other object's scope still
    // needs the fixture.
    ScopedRaidsFixture(const ScopedRaidsFixture&) = delete;
    ScopedRaidsFixture& operator=(const ScopedRaidsFixture&) = delete;

private:
    std::filesystem::path previous_;
};

// A raid manager on a new object with the shipped raid screens and transition, and an opponent
// generator making `barracks` barracks at Medium (no upgrades, 150 gold); the raid lasts `seconds`.
inline BattleManager* MakeTestBattleManager(ResourceModel* mmr, int barracks, float seconds) {
    using platform::Resources;
    using platform::Template;
    platform::GameObject* go = platform::GameObject::Create("BattleManager");
    auto* bots = go->AddComponent<BotGeneration>();
    bots->MMR = mmr;
    ProgressionSetting setting;
    setting.MinMMR = -1;
    setting.BarrackOccupationMinMax = {static_cast<float>(barracks), static_cast<float>(barracks)};
    setting.BarrackOccupationChance = platform::AnimationCurve::Constant(0, 1, 1);
    setting.DifficultyMin = Difficulty::Medium;
    setting.DiffcultyMax = Difficulty::Medium;
    setting.DifficultyChance = platform::AnimationCurve::Constant(0, 1, 1);
    bots->ProgressionSettings = {setting};
    // Difficulties 1 to 6 each get a row, with a scale of 0 for upgrades and a factor of 1 for
    // rewards. A raid whose difficulty has no scale row fails in its set-up.
    for (int d = 1; d <= 6; ++d) {
        bots->DifficultyScales.push_back({static_cast<Difficulty>(d), 0.0f});
        bots->RewardScales.push_back({static_cast<Difficulty>(d), 1.0f});
    }
    bots->ProgressionToRewards = {{0, {150, 150}, platform::AnimationCurve::Constant(0, 1, 1)}};
    bots->RewardFluctuation = 0;
    auto* manager = go->AddComponent<BattleManager>();
    manager->MMR = mmr;
    // Starting at -1 puts the single row below an MMR of 0, so it also covers a player who has
    // none.
    manager->GameDurations() = {{-1, seconds}};
    manager->BotGenerator = bots;
    manager->BattleTransition = Resources::Load<Template>("Views/Raid/Transition");
    manager->SceneTransitionTo = Resources::Load<platform::TimelineAsset>("Timelines/RaidCover");
    manager->SceneTransitionFrom = Resources::Load<platform::TimelineAsset>("Timelines/RaidUncover");
    manager->BeforeBattleUI = Resources::Load<Template>("Views/Raid/RaidStart");
    manager->RaidUIView = Resources::Load<Template>("Views/Raid/RaidHUD");
    manager->RaidEnd = Resources::Load<Template>("Views/Raid/EndRaid");
    manager->EndTestDefenses = Resources::Load<Template>("Views/Raid/EndTestDefenses");
    // Indexed by stars: 0 stars cost 8 MMR, while 1, 2 and 3 stars give 4, 10 and 20.
    manager->MMRPerStars = {-8, 4, 10, 20};
    return manager;
}

}  // namespace quillon::testing

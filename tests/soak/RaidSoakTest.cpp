/*
 * Plays raids one after another in a single engine world and checks that the process's peak memory
 * settles. Each pass starts an attack, steps frames until its task completes, leaves through the
 * end screen and lets a few seconds go by. The player, avatar and battle manager are shared by all
 * passes, so anything a raid leaves behind adds up. Memory is read once after a warm-up and again
 * at the end.
 */
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <cstdio>
#include <memory>
#include <vector>

#include "base/characters/CharacterInstance.h"
#include "base/characters/CharacterModel.h"
#include "combat/damage/Damagable.h"
#include "core/model/GameState.h"
#include "core/model/Player.h"
#include "platform/content/SceneLoader.h"
#include "platform/storage/PlayerPrefs.h"
#include "raids/RaidsTestSupport.h"
#include "support/EngineFixture.h"
#include "ui/raid/EndRaidUIView.h"

// 200 raids in a row on the shipped content, each left through its result screen's back button.
// Outside the default test run; with the sanitizers (leaks are reported at the end):
//   cmake --preset asan && cmake --build build/asan --target soak_raids && build/asan/tests/soak_raids
namespace quillon::testing {
namespace {

// `ru_maxrss` is a high-water mark, in kilobytes on Linux. It never falls, so a difference of two
// readings shows only a new peak.
long ResidentKilobytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

class RaidSoakTest : public EngineFixture {};

TEST_F(RaidSoakTest, TwoHundredRaidsInARowKeepMemoryFlat) {
    RegisterGameTypes();
    platform::SceneLoader::RegisterScene("Raids/Outpost");
    platform::PlayerPrefs::DeleteAll();
    auto* mmr = platform::Resources::Load<ResourceModel>("Resources/Mmr");
    std::vector<ResourceAmountTuple> resources{{mmr, 50}, {platform::Resources::Load<ResourceModel>("Resources/Gold"), 0}};
    auto player = Player::Create(nullptr, resources, platform::Resources::Load<DungeonBlockModel>("Blocks/PlayerBase"));
    Player* p = player.get();
    GameState::SetPlayerProvider([p] { return p; });
    BattleManager* manager = MakeTestBattleManager(mmr, 2, 12);
    auto avatar = CharacterInstance::Create(platform::Resources::Load<CharacterModel>("Characters/Knight"), CharacterType::Player);
    auto* block = platform::Resources::Load<DungeonBlockModel>("Blocks/Outpost");
    long afterWarmUp = 0;
    for (int i = 0; i < 200; ++i) {
        auto task = manager->Attack(Difficulty::Medium, avatar, block, std::nullopt);
        // Allows at most 2400 frames, 40 simulated seconds, so that a stuck raid fails the test
        // instead of hanging it.
        for (int f = 0; f < 60 * 40 && !task.IsCompleted(); ++f) {
            // The raid and its hero's health may not exist in every frame, so both are checked
            // before the refill.
            if (Raid* raid = manager->CurrentRaid(); raid && raid->HeroHealth()) raid->HeroHealth()->FullHealth();
            StepFrames(1);
        }
        ASSERT_TRUE(task.IsCompleted()) << "raid " << i;
        ASSERT_NE(manager->CurrentRaid()->EndScreen(), nullptr);
        manager->CurrentRaid()->EndScreen()->Button->Press();
        StepSeconds(3);
        // Index 19 is the twentieth raid; what the first raids load and keep is left out of the
        // comparison.
        if (i == 19) afterWarmUp = ResidentKilobytes();
    }
    const long grown = ResidentKilobytes() - afterWarmUp;
    std::printf("peak resident memory after 20 raids: %ld kB, after 200: %ld kB\n", afterWarmUp, afterWarmUp + grown);
    // 16 MB over 180 raids allows about 91 kB for each.
    EXPECT_LT(grown, 16 * 1024) << "resident memory grew by " << grown << " kB over 180 raids";
    // The provider holds a raw pointer to the player, so it is dropped while the player still
    // exists.
    GameState::SetPlayerProvider(nullptr);
}

}  // namespace
}  // namespace quillon::testing

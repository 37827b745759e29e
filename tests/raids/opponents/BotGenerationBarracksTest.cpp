#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "raids/RaidsTestSupport.h"
#include "base/buildings/BarracksOccupierInstance.h"
#include "base/buildings/BarracksOccupierModel.h"
#include "base/slots/DungeonBlockInstance.h"
#include "base/slots/DungeonBlockModel.h"
#include "base/slots/Slot.h"
#include "core/model/GameState.h"
#include "core/model/Player.h"
#include "platform/content/Resources.h"
#include "platform/math/AnimationCurve.h"
#include "platform/math/Random.h"
#include "platform/object/GameObject.h"
#include "platform/storage/PlayerPrefs.h"
#include "raids/battle/RunSpawnSteps.h"
#include "raids/opponents/BotGeenratorTester.h"
#include "raids/opponents/BotGeneration.h"
#include "support/EngineFixture.h"

namespace quillon::testing {
namespace {

using platform::AnimationCurve;

// Opponents built from the barracks definitions of a small content set: Camp (at least two,
// unlimited), Tower (at most one), Shrine (never placed) and Citadel (needs 5000 MMR).
class BotGenerationBarracksTest : public EngineFixture {
protected:
    BotGenerationBarracksTest() : content("opponents") {}

    void SetUp() override {
        mmr_ = platform::Resources::Load<ResourceModel>("Resources/Mmr");
        gold_ = platform::Resources::Load<ResourceModel>("Resources/Gold");
        camp_ = platform::Resources::Load<BarracksOccupierModel>("Buildings/Camp");
        ASSERT_NE(mmr_, nullptr);
        ASSERT_NE(camp_, nullptr);
        ownBlock_.NumberOfSlots = 8;
        std::vector<ResourceAmountTuple> resources{{mmr_, 50}, {gold_, 0}};
        player_ = Player::Create(nullptr, resources, &ownBlock_);
        Player* p = player_.get();
        GameState::SetPlayerProvider([p] { return p; });
        platform::PlayerPrefs::SetInt("OutcomeStreak", 0);

        gen_ = platform::GameObject::Create("Bots")->AddComponent<BotGeneration>();
        gen_->MMR = mmr_;
        for (int d = 1; d <= 6; ++d) {
            gen_->DifficultyScales.push_back({static_cast<Difficulty>(d), 0.5f});
            gen_->RewardScales.push_back({static_cast<Difficulty>(d), 1.0f});
        }
        gen_->ProgressionToRewards = {{0, {100, 100}, AnimationCurve::Constant(0, 1, 1)}};
        gen_->RewardFluctuation = 0;
        Occupy(4);
    }
    void TearDown() override { GameState::SetPlayerProvider(nullptr); }

    // Every opponent gets exactly `count` barracks at difficulty Medium.
    void Occupy(float count) {
        ProgressionSetting s;
        s.MinMMR = -1;
        s.BarrackOccupationMinMax = {count, count};
        s.BarrackOccupationChance = AnimationCurve::Constant(0, 1, 1);
        s.DifficultyMin = Difficulty::Medium;
        s.DiffcultyMax = Difficulty::Medium;
        s.DifficultyChance = AnimationCurve::Constant(0, 1, 1);
        gen_->ProgressionSettings = {s};
    }
    void SetScale(float scale) {
        for (auto& s : gen_->DifficultyScales) s.Scale = scale;
    }
    // The raided block's slots, all empty.
    std::vector<Slot*> RaidedSlots(int n) {
        raided_.clear();
        std::vector<Slot*> slots;
        for (int i = 0; i < n; ++i) {
            raided_.push_back(Slot::Create(nullptr, nullptr, SlotStatus::AvailableEmpty));
            slots.push_back(raided_.back().get());
        }
        return slots;
    }
    // A built barracks of `model` in slot `index` of the player's own block, at `level`.
    std::shared_ptr<BarracksOccupierInstance> BuildOwn(BarracksOccupierModel* model, int index, int level, int picks) {
        Slot* slot = player_->GetDungeon().Active().Slots()[static_cast<std::size_t>(index)].get();
        auto barracks = std::dynamic_pointer_cast<BarracksOccupierInstance>(model->CreateInstance(slot));
        barracks->Construct();
        barracks->ForceFinishConstruction();
        barracks->ProgressionInstance->CurrentLevel = level;
        for (int i = 0; i < picks; ++i) barracks->UpgradeInstances.front()->PickUpgrade();
        return barracks;
    }
    static std::string KindOf(const std::shared_ptr<BarracksOccupierInstance>& b) {
        return b && b->Model ? b->Model->ObjectName() : std::string("none");
    }

    ScopedRaidsFixture content;
    ResourceModel* mmr_ = nullptr;
    ResourceModel* gold_ = nullptr;
    BarracksOccupierModel* camp_ = nullptr;
    DungeonBlockModel ownBlock_;
    std::unique_ptr<Player> player_;
    std::vector<std::unique_ptr<Slot>> raided_;
    BotGeneration* gen_ = nullptr;
};

TEST_F(BotGenerationBarracksTest, BarracksGoIntoDistinctSlotsByTheAttackLimits) {
    std::map<std::string, int> seen;
    for (int seed = 1; seed <= 25; ++seed) {
        platform::Random::InitState(seed);
        const std::vector<Slot*> slots = RaidedSlots(6);
        auto bot = gen_->GenerateBot(Difficulty::Medium, slots, false, false);
        ASSERT_TRUE(bot.has_value());
        ASSERT_EQ(bot->Barracks.size(), 4u) << seed;
        // The must list holds only Camp at first, so Camp is always placed first.
        EXPECT_EQ(KindOf(bot->Barracks[0]), "Camp") << seed;
        std::set<Slot*> used;
        int towers = 0;
        for (const auto& barracks : bot->Barracks) {
            ASSERT_NE(barracks, nullptr);
            const std::string kind = KindOf(barracks);
            ++seen[kind];
            towers += kind == "Tower";
            EXPECT_NE(kind, "Shrine");   // MaxInAttack 0: never placed
            EXPECT_NE(kind, "Citadel");  // the player's MMR is below its progression MMR
            EXPECT_TRUE(barracks->IsBuilt());
            Slot* slot = barracks->CurrentSlot();
            EXPECT_NE(std::find(slots.begin(), slots.end(), slot), slots.end());
            EXPECT_EQ(slot->Occupier(), barracks);
            used.insert(slot);
        }
        EXPECT_EQ(used.size(), 4u) << "two barracks share a slot, seed " << seed;
        EXPECT_LE(towers, 1) << seed;
    }
    EXPECT_GT(seen["Tower"], 0);  // the pool does offer Tower once Camp has left the must list
}

TEST_F(BotGenerationBarracksTest, MoreBarracksThanSlotsFillTheBlockAndStop) {
    Occupy(5);
    const std::vector<Slot*> slots = RaidedSlots(2);
    auto bot = gen_->GenerateBot(Difficulty::Medium, slots, false, false);
    ASSERT_TRUE(bot.has_value());
    ASSERT_EQ(bot->Barracks.size(), 2u);
    EXPECT_NE(bot->Barracks[0]->CurrentSlot(), bot->Barracks[1]->CurrentSlot());
    EXPECT_EQ(RunSpawnSteps::GetSpawnSteps(bot->Barracks, slots.size(), 90).size(), 2u);
}

TEST_F(BotGenerationBarracksTest, TheDifficultyScaleIsTheChanceOfEachUpgradeLevel) {
    struct Case {
        float scale;
        int amount;  // of the Drill upgrade (limit 4) on every placed barracks
    };
    for (const Case c : {Case{0, 0}, Case{1, 4}}) {
        SetScale(c.scale);
        auto bot = gen_->GenerateBot(Difficulty::Medium, RaidedSlots(5), false, false);
        ASSERT_TRUE(bot.has_value());
        for (const auto& barracks : bot->Barracks) {
            ASSERT_EQ(barracks->UpgradeInstances.size(), 1u);
            EXPECT_EQ(barracks->UpgradeInstances[0]->Amount(), c.amount) << c.scale;
            // Each level taken is applied to the barracks: Drill adds 0.01 elite chance.
            EXPECT_NEAR(barracks->_eliteChanceUpgrade, 0.01f * static_cast<float>(c.amount), 1e-5f) << c.scale;
        }
    }
    // The picks went to the barracks' own copies, not to the shared definition.
    EXPECT_EQ(camp_->AssignedUpgrades[0]->Amount(), 0);
}

TEST_F(BotGenerationBarracksTest, ASelfRaidCopiesTheOwnBarracksAtTheirSlotsWithTheirLevels) {
    auto* tower = platform::Resources::Load<BarracksOccupierModel>("Buildings/Tower");
    BuildOwn(camp_, 1, 3, 2);
    BuildOwn(tower, 3, 0, 0);
    player_->Economy().AddResource(mmr_, 200);  // 250
    const std::vector<Slot*> slots = RaidedSlots(5);
    const std::string asked = "me";
    auto bot = gen_->GenerateBot(Difficulty::Medium, slots, true, false, &asked);
    ASSERT_TRUE(bot.has_value());
    ASSERT_EQ(bot->Barracks.size(), 5u);
    for (std::size_t i : {0u, 2u, 4u}) EXPECT_EQ(bot->Barracks[i], nullptr) << i;
    ASSERT_NE(bot->Barracks[1], nullptr);
    ASSERT_NE(bot->Barracks[3], nullptr);
    EXPECT_EQ(KindOf(bot->Barracks[1]), "Camp");
    EXPECT_EQ(bot->Barracks[1]->CurrentSlot(), slots[1]);
    EXPECT_EQ(bot->Barracks[3]->CurrentSlot(), slots[3]);
    // Its own copy of the upgrade, then the source's list once per level reached.
    EXPECT_EQ(bot->Barracks[1]->UpgradeInstances.size(), 1u + 3u);
    EXPECT_EQ(bot->Barracks[3]->UpgradeInstances.size(), 1u);  // level 0 appends nothing
    EXPECT_FLOAT_EQ(bot->AvailableResources[0].Amount, 0);
    EXPECT_EQ(bot->Level, 250);

    // Only the slots that hold a barracks get a spawn schedule.
    const auto schedules = RunSpawnSteps::GetSpawnSteps(bot->Barracks, slots.size(), 90);
    ASSERT_EQ(schedules.size(), 2u);
    EXPECT_EQ(schedules[0].occupier, bot->Barracks[1]);
    EXPECT_EQ(schedules[1].occupier, bot->Barracks[3]);
}

TEST_F(BotGenerationBarracksTest, BarracksProgressionOfTheOwnBlock) {
    // 8 slots; each barracks has one Drill upgrade (limit 4).
    struct Case {
        int barracks;
        int picksEach;
        float expected;
    };
    const Case cases[] = {
        {0, 0, 0.0f},                   // nothing to measure
        {2, 1, (2.0f + 20) / (8 * 6 + 20)},  // 2 < 0.625 x 8: the limit sum is scaled by (int)(5 + 1)
        {5, 4, (20.0f + 50) / (20 + 50)},    // 5 is not below 5: unscaled, all taken
        {6, 2, (12.0f + 60) / (24 + 60)},
    };
    for (const Case& c : cases) {
        player_->GetDungeon().Active().ClearAllSlots();
        for (int i = 0; i < c.barracks; ++i) BuildOwn(camp_, i, 1, c.picksEach);
        EXPECT_NEAR(gen_->BarrackNormalizedProgression(), c.expected, 1e-5f) << c.barracks;
    }
}


TEST_F(BotGenerationBarracksTest, TheTesterLogsEachDifficultysAveragesATenthOfASecondAfterItsSceneStarts) {
    // Four barracks every time; gold 100 x the difficulty's reward scale + 50. Impossible has no
    // barracks scale, so none of its opponents can be made.
    for (auto& s : gen_->RewardScales) s.Scale = static_cast<float>(static_cast<int>(s.Difficulty));
    gen_->DifficultyScales.pop_back();
    auto* tester = gen_->GetGameObject()->AddComponent<BotGeenratorTester>();
    EXPECT_EQ(tester->slotsCount, 8);
    EXPECT_EQ(tester->cycles, 100);
    tester->cycles = 5;
    StepFrames(3);
    EXPECT_FALSE(Logs().Contains("slots occupation average")) << "not before 0.1 s";
    StepSeconds(0.1);
    const std::pair<Difficulty, const char*> expected[] = {
        {Difficulty::VeryEasy, "4, reward average: 150"}, {Difficulty::Easy, "4, reward average: 250"},
        {Difficulty::Medium, "4, reward average: 350"},   {Difficulty::Challenging, "4, reward average: 450"},
        {Difficulty::Hard, "4, reward average: 550"},     {Difficulty::Impossible, "0, reward average: 0"}};
    for (const auto& [difficulty, averages] : expected) {
        const std::string line = "Difficulty " + std::string(ToString(difficulty)) + ", slots occupation average: " + averages;
        EXPECT_EQ(Logs().Count(line), 1u) << line;
    }
    EXPECT_EQ(Logs().Count("did not set difficulty scale for Impossible"), 5u) << "each failed opponent says why";
    StepSeconds(1);
    EXPECT_EQ(Logs().Count("slots occupation average"), 6u) << "it runs once";
}

}  // namespace
}  // namespace quillon::testing

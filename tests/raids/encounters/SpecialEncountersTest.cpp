/*
 * Covers how special encounters are drawn for a raid, when they fire and when they pay out. The
 * number of raids since the last trigger gives a chance, the battle manager draws encounters by
 * it, a type is chosen from the table for the player's MMR, and SpecialEncounterHandler fires each
 * pair once the battle clock reaches its time. The fixture builds and owns the encounters and
 * types, and installs a player whose MMR a test sets with HoldMmr before asking the manager to
 * choose.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/GameTypes.h"
#include "core/model/GameState.h"
#include "core/model/Player.h"
#include "platform/content/Resources.h"
#include "platform/object/GameObject.h"
#include "platform/storage/PlayerPrefs.h"
#include "raids/battle/BattleManager.h"
#include "raids/encounters/BossEncounter.h"
#include "raids/encounters/BossEncounterResult.h"
#include "raids/encounters/SpecialEncounterExt.h"
#include "raids/encounters/SpecialEncounterHandler.h"
#include "support/EngineFixture.h"

namespace quillon::testing {
namespace {

TEST(ChanceRangeByMMRTest, ChanceByRaidsWithoutATrigger) {
    const ChanceRangeByMMR defaults;
    const std::pair<int, float> cases[] = {{0, 0.0f}, {1, 0.5f}, {2, 0.5f}, {3, 1.0f}, {9, 1.0f}};
    for (const auto& [games, chance] : cases) EXPECT_FLOAT_EQ(defaults.GetChanceByGamesWithoutTrigger(games), chance) << games;
    const ChanceRangeByMMR narrow{0, 2, 2};
    EXPECT_FLOAT_EQ(narrow.GetChanceByGamesWithoutTrigger(2), 0.0f) << "a range narrower than one raid";
    const ChanceRangeByMMR wide{0, 2, 6};  // average 4, base 1/4, rising to 1 at 6
    EXPECT_FLOAT_EQ(wide.GetChanceByGamesWithoutTrigger(4), 0.25f);
    // Halfway from the average 4 to the maximum 6, half of the missing 0.75 is added: 0.25 + 0.375
    // = 0.625.
    EXPECT_FLOAT_EQ(wide.GetChanceByGamesWithoutTrigger(5), 0.625f);
}

// Encounters and types made in code.
class EncounterFixture : public EngineFixture {
protected:
    void SetUp() override {
        RegisterGameTypes();
        platform::PlayerPrefs::DeleteAll();
        mmr_ = platform::Resources::Load<ResourceModel>("Resources/Mmr");
        std::vector<ResourceAmountTuple> resources{{mmr_, 0}};
        player_ = Player::Create(nullptr, resources, nullptr);
        Player* p = player_.get();
        GameState::SetPlayerProvider([p] { return p; });
        manager_ = platform::GameObject::Create("BattleManager")->AddComponent<BattleManager>();
        manager_->MMR = mmr_;
    }
    // The provider holds a raw pointer to player_. TearDown runs before the fixture's members are
    // destroyed, so clearing it here leaves no dangling pointer behind.
    void TearDown() override { GameState::SetPlayerProvider(nullptr); }
    // Adds the difference to the current amount, so the argument is an absolute value: with 10
    // held, HoldMmr(300) adds 290.
    void HoldMmr(float amount) { player_->Economy().AddResource(mmr_, amount - player_->Economy().Amount(mmr_)); }

    // The enemy groups of 2 and 3 make 5 in total, the number the kill checks rely on. A negative
    // override leaves the type without one, while 0 counts as a real override. The returned
    // reference stays valid as types_ grows, because the vector holds pointers.
    BossEncounterType& Type(const std::string& name, float override = -1) {
        auto type = std::make_unique<BossEncounterType>();
        type->SetName(name);
        type->Name = name;
        type->Reward.MMR = 7;
        EnemySpawnParams two;
        two.Amount = 2;
        EnemySpawnParams three;
        three.Amount = 3;
        type->_enemiesToSpawn = {two, three};
        if (override >= 0) {
            type->UseEncounterTimeOverride = true;
            type->EncounterTimeOverride = override;
        }
        types_.push_back(std::move(type));
        return *types_.back();
    }
    // A table is a start MMR with its types; naming a type twice gives two entries. The default
    // chance range yields 0.5 after one raid without a trigger.
    BossEncounter& Encounter(const std::string& name, std::vector<std::pair<int, std::vector<BossEncounterType*>>> tables,
                             bool additive = false, std::vector<ChanceRangeByMMR> chance = {{0, 1, 3}}) {
        auto encounter = std::make_unique<BossEncounter>();
        encounter->SetName(name);
        encounter->Name = name;
        encounter->Additive = additive;
        encounter->_chance = std::move(chance);
        for (auto& [mmr, list] : tables) {
            BossTypesByMMR table{mmr, {}};
            for (BossEncounterType* t : list) table._possibleEncounters.push_back({t, 1});
            encounter->_possibleEncounterTypes.push_back(table);
        }
        encounters_.push_back(std::move(encounter));
        return *encounters_.back();
    }

    ResourceModel* mmr_ = nullptr;
    std::unique_ptr<Player> player_;
    BattleManager* manager_ = nullptr;
    // Declared before encounters_, so the types outlive the encounters that point at them.
    std::vector<std::unique_ptr<BossEncounterType>> types_;
    std::vector<std::unique_ptr<BossEncounter>> encounters_;
};

TEST_F(EncounterFixture, ChanceRangesStartAtTheirMmrAndTypeTablesAboveIt) {
    BossEncounterType& a = Type("A");
    BossEncounterType& b = Type("B");
    BossEncounter& e = Encounter("E", {{0, {&a}}, {300, {&b}}}, false, {{0, 1, 3}, {500, 5, 7}});
    EXPECT_FLOAT_EQ(e.GetChance(499, 1), 0.5f);
    EXPECT_FLOAT_EQ(e.GetChance(500, 1), 0.0f) << "the range from 500 applies at 500";
    // Nine raids would give 1 in the range from 0, so a 0 here shows that no range was taken.
    EXPECT_FLOAT_EQ(e.GetChance(-1, 9), 0.0f) << "no range below";
    const std::vector<std::string> none;
    EXPECT_EQ(&SpecialEncounterExt::GetEncounterType(e, 300, none), &a);
    EXPECT_EQ(&SpecialEncounterExt::GetEncounterType(e, 301, none), &b);
}

TEST_F(EncounterFixture, TheTypeMetLastTimeIsAvoidedUnlessItIsTheOnlyOne) {
    BossEncounterType& a = Type("A");
    BossEncounterType& b = Type("B");
    BossEncounter& two = Encounter("Two", {{0, {&a, &b}}});
    BossEncounter& one = Encounter("One", {{0, {&a}}});
    BossEncounter& same = Encounter("Same", {{0, {&a, &a}}});
    const std::vector<std::string> lastA{a.ToString()};
    // If A could still be drawn at even odds, twenty B in a row would come up about once in a
    // million runs.
    for (int i = 0; i < 20; ++i) EXPECT_EQ(&SpecialEncounterExt::GetEncounterType(two, 10, lastA), &b);
    EXPECT_EQ(&SpecialEncounterExt::GetEncounterType(one, 10, lastA), &a);
    EXPECT_EQ(&SpecialEncounterExt::GetEncounterType(same, 10, lastA), &a) << "all entries ignored: drawn among all";
    BossEncounter& empty = Encounter("Empty", {});
    EXPECT_THROW(SpecialEncounterExt::GetEncounterType(empty, 10, lastA), std::runtime_error);

    // A type table applies strictly above its MMR, so the starting amount of 0 would not reach the
    // table from 0.
    HoldMmr(10);
    manager_->SaveLastMetEncounter(two, a);
    EXPECT_EQ(&manager_->GetEncounterType(two), &b);
}

TEST_F(EncounterFixture, CountsSinceTheLastTriggerAreKeptOncePerRaidSoMinimumRangesCanTrigger) {
    BossEncounterType& a = Type("A");
    BossEncounter& always = Encounter("Always", {{0, {&a}}}, true, {{0, 1, 1}});  // 1 raid without it: chance 1 (g > max)
    manager_->_possibleEncounters = {&always};
    HoldMmr(10);
    EXPECT_TRUE(manager_->GetTriggeredSpecialEncounters().empty()) << "never counted: 0 raids since, below the minimum";
    // An empty list records a raid in which nothing triggered and adds one to the count.
    manager_->IncrementGamesSinceSpecialEncounter({});
    EXPECT_EQ(manager_->GetTriggeredSpecialEncounters().size(), 0u) << "1 raid: at the minimum of a zero-wide range";
    // The count is now 2, past the maximum of 1, so the chance is 1 and the draw cannot miss.
    manager_->IncrementGamesSinceSpecialEncounter({});
    auto triggered = manager_->GetTriggeredSpecialEncounters();
    ASSERT_EQ(triggered.size(), 1u);
    manager_->IncrementGamesSinceSpecialEncounter(triggered);
    EXPECT_EQ(manager_->GamesSinceSpecialEncounter().Value().at(always.ToString()), 0);
}

TEST_F(EncounterFixture, TwoExclusiveEncountersAtHalfChanceTriggerOneThreeTimesInFour) {
    BossEncounterType& a = Type("A");
    BossEncounter& x = Encounter("X", {{0, {&a}}});
    BossEncounter& y = Encounter("Y", {{0, {&a}}});
    manager_->_possibleEncounters = {&x, &y};
    std::map<std::string, int> games{{x.ToString(), 1}, {y.ToString(), 1}};
    // The loop does not call IncrementGamesSinceSpecialEncounter, so both chances stay at 0.5 and
    // at least one triggers with 1 - 0.5 * 0.5 = 0.75.
    manager_->GamesSinceSpecialEncounter().SetValue(games);
    HoldMmr(10);
    int any = 0;
    int xs = 0;
    const int runs = 4000;
    for (int i = 0; i < runs; ++i) {
        auto t = manager_->GetTriggeredSpecialEncounters();
        ASSERT_LE(t.size(), 1u);
        if (t.empty()) continue;
        ++any;
        if (t.front() == &x) ++xs;
    }
    EXPECT_NEAR(static_cast<double>(any) / runs, 0.75, 0.04);
    // Trying X first each time would give it 0.5 of 0.75, about 0.67 of the triggers, which is
    // outside the tolerance.
    EXPECT_NEAR(static_cast<double>(xs) / any, 0.5, 0.05);
}

TEST_F(EncounterFixture, BossEncountersFireOnceAtTheirTimeAndTwoOfOneTypeCountApart) {
    BossEncounterType& plain = Type("Plain");
    BossEncounterType& early = Type("Early", 0.2f);
    BossEncounter& first = Encounter("First", {{0, {&plain}}});
    BossEncounter& second = Encounter("Second", {{0, {&plain}}});
    BossEncounter& third = Encounter("Third", {{0, {&early}}});
    std::vector<std::string> fired;
    SpecialEncounterHandler handler(0.5f, {{&first, &plain}, {&second, &plain}, {&third, &early}},
                                    [&](BossEncounter& e, BossEncounterType&) { fired.push_back(e.Name); });
    manager_->SetBattleTime(90);
    manager_->StartBattleClock();
    // In a 90 s battle the override 0.2 means 18 s and the handler's own 0.5 means 45 s. The clock
    // is stepped to 17.9, then 18.1, then 45.1.
    StepSeconds(17.9);
    handler.Handle();
    EXPECT_TRUE(fired.empty());
    StepSeconds(0.2);
    handler.Handle();
    EXPECT_EQ(fired, std::vector<std::string>{"Third"});
    StepSeconds(27);
    handler.Handle();
    // A second call at the same time must add nothing, since fired pairs are no longer pending.
    handler.Handle();
    EXPECT_EQ(fired, (std::vector<std::string>{"Third", "First", "Second"}));
    EXPECT_EQ(handler.PendingBossEncounters(), 0u);

    // Kills count per encounter: five for First clear it, Second is not cleared by them.
    EXPECT_FALSE(manager_->HasKilledAllForEncounter(first, plain));
    BossEncounterResult partial(&first, &plain, 4, plain.TotalEnemies(), true);
    EXPECT_FALSE(partial.Reward.has_value());
    BossEncounterResult cleared(&first, &plain, 5, 5, false);
    EXPECT_TRUE(cleared.Victory());
    ASSERT_TRUE(cleared.Reward.has_value());
    EXPECT_EQ(cleared.Reward->MMR, 7);
}

}  // namespace
}  // namespace quillon::testing

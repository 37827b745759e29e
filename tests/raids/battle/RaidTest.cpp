/*
 * Runs whole raids on shipped content, from the attack call through loading, zoom-in and fight to
 * the end screen, and checks rewards, streaks, drops, encounters, level-ups and clean-up. Most
 * tests start a bot raid, keep its task, step to the fight and then step on while healing the
 * hero, or kill the hero to force a loss. The raid clock already runs during the 4 s zoom-in, so
 * 16 s of a 20 s raid remain when the fight loop begins. Stored preferences, statistics and
 * upgrade picks outlive a raid, so the fixtures reset them.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "base/characters/CharacterInstance.h"
#include "base/characters/CharacterModel.h"
#include "base/abilities/AbilityModel.h"
#include "base/characters/EnemyDropHandler.h"
#include "base/slots/DungeonBlockInstance.h"
#include "base/slots/DungeonBlockModel.h"
#include "base/stats/PlayerStats.h"
#include "combat/actions/PlayerActionMB.h"
#include "combat/allies/SpawnEffect.h"
#include "combat/movement/IsometricCharacterController.h"
#include "combat/actions/PlayerActions.h"
#include "combat/damage/Damagable.h"
#include "combat/drops/EnemyDrop.h"
#include "combat/enemies/Enemy.h"
#include "core/GameTypes.h"
#include "core/analytics/Analytics.h"
#include "core/model/GameState.h"
#include "core/model/Player.h"
#include "platform/content/Resources.h"
#include "platform/content/SceneLoader.h"
#include "platform/content/Template.h"
#include "platform/input/InputInjector.h"
#include "platform/math/AnimationCurve.h"
#include "platform/object/GameObject.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/timeline/PlayableDirector.h"
#include "platform/ui/controls/Button.h"
#include "raids/battle/BattleManager.h"
#include "raids/encounters/BossEncounter.h"
#include "raids/encounters/SpecialEncounterHandler.h"
#include "raids/levelup/UpgradeCard.h"
#include "raids/levelup/UpgradeCardPicker.h"
#include "core/upgrades/Upgrade.h"
#include "core/upgrades/UpgradeExt.h"
#include "raids/opponents/BotGeneration.h"
#include "raids/RaidsTestSupport.h"
#include "support/EngineFixture.h"
#include "ui/raid/AbilityIndicator.h"
#include "ui/raid/CounterUI.h"
#include "ui/raid/EndRaidUIView.h"
#include "ui/raid/RaidUIView.h"
#include "ui/raid/SpecialEncounterView.h"
#include "ui/raid/UnlockedAbilitiesIndicators.h"

namespace quillon::testing {
namespace {

using platform::AnimationCurve;
using platform::GameObject;
using platform::Resources;

// On the raid HUD: what the raid had done by the time the HUD goes (the collect-coins notice shown
// or not, the countdown, the hero's haste, the coins still lying there).
struct CoinNoticeSeen {
    bool Shown = false;
    // Negative starting values mean that nothing was read, for example because the HUD had no
    // counter.
    double TimeLeft = -1;
    float Haste = -1;
    std::size_t Coins = 0;
};

// Sits on the HUD's own object, so OnDisable runs just as the HUD goes. That is the last moment to
// read the notice, the countdown and the coins, since the HUD and drops are gone by the time the
// test sees the finished task.
class CoinNoticeProbe : public platform::Behaviour {
    QUILLON_COMPONENT(CoinNoticeProbe)

public:
    // Static because the component goes with the HUD while the test reads the result afterwards.
    // It must be reset before each use.
    static inline CoinNoticeSeen seen;
    void OnDisable() override {
        auto* hud = GetGameObject()->GetComponent<RaidUIView>();
        seen.Shown = hud && hud->collectCoins && hud->collectCoins->ActiveSelf();
        seen.TimeLeft = hud && hud->Counter ? hud->Counter->TimeLeft() : -1;
        auto* controller = platform::FindObjectOfType<IsometricCharacterController>(true);
        seen.Haste = controller ? controller->_hasteBonus : -1;
        seen.Coins = platform::FindObjectsOfType<EnemyDrop>(true).size();
    }
};

// A raid on the shipped Outpost block with the shipped hero, barracks and screens, against an
// opponent of one barracks. The raid lasts 20 s on the raid clock.
class RaidTest : public EngineFixture {
protected:
    void SetUp() override {
        // Types and the scene are registered before anything is loaded from content. Preferences
        // are cleared as well, because the outcome streak is stored there and an old one would
        // change the expected 1 or -1.
        RegisterGameTypes();
        platform::SceneLoader::RegisterScene("Raids/Outpost");
        platform::PlayerPrefs::DeleteAll();
        PlayerStats::Clear();
        Analytics::ResetState();
        mmr_ = Resources::Load<ResourceModel>("Resources/Mmr");
        gold_ = Resources::Load<ResourceModel>("Resources/Gold");
        energy_ = Resources::Load<ResourceModel>("Resources/Energy");
        ASSERT_NE(mmr_, nullptr);
        ownBlock_ = Resources::Load<DungeonBlockModel>("Blocks/PlayerBase");
        // Gold and energy start at 0, so whatever a test finds there later was paid or refunded by
        // the raid. The 50 MMR leave room to see a gain or a loss.
        std::vector<ResourceAmountTuple> resources{{mmr_, 50}, {gold_, 0}, {energy_, 0}};
        player_ = Player::Create(nullptr, resources, ownBlock_);
        Player* p = player_.get();
        GameState::SetPlayerProvider([p] { return p; });

        manager_ = MakeTestBattleManager(mmr_, 1, 20);
        bots_ = manager_->BotGenerator.Get();
        avatar_ = CharacterInstance::Create(Resources::Load<CharacterModel>("Characters/Knight"), CharacterType::Player);
        ASSERT_NE(avatar_, nullptr);
    }
    // The provider holds a bare pointer to player_, so it goes before the player does.
    void TearDown() override { GameState::SetPlayerProvider(nullptr); }

    Raid* raid() { return manager_->CurrentRaid(); }
    // Steps frames until the fight loop runs (at most 30 s).
    void StepToFight() {
        for (int i = 0; i < 1800 && !(raid() && raid()->InFight()); ++i) StepFrames(1);
        // A failed ASSERT leaves this helper but not the test that called it, so the calling test
        // still carries on.
        ASSERT_TRUE(raid() && raid()->InFight()) << "the raid never reached its fight";
    }
    // Keeps the hero alive while the raid runs on.
    void StepHealing(double seconds) {
        // Heals to full before every frame, so damage cannot add up over time. The raid must
        // exist, but the hero may be gone: the null check lets a test step on past the end of the
        // fight.
        for (double t = 0; t < seconds; t += 1.0 / 60) {
            if (Damagable* hero = raid()->HeroHealth()) hero->FullHealth();
            StepFrames(1);
        }
    }
    // The call does its first part at once, so a raid is already running when it returns. The task
    // finishes at the end screen, not when the fight begins.
    platform::Task<> StartBotRaid() {
        return manager_->Attack(Difficulty::Medium, avatar_, Resources::Load<DungeonBlockModel>("Blocks/Outpost"), std::nullopt);
    }
    int Mmr() const { return static_cast<int>(player_->Economy().Amount(mmr_)); }

    ResourceModel* mmr_ = nullptr;
    ResourceModel* gold_ = nullptr;
    ResourceModel* energy_ = nullptr;
    DungeonBlockModel* ownBlock_ = nullptr;
    std::unique_ptr<Player> player_;
    BotGeneration* bots_ = nullptr;
    BattleManager* manager_ = nullptr;
    std::shared_ptr<CharacterInstance> avatar_;
};

TEST_F(RaidTest, ABotRaidLoadsTheBlockPlacesTheHeroAndSpawnsFromTheOpponentsBarracks) {
    auto task = StartBotRaid();
    EXPECT_TRUE(manager_->IsRaidRunning());
    EXPECT_FLOAT_EQ(manager_->BattleTime(), 20.0f) << "the length is set in the first step";
    StepToFight();
    ASSERT_NE(raid()->GetBot(), nullptr);
    EXPECT_EQ(raid()->GetBot()->Barracks.size(), 1u);
    EXPECT_EQ(raid()->Schedules().size(), 1u);
    ASSERT_NE(raid()->Hero(), nullptr);
    ASSERT_NE(raid()->Hud(), nullptr);
    // The Outpost's spawn points are at z -14.
    EXPECT_FLOAT_EQ(raid()->Hero()->GetTransform()->Position().z, -14.0f);
    StepHealing(3);
    EXPECT_GE(manager_->RuntimeEnemies().size(), 1u) << "the barracks' first time is 1 s into the fight";
    EXPECT_FALSE(task.IsCompleted());
}

TEST_F(RaidTest, SurvivingToTheEndIsAVictoryWithThreeStarsItsMmrAndAWinStreak) {
    const int before = Mmr();
    auto task = StartBotRaid();
    StepToFight();
    // The 4 s of zoom-in plus these 17 s make 21 s on the clock, just past the raid's 20 s.
    StepHealing(17);
    ASSERT_TRUE(task.IsCompleted()) << "the task completes at the end screen";
    EXPECT_FALSE(manager_->IsRaidRunning());
    EXPECT_TRUE(raid()->Victory());
    EXPECT_EQ(raid()->Stars(), 3);
    // Three stars take the last entry of the manager's star table, which is 20.
    EXPECT_EQ(Mmr(), before + 20);
    EXPECT_EQ(BattleManager::OutcomeStreak(), 1);
    EXPECT_NE(raid()->EndScreen(), nullptr);
    EXPECT_TRUE(manager_->RuntimeEnemies().empty()) << "the enemies left are removed";
    StepFrames(2);
    EXPECT_EQ(raid()->Hero(), nullptr) << "the hero's view goes with the fight";
    EXPECT_EQ(raid()->Hud(), nullptr);
}

TEST_F(RaidTest, DyingEndsTheFightAtOnceWithTheStarsReachedAndALossStreak) {
    auto task = StartBotRaid();
    StepToFight();
    StepHealing(5);
    // 4 s of zoom-in plus 5 s: 9 of 20 s, past the first star (0.3).
    raid()->HeroHealth()->ReduceHP(100000);
    StepFrames(2);
    ASSERT_TRUE(task.IsCompleted());
    EXPECT_FALSE(raid()->Victory());
    EXPECT_EQ(raid()->Stars(), 1);
    // Defeat does not by itself cost MMR: the change follows the stars, and one star gives 4. The
    // streak below still counts the raid as a loss.
    EXPECT_EQ(raid()->MmrChange(), 4);
    EXPECT_EQ(BattleManager::OutcomeStreak(), -1);
    bool sent = false;
    for (const auto& event : Analytics::LoggedEvents()) sent = sent || event.Name == "Battle_Lose_1";
    EXPECT_TRUE(sent);
}

TEST_F(RaidTest, FleeingDuringTheZoomInEndsTheRaidOnTheFirstLoopFrame) {
    auto task = StartBotRaid();
    // Waits for the hero instead of the fight, because the hero is placed before the zoom-in ends
    // and the flight has to be asked for in that gap.
    for (int i = 0; i < 1800 && !(raid() && raid()->Hero()); ++i) StepFrames(1);
    ASSERT_NE(raid()->Hero(), nullptr);
    // The request is only acted on by the fight loop. After 3.9 s the zoom-in still runs and the
    // task is open; by 4.1 s the first loop frame has ended the raid.
    raid()->SetFlee();
    // 4 s of zoom-in, then the first loop frame ends the raid.
    StepSeconds(3.9);
    EXPECT_FALSE(task.IsCompleted());
    StepSeconds(0.2);
    ASSERT_TRUE(task.IsCompleted());
    EXPECT_FALSE(raid()->Victory());
    EXPECT_TRUE(manager_->RuntimeEnemies().empty());
    // Enemies removed by the clean-up must not be counted as kills.
    EXPECT_EQ(PlayerStats::General("Kill_Skeleton"), 0);
}

TEST_F(RaidTest, TheEndScreenPaysItsRewardsOnceHoweverOftenItsButtonsArePressed) {
    auto task = StartBotRaid();
    StepToFight();
    // Gold picked up in the fight is kept apart from the share of the opponent's gold, so it
    // appears as the second reward and is not reduced when there are no kills.
    manager_->UpdateExtraGold(30);
    StepHealing(17);
    ASSERT_TRUE(task.IsCompleted());
    EndRaidUIView* screen = raid()->EndScreen();
    ASSERT_NE(screen, nullptr);
    ASSERT_EQ(raid()->Rewards().size(), 2u);
    EXPECT_FLOAT_EQ(raid()->Rewards()[0].Amount, 0) << "no kill, no share of the opponent's gold";
    EXPECT_FLOAT_EQ(raid()->Rewards()[1].Amount, 30) << "the pickups' gold is paid in full";
    // Three presses arrive before a frame passes. The first one decides: gold ends at 30 rather
    // than 60, and the later press on the other button starts no new raid.
    screen->Button->OnClick.Invoke();
    screen->Button->OnClick.Invoke();
    screen->powerUpButtons[0]->OnClick.Invoke();
    EXPECT_FALSE(screen->Button->Interactable());
    StepSeconds(3);
    EXPECT_FLOAT_EQ(player_->Economy().Amount(gold_), 30);
    EXPECT_FALSE(manager_->IsRaidRunning()) << "the continue button did not start a raid after the back button";
}

TEST_F(RaidTest, ASecondRaidIsRefusedWhileOneRuns) {
    auto first = StartBotRaid();
    Raid* running = raid();
    auto second = StartBotRaid();
    // The refused call returns a finished task at once and leaves the running raid object in
    // place, so callers cannot take a completed task as proof that their raid was fought.
    EXPECT_TRUE(second.IsCompleted());
    EXPECT_EQ(raid(), running);
    EXPECT_TRUE(Logs().Contains("A raid was asked for while one is running"));
    EXPECT_FALSE(first.IsCompleted());
}

TEST_F(RaidTest, AFailedSetUpGivesTheBaseBackAndRefundsThePaidCost) {
    // Without a scale for the chosen difficulty the opponent cannot be made, which breaks the
    // set-up after the raid has been marked as running.
    bots_->DifficultyScales.clear();
    // The cost is only recorded here, never taken from the player, so energy going from 0 to 5 is
    // entirely the refund.
    manager_->SetPaidRaidCost({energy_, 5});
    auto task = StartBotRaid();
    // Stops after 600 frames, so a set-up that hangs fails the next check instead of looping
    // forever.
    for (int i = 0; i < 600 && !task.IsCompleted(); ++i) StepFrames(1);
    ASSERT_TRUE(task.IsCompleted());
    EXPECT_TRUE(task.IsFaulted());
    EXPECT_FALSE(manager_->IsRaidRunning());
    EXPECT_FLOAT_EQ(player_->Economy().Amount(energy_), 5) << "the paid cost is given back";
    EXPECT_TRUE(Logs().Contains("The raid could not be set up"));
    StepFrames(3);
    EXPECT_EQ(platform::FindObjectOfType<platform::PlayableDirector>(true), nullptr) << "the transition is gone";
    // A later raid starts again.
    bots_->DifficultyScales.push_back({Difficulty::Medium, 0.0f});
    StartBotRaid();
    EXPECT_TRUE(manager_->IsRaidRunning());
}

TEST_F(RaidTest, CollectedDropsCountInTheFightAndDropsDestroyedAfterItReportToNobody) {
    auto task = StartBotRaid();
    StepToFight();
    GameObject* hero = raid()->Hero();
    ASSERT_NE(hero->GetComponentInChildren<EnemyDropHandler>(true), nullptr);
    // Builds a drop with a chosen type and amount, so the expected totals are exact: 12 gold and 4
    // XP.
    auto drop = [&](DropType type, int amount) {
        GameObject* go = GameObject::Create("Drop");
        auto* d = go->AddComponent<EnemyDrop>();
        d->Type = type;
        d->_amount = amount;
        return d;
    };
    drop(DropType::GoldCoin, 12)->LerpToPosition(hero);
    drop(DropType::XpOrb, 4)->LerpToPosition(hero);
    StepFrames(2);
    EXPECT_EQ(raid()->GoldCollected(), 12);
    EXPECT_EQ(raid()->XpCollected(), 4);
    // A drop still flying when the hero dies is destroyed with the fight and counts nothing.
    drop(DropType::XpOrb, 50)->LerpToPosition(hero);
    raid()->HeroHealth()->ReduceHP(100000);
    StepFrames(3);
    ASSERT_TRUE(task.IsCompleted());
    // Still 4 and not 54: the destroyed orb has not reported its 50 XP.
    EXPECT_EQ(raid()->XpCollected(), 4);
}

TEST_F(RaidTest, ABossEncounterFiresAtHalfTimeNextToTheHeroAndIsClearedOnceWithItsMmr) {
    auto* ambush = Resources::Load<BossEncounter>("Encounters/Ambush");
    ASSERT_NE(ambush, nullptr);
    // With a single possible encounter there is nothing to choose between, and the stored count
    // set below makes sure it triggers.
    manager_->_possibleEncounters = {ambush};
    manager_->_specialEncounterPopup = Resources::Load<platform::Template>("Views/Raid/EncounterPopup");
    manager_->_specialEncounterClearedPopup = Resources::Load<platform::Template>("Views/Raid/EncounterCleared");
    // Five raids without it: above the range's maximum, so it triggers.
    manager_->GamesSinceSpecialEncounter().SetValue({{ambush->ToString(), 5}});
    auto task = StartBotRaid();
    // Read before any frame is stepped, so the encounter must be chosen in the part of the set-up
    // that runs within the call itself. Its count is back to 0 by then.
    ASSERT_EQ(raid()->Encounters().size(), 1u);
    EXPECT_EQ(manager_->GamesSinceSpecialEncounter().Value().at(ambush->ToString()), 0) << "counted once, at the set-up";
    auto* type = dynamic_cast<BossEncounterType*>(raid()->Encounters().front().second);
    ASSERT_NE(type, nullptr);
    StepToFight();
    const std::size_t before = manager_->RuntimeEnemies().size();
    // 4 s of zoom-in have passed on the raid clock; the encounter fires at 10 s (half of 20).
    StepHealing(5.5);
    EXPECT_EQ(raid()->EncounterHandler()->PendingBossEncounters(), 1u);
    StepHealing(1);
    // The clock went from about 9.5 s, with the encounter still waiting, to about 10.5 s, past its
    // start at 10 s.
    EXPECT_EQ(raid()->EncounterHandler()->PendingBossEncounters(), 0u);
    EXPECT_EQ(manager_->LastEncounterTypeByEncounter().Value().at(ambush->ToString()), type->ToString());
    // At least, not exactly, because the barracks may add enemies of its own in the meantime. The
    // unsigned difference relies on the list not shrinking, and no enemy has been killed yet.
    ASSERT_GE(manager_->RuntimeEnemies().size() - before, static_cast<std::size_t>(type->TotalEnemies()));
    const int mmr = Mmr();
    // Kill the encounter's enemies (the last ones added).
    const auto& all = manager_->RuntimeEnemies();
    int killed = 0;
    // Walks from the newest entry back. The index is tested before it is lowered, so with 5
    // entries it visits 4 down to 0 and never goes below zero, which an unsigned index could not
    // show. Entries whose enemy is gone are skipped without being counted.
    for (std::size_t i = all.size(); i-- > 0 && killed < type->TotalEnemies();) {
        Enemy* e = all[i].Get();
        if (!e) continue;
        e->GetGameObject()->GetComponentInChildren<Damagable>()->Hit(100000);
        ++killed;
    }
    StepHealing(0.1);
    EXPECT_TRUE(manager_->HasKilledAllForEncounter(*ambush, *type));
    EXPECT_EQ(Mmr(), mmr + type->Reward.MMR) << "the reward MMR once";
    EXPECT_NE(platform::FindObjectOfType<SpecialEncounterView>(), nullptr) << "the cleared card";
    // Passes the end of the raid. The victory's 20 MMR come on top of the encounter's reward,
    // which must not be paid a second time.
    StepHealing(12);
    ASSERT_TRUE(task.IsCompleted());
    EXPECT_EQ(Mmr(), mmr + type->Reward.MMR + 20);
}


TEST_F(RaidTest, AVictoryWithCoinsLeftShowsTheCollectNoticeAndHastesTheHeroThenCleansUpAtOnce) {
    struct Case {
        bool Die;
        bool Shown;
    };
    // Both raids run on the same manager, one after the other, so the second also shows that the
    // first left no coins or HUD behind.
    for (const Case c : {Case{false, true}, Case{true, false}}) {
        auto task = StartBotRaid();
        StepToFight();
        raid()->Hud()->GetGameObject()->AddComponent<CoinNoticeProbe>();
        CoinNoticeProbe::seen = {};
        GameObject* coin = GameObject::Create("Coin");
        // Far from the hero, who starts at z -14, so the coin is not picked up and still lies
        // there at the end.
        coin->GetTransform()->SetPosition({40, 0, 40});
        coin->AddComponent<EnemyDrop>()->Type = DropType::GoldCoin;
        if (c.Die) {
            StepHealing(2);
            raid()->HeroHealth()->ReduceHP(100000);
            StepFrames(1);
        } else {
            StepHealing(16);
            // The 4 s of zoom-in and 16 s of fight bring the clock to about 20 s. From there it
            // goes one frame at a time and stops on the frame that completes the task, so the
            // checks below see the state of that very frame.
            for (int i = 0; i < 120 && !task.IsCompleted(); ++i) StepHealing(1.0 / 60);
        }
        ASSERT_TRUE(task.IsCompleted()) << c.Die;
        const CoinNoticeSeen seen = CoinNoticeProbe::seen;
        EXPECT_EQ(seen.Shown, c.Shown) << c.Die;
        EXPECT_EQ(seen.Coins, 1u) << "the coin lay there until the clean-up";
        if (c.Shown) {
            EXPECT_LE(seen.TimeLeft, 0.0) << "the countdown shows 0";
            EXPECT_FLOAT_EQ(seen.Haste, IsometricCharacterController::HASTE_BONUS);
        } else {
            EXPECT_LE(seen.Haste, 0.0f) << "a loss hastes nobody (the dead hero may be gone already)";
        }
        EXPECT_EQ(raid()->Hud(), nullptr) << "no wait for the coins: the clean-up follows in the same frame";
        EXPECT_TRUE(platform::FindObjectsOfType<EnemyDrop>(true).empty());
        StepFrames(2);
    }
}

TEST_F(RaidTest, EachBarracksSpawnIsMarkedWithItsEnemysIconForAWhile) {
    manager_->SpawnEffectPrefab = Resources::Load<platform::Template>("Effects/SpawnEffect");
    ASSERT_NE(manager_->SpawnEffectPrefab, nullptr);
    auto task = StartBotRaid();
    StepToFight();
    std::vector<SpawnEffect*> markers;
    // Steps single frames, for at most 10 s, and stops as soon as a marker appears. The first
    // enemy in the list is then the one the marker belongs to.
    for (int i = 0; i < 600 && markers.empty(); ++i) {
        StepHealing(1.0 / 60);
        markers = platform::FindObjectsOfType<SpawnEffect>();
    }
    ASSERT_FALSE(markers.empty());
    ASSERT_FALSE(manager_->RuntimeEnemies().empty());
    const Enemy* spawned = manager_->RuntimeEnemies().front().Get();
    ASSERT_NE(spawned, nullptr);
    ASSERT_NE(spawned->Icon, nullptr) << "the shipped enemies have icons";
    ASSERT_NE(markers.front()->Icon.Get(), nullptr);
    EXPECT_EQ(markers.front()->Icon->GetSprite(), spawned->Icon);
    EXPECT_EQ(markers.front()->Icon->SpriteName, spawned->Icon->Name());
    // A Ref reads as null once its object is destroyed, so it can be asked after the marker's
    // lifetime, when a plain pointer would dangle.
    platform::Ref<SpawnEffect> first = markers.front();
    StepHealing(SpawnEffect::LIFETIME + 0.1);
    EXPECT_EQ(first.Get(), nullptr) << "the marker removes itself";
}

// Level-ups: thresholds 10, 25, 45 with the shipped picker (three cards) and temporary upgrades.
class RaidLevelUpTest : public RaidTest {
protected:
    void SetUp() override {
        RaidTest::SetUp();
        // The first level needs 10 XP, the next 15 more and the one after a third more than that,
        // 20, which gives 10, 25 and 45 in total.
        manager_->_levelUpSteps = NumericSteps{10, 15, 1.0f / 3};
        manager_->UpgradeCardPicker = Resources::Load<platform::Template>("Views/Raid/UpgradeCardPicker");
        task_ = StartBotRaid();
        StepToFight();
    }
    void TearDown() override {
        // Upgrades are loaded assets shared between tests. Picks and cleared Available flags would
        // otherwise carry over and change which cards the next test is offered.
        for (Upgrade* upgrade : Resources::LoadAll<Upgrade>("Upgrades/PlayerTemp")) {
            upgrade->Reset();
            upgrade->Available = true;
        }
        RaidTest::TearDown();
    }
    UpgradeCardPicker* picker() { return manager_->UpgradeCardPickerInstance(); }
    // Picks card `index` and lets its tweens (unscaled time) finish.
    void Pick(int index) {
        picker()->Select(index);
        StepSeconds(1);
    }
    platform::Task<> task_;
};

TEST_F(RaidLevelUpTest, OneOrbPastTwoThresholdsOpensTheCardsOncePerThresholdOneAfterTheOther) {
    EXPECT_EQ(raid()->NextLevelXp(), 10);
    // 30 XP pass both 10 and 25, but only the first choice opens. Progress is counted from the
    // level being chosen: 30 - 10 = 20, out of the 15 that lead to the next.
    raid()->DropCollected(1, 30);
    ASSERT_NE(picker(), nullptr);
    EXPECT_TRUE(picker()->IsShowing()) << "the level at 10";
    EXPECT_EQ(raid()->CurrentXp(), 20);
    EXPECT_EQ(raid()->NextLevelXp(), 15) << "25 - 10";
    raid()->DropCollected(1, 20);  // 50 XP: past 45 too, but the open choice is not opened again
    EXPECT_EQ(raid()->CurrentXp(), 40);
    Pick(0);
    EXPECT_TRUE(picker()->IsShowing()) << "completing the first choice opens the level at 25";
    // The second choice moves the base to 25, so 50 - 25 = 25 remain. That covers the 20 up to
    // level 45, which is why a third choice follows.
    EXPECT_EQ(raid()->CurrentXp(), 25);
    Pick(1);
    EXPECT_TRUE(picker()->IsShowing()) << "then the level at 45";
    Pick(2);
    EXPECT_FALSE(picker()->IsShowing()) << "nothing more until the next threshold";
    int picks = 0;
    for (Upgrade* upgrade : Resources::LoadAll<Upgrade>("Upgrades/PlayerTemp")) picks += upgrade->Amount();
    EXPECT_EQ(picks, 3) << "one pick per card chosen";
}

TEST_F(RaidLevelUpTest, ACardIsChosenOnceAndANumberWithoutACardDoesNothing) {
    raid()->DropCollected(1, 10);
    ASSERT_TRUE(picker()->IsShowing());
    int chosen = 0;
    for (const auto& card : picker()->Cards()) card->OnSelected.AddListener([&chosen] { ++chosen; });
    // Cards are counted from 0, so with three cards index 3 has none; the choice stays open
    // instead of closing without a pick.
    picker()->Select(3);  // key 4 with three cards
    EXPECT_TRUE(picker()->IsShowing());
    // Three selections arrive in the same frame, two for one card and one for another, and the
    // first of them settles the choice.
    picker()->Select(1);
    picker()->Select(1);
    picker()->Select(0);
    StepSeconds(1);
    EXPECT_EQ(chosen, 1);
    EXPECT_FALSE(picker()->IsShowing());
}

TEST_F(RaidLevelUpTest, UnlockCardsStopAtTheMaximumAndNoOptionPassesTheLevel) {
    // With no extra abilities allowed, cards that unlock one must not be offered, which the
    // headers below check.
    manager_->_maxExtraAbilities = 0;
    for (int level = 0; level < 3; ++level) {
        raid()->DropCollected(1, 100);
        // 100 XP can pass several thresholds, and each pick may open another choice. The guard
        // ends the loop after 20 picks if the cards never stop coming.
        for (int guard = 0; guard < 20 && picker() && picker()->IsShowing(); ++guard) {
            for (const auto& card : picker()->Cards()) {
                const std::string header = card->Header->Text();
                EXPECT_NE(header, "Fire Bomb");
                EXPECT_NE(header, "Magic Bolt");
            }
            Pick(0);
        }
    }
    // No temporary upgrade can be taken any more: a level passes without a choice and the raid goes on.
    for (Upgrade* upgrade : Resources::LoadAll<Upgrade>("Upgrades/PlayerTemp")) upgrade->Available = false;
    const int next = raid()->NextLevelXp() + raid()->CurrentXp();
    // Far more than the next threshold needs, so a level is certainly reached, and with no upgrade
    // available it must pass without opening an empty picker.
    raid()->DropCollected(1, next + 1000);
    EXPECT_FALSE(picker()->IsShowing());
    EXPECT_TRUE(raid()->InFight());
}

TEST_F(RaidLevelUpTest, AChoiceOpenWhenTheFightEndsClosesUnpickedAndLeavesNothingForTheNextRaid) {
    raid()->DropCollected(1, 10);
    ASSERT_TRUE(picker()->IsShowing());
    raid()->HeroHealth()->ReduceHP(100000);
    StepFrames(2);
    ASSERT_TRUE(task_.IsCompleted());
    EXPECT_FALSE(picker()->IsShowing());
    // Closing the cards at the end of the fight must not count as choosing one, so no upgrade may
    // have gained a pick.
    for (Upgrade* upgrade : Resources::LoadAll<Upgrade>("Upgrades/PlayerTemp")) EXPECT_EQ(upgrade->Amount(), 0) << upgrade->Name;
}


TEST_F(RaidLevelUpTest, AnUnlockCardMakesItsAbilityCastableOnItsKeyForThisRaidOnly) {
    auto* unlock = Resources::Load<Upgrade>("Upgrades/PlayerTemp/UnlockFireBomb");
    auto* bomb = Resources::Load<AbilityModel>("Abilities/FireBomb");
    ASSERT_NE(unlock, nullptr);
    ASSERT_NE(bomb, nullptr);
    // Looks the action up anew on every call, because the second raid has a new hero and a pointer
    // kept from the first would be stale.
    auto element = [&]() -> PlayerActionMB* {
        auto* actions = raid()->Hero()->GetComponentInChildren<PlayerActions>(true);
        return actions ? actions->GetAction(bomb->Action) : nullptr;
    };
    // T is Fire Bomb's key; each press is held for one frame.
    auto press = [&] {
        // The step after the release lets the game see the key up, so the next call counts as a
        // new press.
        platform::InputInjector::KeyDown(platform::Key::T);
        StepHealing(1.0 / 60);
        platform::InputInjector::KeyUp(platform::Key::T);
        StepHealing(1.0 / 60);
    };
    ASSERT_NE(element(), nullptr) << "every hero carries the ability, locked";
    EXPECT_FALSE(element()->Available);
    press();
    EXPECT_EQ(PlayerStats::General("Cast_FireBomb"), 0) << "locked: the key casts nothing";

    // Hands the upgrade straight to the raid instead of going through the picker, so the test does
    // not depend on which cards are offered.
    raid()->Picked(*unlock);
    EXPECT_TRUE(element()->Available);
    EXPECT_EQ(raid()->UnlockedAbilities(), 1);
    UnlockedAbilitiesIndicators* indicators = raid()->Hud()->Indicators();
    ASSERT_NE(indicators, nullptr);
    ASSERT_FALSE(indicators->Indicators().empty());
    AbilityIndicator* slot = indicators->Indicators()[0].Get();  // the first locked slot (no initial abilities here)
    ASSERT_NE(slot, nullptr);
    EXPECT_EQ(slot->Ability(), bomb);
    EXPECT_EQ(slot->Action(), element()) << "the indicator follows the hero's element for the ability";
    press();
    EXPECT_EQ(PlayerStats::General("Cast_FireBomb"), 1) << "unlocked: the key casts it";

    StepHealing(17);
    ASSERT_TRUE(task_.IsCompleted());
    EXPECT_EQ(unlock->Amount(), 0) << "the card's pick ends with the raid";
    StepFrames(2);
    auto next = StartBotRaid();
    StepToFight();
    ASSERT_NE(element(), nullptr);
    EXPECT_FALSE(element()->Available) << "the next raid's hero starts with it locked again";
    EXPECT_EQ(raid()->UnlockedAbilities(), 0);
    press();
    // The cast count runs on across raids, so staying at 1 means that the press in the second raid
    // cast nothing.
    EXPECT_EQ(PlayerStats::General("Cast_FireBomb"), 1);
}

}  // namespace
}  // namespace quillon::testing

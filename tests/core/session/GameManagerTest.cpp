/*
 * Runs GameManager through whole sessions of starting, saving, quitting and starting again, on a
 * memory store and a clock moved by hand. Start-up reads the SavingItems record as JSON from one
 * key and rebuilds the player from it; pauses and quits write the record only once that has
 * finished. Many tests alter the stored record between two sessions to see how odd values are
 * restored. The last group calls the manager's base actions: the price of finishing now, upgrade
 * draws, placement and raids.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>

#include "base/buildings/MinerOccupierInstance.h"
#include "base/buildings/SlotOccupierInstance.h"
#include "base/buildings/SlotOccupierModel.h"
#include "base/characters/CharacterInstance.h"
#include "base/characters/CharacterModel.h"
#include "base/slots/DungeonBlockInstance.h"
#include "base/slots/Slot.h"
#include "core/CoreTestSupport.h"
#include "core/analytics/Analytics.h"
#include "core/session/GameManager.h"
#include "core/upgrades/Upgrade.h"
#include "platform/content/Resources.h"
#include "platform/object/GameObject.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/time/Clock.h"
#include "support/EngineFixture.h"

using namespace quillon;
using namespace quillon::platform;
using quillon::testing::EngineFixture;
using quillon::testing::ScopedContentRoot;

namespace {

// A store whose flush fails, as a full disk would.
class FailingFlushStore final : public TablePreferencesStore {
public:
    // Only the flush fails. SetString still reaches the table, which lets a test put a record into
    // this store.
    void Save() override { throw std::runtime_error("disk full"); }
};

class GameManagerTest : public EngineFixture {
protected:
    // The analytics counts are static, so they are cleared before and after a test to keep one
    // test's events out of the next.
    GameManagerTest() { Analytics::ResetState(); }
    ~GameManagerTest() override {
        // The manager goes first, because it points to settings, characters and views that
        // UnloadAll releases.
        DestroyManager();
        Resources::UnloadAll();
        Analytics::ResetState();
    }

    // A manager as the main scene makes it; Start (and with it the start-up) runs in the next frame.
    GameManager* MakeManager(bool splash = false) {
        GameObject* go = GameObject::Create("GameManager");
        // The component is added to an inactive object so that its fields are filled in before
        // SetActive(true) lets it run.
        go->SetActive(false);
        auto* manager = go->AddComponent<GameManager>();
        manager->Settings = Resources::Load<GameSettings>("Settings");
        manager->_loadPlayerBase = false;
        manager->_backupAvatar = Resources::Load<CharacterModel>("Characters/Mage");
        if (splash) manager->SplashScreen = Resources::Load<Template>("Views/Splash");
        go->SetActive(true);
        return manager;
    }
    GameManager* StartManager(bool splash = false) {
        GameManager* manager = MakeManager(splash);
        StepFrames(1);
        return manager;
    }
    void DestroyManager() {
        // The instance may already be gone, since several tests destroy the manager themselves
        // before the fixture's destructor calls this again.
        if (GameManager* manager = GameManager::Instance()) Object::DestroyImmediate(manager->GetGameObject());
        // Player upgrades keep their picks on the shared asset. Without the reset a new session
        // would begin with the old picks and add the restored ones to them.
        for (Upgrade* upgrade : Resources::LoadAll<Upgrade>("")) upgrade->Reset();
    }
    // Closes the game as a player would and starts it again `away` later.
    GameManager* Restart(TimeSpan away, bool splash = false) {
        // The quit is what writes the record. Destroying the manager alone does not, and tests
        // that edit the stored record before DestroyManager depend on that.
        GameManager::Instance()->OnApplicationQuit();
        DestroyManager();
        // The clock moves after the save and before the next start, so `away` is exactly the time
        // the new session finds has passed.
        clock->Advance(away);
        return StartManager(splash);
    }
    std::string Stored() const { return PlayerPrefs::GetString(SavingItems::KEY); }
    std::optional<SavingItems> StoredRecord() const { return SavingItems::FromJson(Stored()); }

    ScopedContentRoot content{"session"};
    ScopedPreferencesStore prefs;
    ScopedManualClock clock{DateTime(2026, 3, 5, 12, 0, 0, DateTimeKind::Utc), TimeSpan(1, 0, 0)};
};

SlotOccupierModel* Model(const std::string& name) { return Resources::Load<SlotOccupierModel>("Buildings/" + name); }

// Places a building in the first open slot as an approved placement would, unpaid.
std::shared_ptr<SlotOccupierInstance> Build(GameManager& manager, const std::string& name) {
    for (const auto& slot : manager.GetPlayer().Slots()) {
        // The status must be exactly AvailableEmpty, so a slot with a further flag set is passed
        // over. The result is null if no slot is open.
        if (slot->Status() != SlotStatus::AvailableEmpty) continue;
        auto instance = Model(name)->CreateInstance(slot.get());
        instance->Construct();
        return instance;
    }
    return nullptr;
}

// Slots belong to a player that does not survive a restart, so tests remember the index and look
// the building up again by it. The result is -1 if the building stands in no slot.
int SlotIndexOf(GameManager& manager, const SlotOccupierInstance& instance) {
    const auto& slots = manager.GetPlayer().Slots();
    for (std::size_t i = 0; i < slots.size(); ++i) {
        if (slots[i]->Occupier().get() == &instance) return static_cast<int>(i);
    }
    return -1;
}

TEST_F(GameManagerTest, FirstStartWritesANewUsersRecordWithOneAvatar) {
    int baseLoads = 0;
    GameManager* manager = MakeManager();
    // Subscribed before the first frame, because the base is loaded during start-up and a later
    // subscription could miss the event.
    auto sub = manager->OnBaseLoaded.Subscribe([&] { ++baseLoads; });
    // Logged before a frame has been stepped, so the missing record is noticed on activation
    // already, ahead of the rest of start-up.
    EXPECT_TRUE(Logs().Contains("No save file was found."));
    StepFrames(2);
    ASSERT_EQ(manager->GetPlayer().Avatars().size(), 1u);
    EXPECT_EQ(manager->GetPlayer().Avatars()[0]->Model->Name, "Knight");
    EXPECT_EQ(manager->GetPlayer().AvailableSlots().size(), 2u) << "the run's random slots are open";
    const std::optional<SavingItems> record = StoredRecord();
    ASSERT_TRUE(record) << Stored();
    // The first save marks the user as no longer new, which makes the next start restore the
    // record.
    EXPECT_FALSE(record->NewUser);
    EXPECT_EQ(record->Avatar, "Knight");
    EXPECT_EQ(record->Resources.at("Gold"), 500);
    EXPECT_EQ(baseLoads, 1);
    EXPECT_EQ(Analytics::Events().at(AnalyticEvent{"Base_Load"}).first, 1);
    EXPECT_TRUE(Logs().Contains("Save Successful\n{"));
}

TEST_F(GameManagerTest, SecondStartRestoresResourcesAvatarAndUpgradesInTheSameFrame) {
    StartManager();
    SavingItems record = *StoredRecord();
    // A negative amount is restored as it stands and not raised to 0.
    record.Resources["Gold"] = -2;
    record.Resources["Gems"] = 7;  // no such resource: skipped
    record.Avatar = "Mage";
    Upgrade* maxHp = Resources::Load<Upgrade>("Upgrades/Player/MaxHp");
    Upgrade* damage = Resources::Load<Upgrade>("Upgrades/Player/Damage");
    damage->SetLimitedAmount(4);
    record.Upgrades[maxHp->UniqueIdentity()] = 3;
    record.Upgrades[damage->UniqueIdentity()] = 2'000'000'000;  // the picks stop at the limit, not after 2e9 tries
    PlayerPrefs::SetString(SavingItems::KEY, record.ToJson());
    DestroyManager();

    GameManager* manager = StartManager();
    EXPECT_TRUE(manager->StartupFinished()) << "without a splash the restore runs in the start frame";
    Player& player = manager->GetPlayer();
    EXPECT_EQ(player.Economy().Amount(player.Economy().Resources()[0].first), -2.0f);
    ASSERT_EQ(player.Avatars().size(), 1u);
    EXPECT_EQ(player.Avatars()[0]->Model->Name, "Mage");
    EXPECT_EQ(maxHp->Amount(), 3);
    EXPECT_EQ(damage->Amount(), 4);
    damage->SetLimitedAmount(-1);
}

TEST_F(GameManagerTest, AnAvatarThatNoLongerExistsFallsBackToTheBackupAvatar) {
    StartManager();
    SavingItems record = *StoredRecord();
    // No character of this name can be loaded. The fixture's backup is the Mage while a new user
    // gets the Knight, so the result tells the fallback from a fresh start.
    record.Avatar = "Paladin";
    PlayerPrefs::SetString(SavingItems::KEY, record.ToJson());
    DestroyManager();
    GameManager* manager = StartManager();
    ASSERT_EQ(manager->GetPlayer().Avatars().size(), 1u);
    EXPECT_EQ(manager->GetPlayer().Avatars()[0]->Model->Name, "Mage");
}

TEST_F(GameManagerTest, ConstructionResumesWithTheTimeAwayOrFinishes) {
    struct Case {
        const char* Name;
        TimeSpan Away;
        bool Finished;
        TimeSpan Done;
    };
    // The building has 10 minutes behind it when the record is written. 20 minutes away make 30,
    // still short of the build time; two hours go past it.
    const Case cases[] = {
        {"20 minutes away", TimeSpan(0, 20, 0), false, TimeSpan(0, 30, 0)},
        {"2 hours away", TimeSpan(2, 0, 0), true, TimeSpan()},
    };
    for (const Case& c : cases) {
        // Both cases use the same store, so it is emptied to make the next start a new user's
        // again.
        PlayerPrefs::DeleteAll();
        GameManager* manager = StartManager();
        auto mine = Build(*manager, "GoldMine");
        ASSERT_TRUE(mine);
        const int slot = SlotIndexOf(*manager, *mine);
        clock->Advance(TimeSpan(0, 10, 0));
        manager->OnApplicationPause(true);
        // Lets go of the old building, so that this test does not keep it alive beyond the session
        // it belongs to.
        mine.reset();

        manager = Restart(c.Away);
        auto restored = manager->GetPlayer().Slots()[static_cast<std::size_t>(slot)]->Occupier();
        ASSERT_TRUE(restored) << c.Name;
        EXPECT_EQ(restored->IsBuilt(), c.Finished) << c.Name;
        if (!c.Finished) {
            EXPECT_EQ(restored->Status(), SlotOccupierStatus::UnderConstrcution) << c.Name;
            EXPECT_EQ(restored->TimeToBuild()->Elapsed(), c.Done) << c.Name;
        } else {
            EXPECT_EQ(restored->Status(), SlotOccupierStatus::Placed) << c.Name;
            // A miner finished at once mines for the time away, from when it finished being saved.
            auto* miner = dynamic_cast<MinerOccupierInstance*>(restored.get());
            ASSERT_TRUE(miner && miner->WorkStatus()) << c.Name;
            EXPECT_EQ(miner->WorkStatus()->Elapsed(), c.Away) << c.Name;
        }
        DestroyManager();
    }
}

TEST_F(GameManagerTest, OfflineTimeIsMeasuredBetweenInstantsWhateverTheTimeZone) {
    GameManager* manager = StartManager();
    auto mine = Build(*manager, "GoldMine");
    const int slot = SlotIndexOf(*manager, *mine);
    // 10 minutes are built before the quit and 20 pass afterwards, which makes the 30 expected
    // below. Measured in local time, the change of offset from one to two hours would add 60
    // minutes that never passed.
    clock->Advance(TimeSpan(0, 10, 0));
    manager->OnApplicationQuit();
    mine.reset();
    DestroyManager();
    clock->SetLocalOffset(TimeSpan(2, 0, 0));  // daylight saving began meanwhile
    clock->Advance(TimeSpan(0, 20, 0));
    manager = StartManager();
    auto restored = manager->GetPlayer().Slots()[static_cast<std::size_t>(slot)]->Occupier();
    ASSERT_TRUE(restored && restored->TimeToBuild());
    EXPECT_EQ(restored->TimeToBuild()->Elapsed(), TimeSpan(0, 30, 0)) << "an hour gained by the clock is not built";
}

TEST_F(GameManagerTest, SavedLevelsAndMinersComeBackWithoutCost) {
    GameManager* manager = StartManager();
    auto mine = Build(*manager, "GoldMine");
    mine->ForceFinishConstruction();
    const int slot = SlotIndexOf(*manager, *mine);
    mine->UpgradeInstances[0]->PickUpgrade();
    mine->UpgradeInstances[0]->PickUpgrade();
    // The level starts at 1, so three forced level-ups should be restored as 4.
    for (int i = 0; i < 3; ++i) mine->ProgressionInstance->ForceLevelUp();
    // Read after the picks and level-ups, so a restore that charged for them again would leave a
    // different amount.
    const float gold = manager->GetPlayer().Economy().ResourcesTuple()[0].Amount;
    manager->Save();
    mine.reset();

    manager = Restart(TimeSpan(0, 5, 0));
    auto restored = manager->GetPlayer().Slots()[static_cast<std::size_t>(slot)]->Occupier();
    ASSERT_TRUE(restored);
    EXPECT_EQ(restored->ProgressionInstance->CurrentLevel, 4) << "three forced level-ups";
    EXPECT_EQ(restored->UpgradeInstances[0]->Amount(), 2);
    EXPECT_EQ(manager->GetPlayer().Economy().ResourcesTuple()[0].Amount, gold) << "nothing is paid";
    EXPECT_TRUE(restored->IsBuilt());
}

TEST_F(GameManagerTest, StoredCountsAndLevelsCannotHangStartUp) {
    GameManager* manager = StartManager();
    auto mine = Build(*manager, "GoldMine");
    const int slot = SlotIndexOf(*manager, *mine);
    manager->Save();
    SavingItems record = *StoredRecord();
    // Taken by reference so that the changes land in `record`. Position 2 holds the building's
    // level and position 3 its pick counts by upgrade.
    auto& tuple = record.OccuipersStatus.at(0);
    std::get<2>(tuple) = 2'000'000'000;
    std::get<3>(tuple).begin()->second = 2'000'000'000;
    PlayerPrefs::SetString(SavingItems::KEY, record.ToJson());
    mine.reset();
    DestroyManager();

    manager = StartManager();
    auto restored = manager->GetPlayer().Slots()[static_cast<std::size_t>(slot)]->Occupier();
    ASSERT_TRUE(restored);
    // Both stored values are two billion. The restore has to stop at the highest level and at five
    // picks and must not work through the stored number.
    EXPECT_EQ(restored->ProgressionInstance->CurrentLevel, restored->ProgressionInstance->MaxLevel());
    EXPECT_EQ(restored->UpgradeInstances[0]->Amount(), 5) << "picks stop at the limit";
}

TEST_F(GameManagerTest, BuildingsBeingPlacedAreNotSaved) {
    GameManager* manager = StartManager();
    for (const auto& slot : manager->GetPlayer().Slots()) {
        if (slot->Status() == SlotStatus::AvailableEmpty) {
            // Construct is not called, so the building is only being placed and the save must
            // contain no entry for it.
            auto placing = Model("Tower")->CreateInstance(slot.get());  // FirstCreated
            manager->Save();
            EXPECT_TRUE(StoredRecord()->OccuipersStatus.empty());
            placing->Dispose();
            break;
        }
    }
}

TEST_F(GameManagerTest, NothingIsWrittenBeforeTheStartUpHasFinished) {
    StartManager();
    SavingItems record = *StoredRecord();
    // 1234 differs from the 500 of a new user, so a write from the model before it is restored
    // would be noticed as a changed record.
    record.Resources["Gold"] = 1234;
    PlayerPrefs::SetString(SavingItems::KEY, record.ToJson());
    const std::string before = Stored();
    DestroyManager();

    // Quit before the scene started.
    GameManager* manager = MakeManager();
    manager->OnApplicationPause(true);
    manager->OnApplicationQuit();
    EXPECT_EQ(Stored(), before);
    DestroyManager();
}

TEST_F(GameManagerTest, SplashWaitsThreeRealSecondsAndAPauseMeanwhileWritesNothing) {
    StartManager();
    const std::string before = Stored();
    DestroyManager();
    GameManager* manager = StartManager(true);
    EXPECT_TRUE(GameObject::Find("Splash(Clone)") || GameObject::Find("Splash"));
    EXPECT_FALSE(manager->StartupFinished());
    Time::SetTimeScale(0.0f);  // real seconds: a paused game still counts them
    manager->OnApplicationPause(true);
    manager->OnApplicationPause(false);
    EXPECT_EQ(Stored(), before) << "the unrestored model does not replace the record";
    // 2.9 s and then 0.2 s more fall on either side of the three-second wait.
    StepSeconds(2.9);
    EXPECT_FALSE(manager->StartupFinished());
    StepSeconds(0.2);
    EXPECT_TRUE(manager->StartupFinished());
    StepFrames(2);
    EXPECT_FALSE(GameObject::Find("Splash(Clone)") || GameObject::Find("Splash")) << "removed once the base is loaded";
    Time::SetTimeScale(1.0f);
}

TEST_F(GameManagerTest, AnUnreadableRecordIsKeptUnderABackupKeyAndTheGameStartsNew) {
    // JSON that breaks off in the middle. The new game goes on to write its own record under the
    // same key, so without the copy under BACKUP_KEY this text would be lost.
    PlayerPrefs::SetString(SavingItems::KEY, "{\"NewUser\": fals");
    GameManager* manager = StartManager();
    EXPECT_TRUE(Logs().Contains(LogLevel::Error, "Load failed see error below."));
    EXPECT_TRUE(Logs().Contains(LogLevel::Error, GameManager::BACKUP_KEY));
    EXPECT_EQ(PlayerPrefs::GetString(GameManager::BACKUP_KEY), "{\"NewUser\": fals");
    ASSERT_TRUE(StoredRecord());
    EXPECT_FALSE(StoredRecord()->NewUser);
    EXPECT_EQ(manager->GetPlayer().Avatars().size(), 1u);
}

TEST_F(GameManagerTest, FailedFlushIsReportedAndNotCalledASuccess) {
    // An ordinary session on the fixture's store provides a valid record, which is then placed in
    // the failing store.
    StartManager();
    const std::string before = Stored();
    DestroyManager();
    auto failing = std::make_shared<FailingFlushStore>();
    failing->SetString(SavingItems::KEY, before);
    // Replaces the fixture's store for the rest of this test. The manager is destroyed before this
    // scope ends, while the failing store is still in place.
    ScopedPreferencesStore scoped(failing);
    // The first session logged a successful save, which would spoil the check for its absence.
    Logs().Clear();
    GameManager* manager = StartManager();
    EXPECT_FALSE(Logs().Contains("Save Successful"));
    EXPECT_TRUE(Logs().Contains(LogLevel::Error, "Save failed see error below. trace: disk full"));
    EXPECT_TRUE(manager->StartupFinished()) << "start-up goes on to the base";
    DestroyManager();
}

TEST_F(GameManagerTest, EveryPauseNotificationWritesAndTwoResourcesOfOneNameFailTheSave) {
    GameManager* manager = StartManager();
    manager->GetPlayer().Economy().AddResource(manager->GetPlayer().Economy().Resources()[0].first, 10);
    manager->OnApplicationPause(false);
    EXPECT_EQ(StoredRecord()->Resources.at("Gold"), 510) << "resuming writes too";

    const std::string before = Stored();
    ResourceModel* energy = Resources::Load<ResourceModel>("Resources/Energy");
    // The record keys resources by Name, so two called "Gold" cannot both be kept. The save fails
    // as a whole and does not drop one of the amounts.
    energy->Name = "Gold";
    manager->Save();
    EXPECT_TRUE(Logs().Contains(LogLevel::Error, "Save failed see error below. trace: "));
    EXPECT_EQ(Stored(), before) << "the stored record stays";
    energy->Name = "Energy";
}

// ---- Base actions ----------------------------------------------------------------------------------

TEST_F(GameManagerTest, FinishNowPriceTable) {
    struct Case {
        int Seconds, Multiplier, Expected;
    };
    // The values fit a price of the multiplier for every 300 s, rounded down to a multiple of 50:
    // at 100, 620 s come to about 206 and cost 200, and 3599 s come to about 1199 and cost 1150.
    // Times below 300 s cost as much as 300 s. At 10, 600 s come to 20, which rounds down to 0.
    const Case cases[] = {{10, 100, 100}, {299, 100, 100}, {300, 100, 100}, {450, 100, 150}, {600, 100, 200},
                          {620, 100, 200}, {3599, 100, 1150}, {3600, 100, 1200}, {600, 10, 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(GameManager::AlgorithmicCost(c.Seconds, c.Multiplier), c.Expected) << c.Seconds << " s at " << c.Multiplier;
    }
}

TEST_F(GameManagerTest, RarityDrawTable) {
    struct Case {
        float V;
        int Tier;
    };
    // Weights 1, 1, 2.
    for (const Case& c : {Case{0.25f, 0}, Case{0.4f, 1}, Case{0.9f, 2}, Case{0.0f, 0}, Case{1.0f, 2}}) {
        // As shares the weights are 0.25, 0.25 and 0.5, so the tiers end at 0.25, 0.5 and 1. The
        // upper ends are inclusive: a draw of 0.25 is still tier 0, and 1.0 is tier 2.
        EXPECT_EQ(GameManager::TierForDraw(c.V, 0.25f, 0.25f, 0.5f), c.Tier) << c.V;
    }
    EXPECT_EQ(GameManager::TierForDraw(0.5f, 0.0f, 0.0f, 0.0f), 0) << "all weights 0";
}

TEST_F(GameManagerTest, UpgradeFallsBackToALowerTierWhenTheDrawnOneIsExhausted) {
    GameManager* manager = StartManager();
    auto mine = Build(*manager, "GoldMine");
    int upgrades = 0;
    auto sub = manager->OnUpgrade.Subscribe([&] { ++upgrades; });
    // Weights 1, 1, 2; the capacity upgrade (tier 2) takes one pick, the speed upgrade (tier 0) five.
    for (int i = 0; i < 10; ++i) manager->Upgrade(*mine);
    // The two upgrades take six picks together, five and one, so four of the ten calls find
    // nothing left and raise no event.
    EXPECT_EQ(mine->UpgradeInstances[0]->Amount(), 5);
    EXPECT_EQ(mine->UpgradeInstances[1]->Amount(), 1);
    EXPECT_EQ(upgrades, 6) << "nothing happens once every upgrade is at its limit";
}

TEST_F(GameManagerTest, ApprovingAPlacementPaysFirstAndBuildsNothingUnpaid) {
    GameManager* manager = StartManager();
    PlayerEconomy& economy = manager->GetPlayer().Economy();
    ResourceModel* gold = economy.Resources()[0].first;
    Slot* slot = manager->GetPlayer().AvailableSlots().front();
    auto paid = Model("GoldMine")->CreateInstance(slot);
    manager->ApprovePlacement({slot}, paid);
    // The mine costs 100, taken from the 500 a new user starts with.
    EXPECT_EQ(economy.Amount(gold), 400.0f);
    EXPECT_EQ(paid->Status(), SlotOccupierStatus::UnderConstrcution);

    economy.AddResource(gold, -economy.Amount(gold));
    // Asked for again because the first slot is now taken; a new session opens two, so one is
    // left.
    Slot* other = manager->GetPlayer().AvailableSlots().front();
    auto unpaid = Model("GoldMine")->CreateInstance(other);
    manager->ApprovePlacement({other}, unpaid);
    EXPECT_EQ(economy.Amount(gold), 0.0f);
    // A placement that cannot be paid takes nothing, disposes of the building and leaves the slot
    // free for another one.
    EXPECT_TRUE(unpaid->IsDisposed()) << "not paid, not built";
    EXPECT_EQ(other->Status(), SlotStatus::AvailableEmpty);
}

// Stands in for the raid launcher and records what it was asked to do. The task from Attack stays
// open until the test completes `Pending`, so a raid lasts as long as the test needs, while
// AttackSelf is finished at once.
class FakeRaids final : public Behaviour, public IRaidLauncher {
    QUILLON_COMPONENT(FakeRaids)
public:
    Task<> Attack(Difficulty difficulty, std::shared_ptr<CharacterInstance>, DungeonBlockModel*,
                  std::optional<std::string> name) override {
        ++Attacks;
        LastDifficulty = difficulty;
        LastName = name;
        // A completion source can be completed only once, so each attack gets a new one.
        Pending = TaskCompletionSource<>();
        return Pending.GetTask();
    }
    Task<> AttackSelf(std::shared_ptr<CharacterInstance>, DungeonBlockInstance&) override {
        ++SelfAttacks;
        return Task<>::CompletedTask();
    }
    int Attacks = 0;
    int SelfAttacks = 0;
    // Starts at a value other than the Medium expected later, so that check cannot pass without a
    // call to Attack.
    Difficulty LastDifficulty = Difficulty::VeryEasy;
    std::optional<std::string> LastName;
    TaskCompletionSource<> Pending;
};

TEST_F(GameManagerTest, OneBotRaidAtATimeWhileTestRaidsAlwaysStart) {
    GameManager* manager = StartManager();
    auto* raids = GameObject::Create("Battle")->AddComponent<FakeRaids>();
    manager->BattleManager = raids;
    // Called without arguments, this asks for a raid of Medium difficulty.
    manager->BattleBot();
    EXPECT_TRUE(manager->IsInBattle());
    EXPECT_EQ(raids->LastDifficulty, Difficulty::Medium);
    manager->BattleBot();
    manager->BattleBot(Difficulty::Impossible, nullptr, "Grim").Forget();
    EXPECT_EQ(raids->Attacks, 1) << "refused while a raid runs";
    // A raid on the player's own base is not held back by the bot raid that is still running.
    manager->BattleSelf();
    EXPECT_EQ(raids->SelfAttacks, 1);

    // Completing the task ends the raid; a frame is stepped before the marker is read, so that the
    // manager can take up the result.
    raids->Pending.SetResult();
    StepFrames(1);
    EXPECT_FALSE(manager->IsInBattle());
    manager->BattleBot(Difficulty::Impossible, nullptr, "Grim").Forget();
    EXPECT_EQ(raids->Attacks, 2);
    EXPECT_EQ(raids->LastName, std::optional<std::string>("Grim"));
    // The failure must end the raid just as a result does, or every later bot raid would be
    // refused. It is logged as an exception and does not reach the caller.
    raids->Pending.SetException(std::make_exception_ptr(std::runtime_error("raid broke")));
    StepFrames(1);
    EXPECT_FALSE(manager->IsInBattle()) << "a failed raid clears the marker";
    EXPECT_TRUE(Logs().Contains(LogLevel::Exception, "raid broke"));
}

}  // namespace

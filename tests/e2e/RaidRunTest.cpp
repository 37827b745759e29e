/*
 * Plays whole raids in process and checks what they cost, what they pay and what the saved record
 * holds afterwards. Tests wait for the base, press the raid button, step the game to an ending or
 * quit midway, and then compare resources and the outcome streak. The engine world can be torn
 * down and rebuilt within a test while the preferences and clock stay, which is how a restart is
 * played. Pointers taken from the game do not outlive such a restart, so amounts are copied out
 * first.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "e2e/ErrorLines.h"
#include "base/characters/CharacterInstance.h"
#include "combat/damage/Damagable.h"
#include "combat/enemies/Enemy.h"
#include "core/GameTypes.h"
#include "core/model/Player.h"
#include "core/session/GameManager.h"
#include "core/session/SavingItems.h"
#include "platform/content/Resources.h"
#include "platform/content/SceneLoader.h"
#include "platform/log/Log.h"
#include "platform/object/GameObject.h"
#include "platform/scene/SceneManager.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/time/Clock.h"
#include "platform/ui/controls/Button.h"
#include "raids/battle/BattleManager.h"
#include "support/EngineFixture.h"
#include "ui/hud/UIManager.h"
#include "ui/raid/AttackPanelUI.h"
#include "ui/raid/EndRaidUIView.h"
#include "ui/widgets/SimpleButton.h"

using namespace quillon;
using namespace quillon::platform;

namespace {

// The shipped game driven in process by a scripted player: from a fresh start the raid tab's
// button pays and starts a raid; the player wins (kills every defender as it comes and lasts the
// time) or loses (stands still until the defenders kill the hero); the result screen's back
// button returns to the base; the record holds the outcome, also after a restart.
class RaidRunTest : public ::testing::Test {
protected:
    RaidRunTest() { Start(); }
    ~RaidRunTest() override { Stop(); }

    // Order matters: the world must exist and the types, content root and build scenes must be set
    // up before the scene is loaded.
    void Start() {
        world_ = std::make_unique<quillon::testing::EngineWorld>();
        RegisterGameTypes();
        Resources::SetContentRoot(QUILLON_CONTENT_DIR);
        SceneLoader::RegisterBuildScenes();
        SceneManager::LoadScene("Main");
    }
    void Stop() {
        // The world goes first, so its objects are gone before the resources they use are
        // unloaded.
        world_.reset();
        Resources::UnloadAll();
    }
    // A restart of the game on the same preferences.
    void Restart() {
        // Quit comes before the teardown so that the game ends as on a real exit; Start then
        // builds a new world on the preferences left behind.
        world_->Engine().Quit();
        Stop();
        Start();
    }
    void Step(int frames = 1) { world_->StepFrames(frames); }
    bool WaitForBase() {
        // Allows 600 frames, 10 s of game time. Being out of battle is required too, so the same
        // wait serves for the return from a raid.
        for (int i = 0; i < 600; ++i) {
            Step();
            UIManager* ui = UIManager::Instance();
            if (ui && ui->MainUI.Get() && ui->MainUI->ActiveSelf() && GameManager::Instance() &&
                !GameManager::Instance()->IsInBattle())
                return true;
        }
        return false;
    }
    std::string Errors() { return quillon::testing::ErrorLines(world_->Logs()); }
    Player& player() { return GameManager::Instance()->GetPlayer(); }
    float Amount(const std::string& resource) {
        for (const auto& tuple : player().Economy().ResourcesTuple()) {
            if (tuple.Resource && tuple.Resource->Name == resource) return tuple.Amount;
        }
        // An unknown resource gives -1, which differs from the 0 of one that is merely empty.
        return -1;
    }
    void PressRaid() {
        // A fatal assertion in here ends only this helper, not the calling test. The button is
        // pressed directly, without opening the raid tab first.
        auto* panel = FindObjectOfType<AttackPanelUI>(true);
        ASSERT_NE(panel, nullptr);
        ASSERT_TRUE(panel->RaidButton->Button->IsInteractable());
        panel->RaidButton->Button->Press();
        Step();
        ASSERT_TRUE(BattleManager::ExistingInstance()->IsRaidRunning());
    }
    Raid* raid() { return BattleManager::ExistingInstance()->CurrentRaid(); }
    // Plays until the result screen is up (at most `seconds` of game time).
    bool PlayUntilTheEnd(double seconds, bool fight) {
        // Seconds become frames at 60 a second: 200 gives 12000 steps at most.
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
            if (fight) {
                for (const auto& enemy : BattleManager::ExistingInstance()->RuntimeEnemies()) {
                    // The list may hold enemies already gone, for which Get gives null, and dead
                    // ones still present; both are passed over.
                    Enemy* alive = enemy.Get();
                    Damagable* health = alive ? alive->GetGameObject()->GetComponentInChildren<Damagable>() : nullptr;
                    if (health && !health->IsDead()) health->Hit(1000);
                }
            }
            Step();
            // The check follows the step, so the result screen can be examined as soon as this
            // returns true.
            if (raid() && raid()->Ended()) return true;
        }
        return false;
    }
    std::optional<SavingItems> Record() { return SavingItems::FromJson(PlayerPrefs::GetString(SavingItems::KEY)); }

    // Declared before the world, the store and clock are built first and destroyed last, and
    // Restart leaves them alone.
    ScopedPreferencesStore prefs;
    ScopedManualClock clock{DateTime(2026, 3, 5, 12, 0, 0, DateTimeKind::Utc)};
    std::unique_ptr<quillon::testing::EngineWorld> world_;
};

TEST_F(RaidRunTest, AWonRaidEndsOnItsResultScreenAndTheBaseKeepsItsRewardsAfterARestart) {
    ASSERT_TRUE(WaitForBase()) << Errors();
    const float energy = Amount("Energy");
    PressRaid();
    EXPECT_FLOAT_EQ(Amount("Energy"), energy - 5) << "one press pays the raid once";
    auto* panel = FindObjectOfType<AttackPanelUI>(true);
    // Calls the paying step itself, past the button, to show that the refusal does not depend on
    // the button's state.
    EXPECT_FALSE(panel->PayAndStartRaid()) << "refused while the raid runs";
    EXPECT_FLOAT_EQ(Amount("Energy"), energy - 5) << "and nothing paid for it";
    ASSERT_TRUE(PlayUntilTheEnd(200, true)) << Errors();
    EXPECT_TRUE(raid()->Victory());
    EXPECT_EQ(raid()->Stars(), 3);
    EndRaidUIView* screen = raid()->EndScreen();
    ASSERT_NE(screen, nullptr) << "the result screen is up";
    EXPECT_EQ(screen->VictoryLoseText->Text(), "Victory!");
    EXPECT_FLOAT_EQ(Amount("MMR"), 20) << "three stars' MMR, added when the screen shows";
    // Gold is read with the result screen up but before the back button, because the rewards are
    // added on the way to the base. The reward list is copied for use after the raid screen has
    // been left.
    const float gold = Amount("Gold");
    std::vector<ResourceAmountTuple> rewards = raid()->Rewards();
    // Two presses with no frame between them stand for a double click, which must not pay twice.
    screen->Button->Press();
    screen->Button->Press();
    ASSERT_TRUE(WaitForBase()) << Errors();
    EXPECT_TRUE(player().GetDungeon().Active().IsLoaded()) << "back at the base";
    float paid = 0;
    // All reward amounts are summed and compared with gold alone, so the check expects every
    // reward to be gold.
    for (const auto& reward : rewards) paid += reward.Amount;
    EXPECT_FLOAT_EQ(Amount("Gold"), gold + paid) << "the rewards are paid once";
    EXPECT_EQ(PlayerPrefs::GetInt("OutcomeStreak", 0), 1);
    std::optional<SavingItems> record = Record();
    ASSERT_TRUE(record);
    EXPECT_EQ(record->Resources.at("MMR"), 20);

    Restart();
    ASSERT_TRUE(WaitForBase()) << Errors();
    EXPECT_FLOAT_EQ(Amount("MMR"), 20);
    EXPECT_FLOAT_EQ(Amount("Gold"), gold + paid);
    EXPECT_EQ(PlayerPrefs::GetInt("OutcomeStreak", 0), 1);
    EXPECT_TRUE(Errors().empty()) << Errors();
}

// With fighting switched off the helper only steps frames, so the enemies are left to end the raid
// within the 200 s.
TEST_F(RaidRunTest, ALostRaidEndsOnItsResultScreenWithALossStreak) {
    ASSERT_TRUE(WaitForBase()) << Errors();
    PressRaid();
    ASSERT_TRUE(PlayUntilTheEnd(200, false)) << Errors();
    EXPECT_FALSE(raid()->Victory());
    ASSERT_NE(raid()->EndScreen(), nullptr);
    // The hero's health may already be gone, which counts as 0 here.
    EXPECT_LE(raid()->HeroHealth() ? raid()->HeroHealth()->CurrentHP : 0.0f, 0.0f);
    // A first loss gives -1 where a first win gives 1. It is read before the back button is
    // pressed, so the streak must be stored by the time the raid has ended.
    EXPECT_EQ(PlayerPrefs::GetInt("OutcomeStreak", 0), -1);
    raid()->EndScreen()->Button->Press();
    ASSERT_TRUE(WaitForBase()) << Errors();
    std::optional<SavingItems> record = Record();
    ASSERT_TRUE(record);
    // The new player starts at 0 MMR, so a loss must not push the saved value below that.
    EXPECT_GE(record->Resources.at("MMR"), 0);
}

TEST_F(RaidRunTest, QuittingMidFightKeepsTheRecordAsPaidAndNothingMore) {
    ASSERT_TRUE(WaitForBase()) << Errors();
    const float gold = Amount("Gold");
    PressRaid();
    // Waits up to 12 s for the fight itself, since a raid that has started is not yet in its
    // fight.
    for (int i = 0; i < 60 * 12 && !(raid() && raid()->InFight()); ++i) Step();
    ASSERT_TRUE(raid()->InFight());
    Step(60 * 5);
    Restart();
    ASSERT_TRUE(WaitForBase()) << Errors();
    // The start amount is 25 and the raid costs 5, so 20 must remain after the restart, neither
    // refunded nor charged again.
    EXPECT_FLOAT_EQ(Amount("Energy"), 20) << "the raid's cost stays paid";
    EXPECT_FLOAT_EQ(Amount("Gold"), gold);
    EXPECT_FLOAT_EQ(Amount("MMR"), 0);
    // The streak stays at its default of 0, so an unfinished raid counts as neither a win nor a
    // loss.
    EXPECT_EQ(PlayerPrefs::GetInt("OutcomeStreak", 0), 0);
}

}  // namespace

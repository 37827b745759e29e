#pragma once

#include <array>
#include <exception>
#include <stdexcept>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/model/ResourceModel.h"
#include "platform/loop/Routine.h"
#include "platform/loop/Task.h"
#include "platform/math/MathTypes.h"
#include "platform/object/Ref.h"
#include "platform/reactive/Disposable.h"
#include "raids/battle/RunSpawnSteps.h"
#include "raids/opponents/Bot.h"
#include "raids/opponents/Difficulty.h"
#include "raids/quality/FpsRecording.h"
#include "shared/Lock.h"
#include "shared/NumericSteps.h"

namespace quillon {

class BattleManager;
class CharacterInstance;
class Damagable;
class DungeonBlockInstance;
class DungeonBlockModel;
class Enemy;
class EndRaidUIView;
class IUpgradable_Old;
class IsometricCharacterController;
class PlayerActions;
class RaidStartUIView;
class RaidUIView;
class Upgrade;
class BaseSpecialEncounter;
class BossEncounter;
class BossEncounterType;
class SpecialEncounterHandler;
class SpecialEncounterType;

namespace platform {
class GameObject;
class PlayableDirector;
}  // namespace platform

// What a raid is started with.
struct RaidArgs {
    Difficulty difficulty = Difficulty::Medium;
    std::shared_ptr<CharacterInstance> avatar;
    DungeonBlockModel* block = nullptr;
    bool self = false;
    // A test-defences raid runs on a fresh copy of this block's model.
    DungeonBlockInstance* overrideBlock = nullptr;
    std::optional<std::string> name;
    // Paid for this raid by the raid tab; given back when the raid cannot be set up.
    std::optional<ResourceAmountTuple> paidCost;
};

// Why a raid could not be set up (missing opponent settings, a broken hero template, ...). The
// raid gives the player the base back and its task fails with this.
class RaidSetUpError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// One raid from launch to the end screen's buttons: its state and the steps of the raid
// routine. BattleManager makes one per raid and runs Run(); the end screen's actions keep it
// alive (shared) until the player has left the screen.
class Raid : public std::enable_shared_from_this<Raid> {
public:
    Raid(BattleManager& manager, RaidArgs args);
    ~Raid();
    Raid(const Raid&) = delete;
    Raid& operator=(const Raid&) = delete;

    // The routine: set-up, fight loop, raid end. Completes the raid task at the end screen.
    platform::Routine Run(platform::TaskCompletionSource<> task);

    // ---- Fight state, read by the HUD and the tests ----
    const Bot* GetBot() const { return bot_ ? &*bot_ : nullptr; }
    DungeonBlockInstance* Block() const { return block_.get(); }
    platform::GameObject* Hero() const;
    Damagable* HeroHealth() const;
    int GoldCollected() const { return goldCollected_; }
    int XpCollected() const { return xpCollected_; }
    float EnemiesKilled() const { return enemiesKilled_; }
    int UnlockedAbilities() const { return unlockedAbilities_; }
    bool InFight() const { return inFight_; }
    bool Ended() const { return ended_; }
    bool Victory() const { return victory_; }
    int Stars() const { return stars_; }
    const std::vector<ResourceAmountTuple>& Rewards() const { return rewards_; }
    int MmrChange() const { return mmrChange_; }
    const std::vector<RunSpawnSteps>& Schedules() const { return schedules_; }
    EndRaidUIView* EndScreen() const;
    RaidUIView* Hud() const;
    bool IsSelf() const { return args_.self; }

    // The flee action of the HUD: the fight loop ends on its next frame.
    void SetFlee() { flee_ = true; }

    // ---- Steps of the routine ----
    // Gold collected per kill as a share of the opponent's loot.
    float ResourceLootSuccessNorm() const;
    // A drop collected by the hero: type 1 experience, type 0 gold.
    void DropCollected(int type, int amount);
    void CheckForUpgradeAvailable();
    void ChooseUpgrade();
    void PickAndApplyUpgrade(Upgrade& upgrade, int amount);
    void ApplyUpgrades();
    void ResetUpgrades();
    void Picked(Upgrade& upgrade);
    void Completed();
    int CurrentXp() const { return xpCollected_ - lastLevelXp_; }
    int NextLevelXp() const;

    // Boss encounters: the enemies next to the hero, each defeat counted for the encounter.
    void OnBossEncounter(BossEncounter& encounter, BossEncounterType& type);
    void OnKilled(BaseSpecialEncounter& encounter, BossEncounterType& type);
    // `count` times the nearest walkable point to the hero (within 100); none where there is no such point.
    std::vector<platform::Vector3> CloseToPlayerPositions(int count) const;
    const std::vector<std::pair<BaseSpecialEncounter*, SpecialEncounterType*>>& Encounters() const { return encounters_; }
    SpecialEncounterHandler* EncounterHandler() const { return encounterHandler_.get(); }

    // The end screen's back button: unload, cover, pay the rewards, report the stars, load the base.
    platform::Task<> EndBattle();
    // The end screen's continue button: unload, cover, pay the rewards, start the next bot raid.
    platform::Task<> RaidOn();
    static void DestroyCoins();
    // Pays the rewards once the fight has ended; later calls pay nothing. The end screen's buttons
    // pay through it, and so does the game being closed or paused while the end screen is up (so
    // that a save never holds the raid's MMR without its rewards).
    void PayRewards();

private:
    platform::Routine SetUp();
    void ChooseEncounters();
    platform::Routine Fight();
    void CloseFight();
    platform::Routine GiveTheBaseBack(std::exception_ptr failure);

    void BuildSchedules();
    void PlaceHero();
    void BindHud();
    void StartFight();
    void SpawnEnemyFor(BarracksOccupierInstance& barracks);
    void ReleaseFightSubscriptions();
    // The shared first steps of EndBattle and RaidOn; false when the player already left.
    platform::Task<> LeaveEndScreen();
    bool ClaimLeave();
    void Fail(const std::string& message) const;
    // The HUD template's star thresholds (0.3, 0.6, 1 without a HUD).
    std::array<float, 3> StarThresholds() const;

    platform::Ref<BattleManager> manager_;
    RaidArgs args_;
    std::unique_ptr<DungeonBlockInstance> block_;
    platform::Ref<platform::GameObject> transition_;
    platform::Ref<platform::PlayableDirector> director_;
    std::optional<Bot> bot_;
    std::vector<RunSpawnSteps> schedules_;

    platform::Ref<RaidStartUIView> startCard_;
    platform::Ref<RaidUIView> hud_;
    platform::Ref<platform::GameObject> heroView_;
    platform::Ref<PlayerActions> actions_;
    platform::Ref<Damagable> heroHealth_;
    platform::Ref<IsometricCharacterController> controller_;
    std::vector<IUpgradable_Old*> upgradeables_;
    std::vector<Upgrade*> tempUpgrades_;
    std::vector<Upgrade*> allUpgrades_;

    int goldCollected_ = 0;
    int xpCollected_ = 0;
    float enemiesKilled_ = 0;
    int unlockedAbilities_ = 0;
    bool flee_ = false;
    std::optional<NumericSteps::Enumerator> levelSteps_;
    bool levelStepsDone_ = false;
    int lastLevelXp_ = 0;
    // A level reached while the card picker is open waits for the choice.
    bool choosing_ = false;

    std::vector<std::pair<BaseSpecialEncounter*, SpecialEncounterType*>> encounters_;
    std::unique_ptr<SpecialEncounterHandler> encounterHandler_;
    std::vector<platform::DisposablePtr> encounterSubscriptions_;

    bool victory_ = true;
    bool inFight_ = false;
    bool ended_ = false;
    bool left_ = false;
    bool rewardsPaid_ = false;
    platform::DisposablePtr killSubscription_;
    platform::DisposablePtr dropSubscription_;
    platform::Ref<platform::GameObject> camera_;
    platform::Vector3 cameraPosition_{0.0f};
    platform::Ref<platform::GameObject> portal_;
    std::optional<Lock> controlsLock_;
    float spawnStartTime_ = 0;
    std::optional<FpsRecording> recording_;

    int stars_ = 0;
    std::vector<ResourceAmountTuple> rewards_;
    int mmrChange_ = 0;
    platform::Ref<platform::GameObject> endScreen_;
};

}  // namespace quillon

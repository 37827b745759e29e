#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/model/ResourceModel.h"
#include "core/persistence/DataSourceProperty.h"
#include "core/session/IRaidLauncher.h"
#include "platform/content/Reflection.h"
#include "platform/content/Template.h"
#include "platform/loop/Task.h"
#include "platform/reactive/Subject.h"
#include "platform/timeline/TimelineAsset.h"
#include "raids/battle/Raid.h"
#include "raids/levelup/UpgradeParam.h"
#include "raids/battle/GameDurationStep.h"
#include "raids/battle/MaxHpUpgrade.h"
#include "raids/quality/AutoQuality.h"
#include "raids/quality/FpsRecording.h"
#include "platform/loop/Routine.h"
#include "platform/reactive/AuthoredEvent.h"
#include "shared/MonoSingleton.h"

namespace quillon {

class BotGeneration;
class Enemy;
class IDataSource;
class PlaceObjectDirector;
class AbilityModel;
class UpgradeCardPicker;
class BaseSpecialEncounter;
class BossEncounterType;
class SpecialEncounterType;

// Runs one raid at a time (Attack, AttackSelf; the raid itself is a Raid). It holds the raid
// rules: how long a raid lasts at the player's MMR, the raid clock, MMR changes, the stored
// win/loss streak and the values kept in the preferences for encounters and quality; and the
// authored templates and settings every raid uses.
class BattleManager : public MonoSingleton<BattleManager>, public IRaidLauncher {
    QUILLON_COMPONENT(BattleManager)

public:
    static constexpr const char* OUTCOME_STREAK_KEY = "OutcomeStreak";
    // Raid length when no row of the table applies.
    static constexpr float FALLBACK_BATTLE_TIME = 180;

    static void Reflect(platform::Reflection<BattleManager>& r);

    void Awake() override;
    void OnDestroy() override;
    // MMRPerStars holds a change for each of 0 .. 3 stars; a shorter table is reported as a
    // content error (made when the manager is).
    bool ValidateStarTable() const;
    // Closing or pausing the game on the end screen pays the raid's rewards before the save.
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

    // IRaidLauncher. A raid asked for while one runs is refused (logged) with a completed task.
    platform::Task<> Attack(Difficulty difficulty, std::shared_ptr<CharacterInstance> avatar, DungeonBlockModel* block,
                            std::optional<std::string> name) override;
    platform::Task<> AttackSelf(std::shared_ptr<CharacterInstance> avatar, DungeonBlockInstance& block) override;
    // The raid tab paid `cost` for the raid it starts next; a raid that cannot be set up gives it back.
    void SetPaidRaidCost(const ResourceAmountTuple& cost) { paidRaidCost_ = cost; }
    // From Attack until the raid routine ends (the end screen is up or the raid failed).
    bool IsRaidRunning() const { return raidRunning_; }
    // The current (or last) raid; none before the first.
    Raid* CurrentRaid() const { return raid_.get(); }
    std::shared_ptr<Raid> CurrentRaidShared() const { return raid_; }

    // Registers an enemy with the raid: its defeat counts "Kill_<name>" and reaches OnEnemyKilled.
    void AddEnemy(Enemy& runtimeEnemy);
    // Removes every registered enemy at once, without loot, kill or statistic.
    void KillAllEnemies();
    const std::vector<platform::Ref<Enemy>>& RuntimeEnemies() const { return _runtimeEnemies; }
    void ClearRuntimeEnemies();
    // ---- Special encounters ----
    // The encounters that trigger in this raid: at most one exclusive one (by their combined
    // chance, chosen by chance), then each additive one by its own chance.
    std::vector<BaseSpecialEncounter*> GetTriggeredSpecialEncounters();
    // The encounter's type at the player's MMR, avoiding the type met last time.
    SpecialEncounterType& GetEncounterType(const BaseSpecialEncounter& encounter);
    void SaveLastMetEncounter(const BaseSpecialEncounter& encounter, const SpecialEncounterType& type);
    // Once per raid: the triggered encounters' counts go to 0, every other possible one's up by 1.
    void IncrementGamesSinceSpecialEncounter(const std::vector<BaseSpecialEncounter*>& triggered);
    void OnSpecialEncounter(BaseSpecialEncounter& encounter, SpecialEncounterType& type);
    void OnSpecialEncounterCleared(BaseSpecialEncounter& encounter, SpecialEncounterType& type);
    // Every enemy of this encounter has been killed in the current raid.
    bool HasKilledAllForEncounter(const BaseSpecialEncounter& encounter, const BossEncounterType& type) const;
    std::vector<BaseSpecialEncounter*> _possibleEncounters;
    // The card picker made at the first level-up (kept for later raids); none before.
    quillon::UpgradeCardPicker* UpgradeCardPickerInstance() const { return _upgradeCardPickerInstance.Get(); }
    const platform::Template* _specialEncounterPopup = nullptr;
    const platform::Template* _specialEncounterClearedPopup = nullptr;

    // Calls `onDefeat` once the enemy is defeated, until the handle is released.
    static platform::DisposablePtr ListenToDefeat(Enemy& enemy, std::function<void()> onDefeat);

    // The player's MMR holding, truncated toward zero.
    int GetPlayerMMR() const;
    static bool IsInTutorialGame(int mmr) { return mmr < 100; }

    // The raid length at the player's MMR (sorts the table by FromMMR as it goes).
    float CalcualteBattleTime();
    float BattleTime() const { return battleTime_; }
    void SetBattleTime(float seconds) { battleTime_ = seconds; }
    // Starts the raid clock at the current scaled game time.
    void StartBattleClock();
    float ElapsedBattleTime() const;
    // Elapsed over the raid length; not clamped (above 1 once time is over).
    float CurrentBattleProgress() const;
    bool TimeOver() const { return battleTime_ <= ElapsedBattleTime(); }
    float BattleTimeLeft() const { return battleTime_ - ElapsedBattleTime(); }

    // Raised with each enemy the raid spawns, and with each elite among them (before OnEnemySpawned).
    platform::AuthoredEvent<Enemy*> OnEnemySpawned;
    platform::AuthoredEvent<Enemy*> EliteSpawned;
    platform::AuthoredEvent<> OnBattleStarted;
    platform::AuthoredEvent<> OnBattleEnded;
    // One notification per defeated raid enemy.
    platform::Subject<Enemy*> OnEnemyKilled;

    void UpdateExtraGold(int amount) { _extraGold += amount; }
    int ExtraGold() const { return _extraGold; }
    void ResetExtraGold() { _extraGold = 0; }

    // Adds MMR, or takes a loss; a loss larger than the holding takes all of it (never below 0).
    void AddMMR(int mmr);
    // Updates the stored signed streak: wins count up from 1, other outcomes down from -1.
    static void CalculateStreak(bool victory);
    static int OutcomeStreak();

    // Frame rate: one sample per fight frame; "FPS_Game_Start" once the fight is 5 s old.
    void SnapFPS(FpsRecording& recording, const std::string& arena);
    static void SendFpsEvent(const std::string& eventName, double fps, const std::string& arena);
    // Waits `wait` s, counts frames for `duration` s (scaled waits, real time measured), sends "FPS".
    platform::Routine ReportFPS(float wait, float duration, std::string stage);
    // "ARM64", "ARM", "x86_64" or "x86" for the device's processor and this process.
    static std::string ProcessorArchitecture();
    static std::string ProcessorArchitecture(std::string processorType, bool is64BitProcess);
    AutoQuality& GetAutoQuality() { return _autoQuality; }

    ResourceModel* MMR = nullptr;

    // ---- Authored templates and settings of the raid ----
    const platform::Template* BattleTransition = nullptr;
    const platform::TimelineAsset* SceneTransitionTo = nullptr;
    const platform::TimelineAsset* SceneTransitionFrom = nullptr;
    const platform::Template* BeforeBattleUI = nullptr;
    const platform::Template* RaidUIView = nullptr;
    const platform::Template* PortalEffect = nullptr;
    const platform::Template* RaidEnd = nullptr;
    const platform::Template* EndTestDefenses = nullptr;
    platform::Ref<PlaceObjectDirector> PlaceablesDirector;
    platform::Ref<BotGeneration> BotGenerator;
    const platform::Template* SpawnEffectPrefab = nullptr;
    // MMR change by stars 0 .. 3.
    std::vector<int> MMRPerStars{-10, 5, 10, 20};
    std::vector<UpgradeParam> _tutorialUpgrades;
    NumericSteps _levelUpSteps{10, 10, 0.5f};
    const platform::Template* UpgradeCardPicker = nullptr;
    std::vector<AbilityModel*> _initialActions;
    int _maxExtraAbilities = 3;
    float _encounterStartNormTime = 0.5f;
    // Where the hero stands when the raided block has no spawn point.
    static constexpr platform::Vector3 DEFAULT_HERO_POSITION{-5.0f, -2.0f, 0.0f};
    // How long an encounter's card stays up.
    static constexpr float ENCOUNTER_POPUP_SECONDS = 3.0f;
    const MaxHpUpgrade& EnemyMaxHpUpgrade() const { return _enemyMaxHpUpgrade; }
    std::vector<GameDurationStep>& GameDurations() { return _gameDuration; }

    DataSourceProperty<std::map<std::string, int>>& GamesSinceSpecialEncounter() { return *_gamesSinceSpecialEncounter; }
    DataSourceProperty<std::map<std::string, std::string>>& LastEncounterTypeByEncounter() {
        return *_lastEncounterTypeByEncounter;
    }
    DataSourceProperty<int>& LastGameQualitySettings() { return *_lastGameQualitySettings; }

private:
    friend class Raid;
    void OpenStoredValues();
    platform::Task<> Start(RaidArgs args, const char* startStage, const char* endStage);
    void RaidRoutineEnded();

    std::shared_ptr<Raid> raid_;
    bool raidRunning_ = false;
    std::optional<ResourceAmountTuple> paidRaidCost_;
    platform::TaskCompletionSource<> _attackTask;
    platform::RoutineHandle _raidRoutine;
    platform::RoutineHandle _reportOnStart;
    platform::RoutineHandle _reportOnEnd;
    std::vector<platform::Ref<Enemy>> _runtimeEnemies;
    // The defeat listener of each registered enemy, dropped before KillAllEnemies removes them.
    std::vector<platform::DisposablePtr> enemyDefeats_;
    // Kills per boss encounter in the current raid (two encounters of one type count apart).
    std::map<const BaseSpecialEncounter*, int> _bossEnemiesKilled;
    // Made from UpgradeCardPicker at the first level-up and kept for later raids.
    platform::Ref<quillon::UpgradeCardPicker> _upgradeCardPickerInstance;

    std::vector<GameDurationStep> _gameDuration{{0, 90}, {100, 120}, {120, 180}};
    MaxHpUpgrade _enemyMaxHpUpgrade{2, 100, 200};
    int _defaultQuality = 1;
    AutoQuality _autoQuality;
    float battleTime_ = 0;
    float _battleStartTime = 0;
    int _extraGold = 0;

    std::shared_ptr<IDataSource> dataSource_;
    std::unique_ptr<DataSourceProperty<std::map<std::string, int>>> _gamesSinceSpecialEncounter;
    std::unique_ptr<DataSourceProperty<std::map<std::string, std::string>>> _lastEncounterTypeByEncounter;
    std::unique_ptr<DataSourceProperty<int>> _lastGameQualitySettings;
};

}  // namespace quillon

#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/model/ResourceModel.h"
#include "core/persistence/DataSourceProperty.h"
#include "platform/content/Reflection.h"
#include "raids/battle/GameDurationStep.h"
#include "raids/battle/MaxHpUpgrade.h"
#include "raids/quality/AutoQuality.h"
#include "raids/quality/FpsRecording.h"
#include "platform/loop/Routine.h"
#include "platform/reactive/AuthoredEvent.h"
#include "shared/MonoSingleton.h"

namespace quillon {

class Enemy;
class IDataSource;

// Runs one raid at a time. This part holds the raid rules: how long a raid lasts at the
// player's MMR, the raid clock, MMR changes, the stored win/loss streak and the values kept in
// the preferences for encounters and quality.
class BattleManager : public MonoSingleton<BattleManager> {
    QUILLON_COMPONENT(BattleManager)

public:
    static constexpr const char* OUTCOME_STREAK_KEY = "OutcomeStreak";
    // Raid length when no row of the table applies.
    static constexpr float FALLBACK_BATTLE_TIME = 180;

    static void Reflect(platform::Reflection<BattleManager>& r);

    void Awake() override;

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

    // Raised with each enemy the raid spawns, and with each elite among them.
    platform::AuthoredEvent<Enemy*> OnEnemySpawned;
    platform::AuthoredEvent<Enemy*> EliteSpawned;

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
    const MaxHpUpgrade& EnemyMaxHpUpgrade() const { return _enemyMaxHpUpgrade; }
    std::vector<GameDurationStep>& GameDurations() { return _gameDuration; }

    DataSourceProperty<std::map<std::string, int>>& GamesSinceSpecialEncounter() { return *_gamesSinceSpecialEncounter; }
    DataSourceProperty<std::map<std::string, std::string>>& LastEncounterTypeByEncounter() {
        return *_lastEncounterTypeByEncounter;
    }
    DataSourceProperty<int>& LastGameQualitySettings() { return *_lastGameQualitySettings; }

private:
    void OpenStoredValues();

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

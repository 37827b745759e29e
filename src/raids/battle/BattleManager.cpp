#include "raids/battle/BattleManager.h"

#include <algorithm>

#include "core/model/GameState.h"
#include "core/model/Player.h"
#include "core/persistence/DataSourceExt.h"
#include "core/persistence/PreferencesDataSource.h"
#include "platform/loop/Time.h"
#include "platform/storage/PlayerPrefs.h"

namespace quillon {

void BattleManager::Reflect(platform::Reflection<BattleManager>& r) {
    r.Field("MMR", &BattleManager::MMR)
        .Field("_gameDuration", &BattleManager::_gameDuration)
        .Field("_enemyMaxHpUpgrade", &BattleManager::_enemyMaxHpUpgrade)
        .Field("_defaultQuality", &BattleManager::_defaultQuality);
}

void BattleManager::Awake() {
    // A duplicate destroys itself here but still opens the stored values, as the first one did.
    MonoSingleton<BattleManager>::Awake();
    OpenStoredValues();
}

void BattleManager::OpenStoredValues() {
    dataSource_ = std::make_shared<PreferencesDataSource>();
    _gamesSinceSpecialEncounter = std::make_unique<DataSourceProperty<std::map<std::string, int>>>(
        DataSourceExt::ToDictProperty<std::string, int>(dataSource_, "GamesSinceSpecialEncounter"));
    _lastEncounterTypeByEncounter = std::make_unique<DataSourceProperty<std::map<std::string, std::string>>>(
        DataSourceExt::ToDictProperty<std::string, std::string>(dataSource_, "LastEncounterTypeByEncounter"));
    const int defaultQuality = _defaultQuality;
    _lastGameQualitySettings = std::make_unique<DataSourceProperty<int>>(DataSourceExt::ToIntProperty(
        dataSource_, "last_game_quality_settings", [defaultQuality] { return defaultQuality; }, true));
}

int BattleManager::GetPlayerMMR() const {
    Player* player = GameState::CurrentPlayer();
    if (!player || !MMR) return 0;
    return GameState::TruncateAmount(player->Economy().Amount(MMR));
}

float BattleManager::CalcualteBattleTime() {
    std::stable_sort(_gameDuration.begin(), _gameDuration.end(),
                     [](const GameDurationStep& a, const GameDurationStep& b) { return a.FromMMR < b.FromMMR; });
    const int mmr = GetPlayerMMR();
    float result = FALLBACK_BATTLE_TIME;
    for (const GameDurationStep& step : _gameDuration) {
        if (step.FromMMR < mmr) result = step.GameDuration;
    }
    return result;
}

void BattleManager::StartBattleClock() { _battleStartTime = platform::Time::GetTime(); }

float BattleManager::ElapsedBattleTime() const { return platform::Time::GetTime() - _battleStartTime; }

float BattleManager::CurrentBattleProgress() const { return ElapsedBattleTime() / battleTime_; }

void BattleManager::AddMMR(int mmr) {
    Player* player = GameState::CurrentPlayer();
    if (!player || !MMR) {
        platform::Log::Error("BattleManager.AddMMR: there is no player or no MMR resource set on the raid manager; "
                             "the MMR change is dropped. Set the manager's MMR field in its scene.");
        return;
    }
    if (mmr >= 0) {
        player->Economy().AddResource(MMR, static_cast<float>(mmr));
    } else {
        // A loss larger than the holding takes all of it, down to 0.
        PlayerEconomy& economy = player->Economy();
        const float loss = std::min(static_cast<float>(-mmr), std::max(0.0f, economy.Amount(MMR)));
        economy.TryPurchase(MMR, loss);
    }
}

int BattleManager::OutcomeStreak() { return platform::PlayerPrefs::GetInt(OUTCOME_STREAK_KEY, 0); }

void BattleManager::CalculateStreak(bool victory) {
    const int s = OutcomeStreak();
    const int d = victory ? 1 : -1;
    int next = d;
    if (s != 0 && (s > 0) == (d > 0)) next = s + d;
    platform::PlayerPrefs::SetInt(OUTCOME_STREAK_KEY, next);
    platform::PlayerPrefs::Save();
}

}  // namespace quillon

#include "raids/battle/BattleManager.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "core/model/GameState.h"
#include "core/model/Player.h"
#include "core/persistence/DataSourceExt.h"
#include "core/persistence/PreferencesDataSource.h"
#include "core/analytics/Analytics.h"
#include "platform/app/Device.h"
#include "platform/loop/Time.h"
#include "platform/storage/PlayerPrefs.h"

namespace quillon {

void BattleManager::Reflect(platform::Reflection<BattleManager>& r) {
    r.Field("MMR", &BattleManager::MMR)
        .Field("_gameDuration", &BattleManager::_gameDuration)
        .Field("_enemyMaxHpUpgrade", &BattleManager::_enemyMaxHpUpgrade)
        .Field("_defaultQuality", &BattleManager::_defaultQuality)
        .Field("_autoQuality", &BattleManager::_autoQuality);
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

void BattleManager::SnapFPS(FpsRecording& recording, const std::string& arena) {
    recording.AddSnapShot();
    const double elapsed = recording.ElapsedTime();
    if (elapsed > 5 && elapsed - platform::Time::UnscaledDeltaTime() <= 5) {
        SendFpsEvent("FPS_Game_Start", recording.AvgFPS(), arena);
    }
}

std::string BattleManager::ProcessorArchitecture() {
    return ProcessorArchitecture(platform::SystemInfo::ProcessorType(), platform::SystemInfo::Is64BitProcess());
}

std::string BattleManager::ProcessorArchitecture(std::string type, bool is64) {
    std::transform(type.begin(), type.end(), type.begin(), [](unsigned char c) { return std::toupper(c); });
    if (type.find("ARM") != std::string::npos) return is64 ? "ARM64" : "ARM";
    return is64 ? "x86_64" : "x86";
}

void BattleManager::SendFpsEvent(const std::string& eventName, double fps, const std::string& /*arena*/) {
    Analytics::Parameters parameters;
    parameters["fps"] = fps;
    parameters["processorType"] = platform::SystemInfo::ProcessorType();
    parameters["processorCount"] = platform::SystemInfo::ProcessorCount();
    parameters["processorArchitecture"] = ProcessorArchitecture();
    Analytics::RegisterThirdPartyEvent(eventName, std::move(parameters), Analytics::Platforms::ServiceAnalytics);
}

platform::Routine BattleManager::ReportFPS(float wait, float duration, std::string stage) {
    co_await platform::WaitForSeconds(wait);
    const auto startFrame = platform::Time::FrameCount();
    const double startReal = platform::Time::RealtimeSinceStartupAsDouble();
    co_await platform::WaitForSeconds(duration);
    const double seconds = platform::Time::RealtimeSinceStartupAsDouble() - startReal;
    const auto frames = static_cast<double>(platform::Time::FrameCount() - startFrame);
    Analytics::Parameters parameters;
    parameters["fps"] = seconds > 0 ? static_cast<int>(std::nearbyint(frames / seconds)) : 0;
    parameters["stage"] = stage;
    parameters["timeSpan"] = static_cast<float>(seconds);
    parameters["processorType"] = platform::SystemInfo::ProcessorType();
    parameters["processorCount"] = platform::SystemInfo::ProcessorCount();
    parameters["processorArchitecture"] = ProcessorArchitecture();
    Analytics::RegisterThirdPartyEvent("FPS", std::move(parameters), Analytics::Platforms::ServiceAnalytics);
}

}  // namespace quillon

/*
 * Launches raids and keeps the state and rules they share: registered enemies, the clock, MMR
 * changes, the streak and the encounter history. Attack and AttackSelf each fill a RaidArgs and
 * pass through Start, where raidRunning_ admits one raid, a Raid is made and its routine is
 * started with the task source whose task the caller gets. Awake has to open the stored values
 * before an encounter method runs, because their accessors dereference pointers that are set
 * there. The progress figures likewise need SetBattleTime and StartBattleClock first.
 */
#include "raids/battle/BattleManager.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "base/slots/DungeonBlockInstance.h"
#include "combat/enemies/Enemy.h"
#include "base/stats/PlayerStats.h"
#include "core/model/GameState.h"
#include "core/model/Player.h"
#include "core/persistence/DataSourceExt.h"
#include "core/persistence/PreferencesDataSource.h"
#include "core/analytics/Analytics.h"
#include "platform/app/Device.h"
#include "platform/loop/Time.h"
#include "base/abilities/AbilityModel.h"
#include "platform/content/ContentReader.h"
#include "platform/object/GameObject.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/math/SeededRandom.h"
#include "raids/encounters/BaseSpecialEncounter.h"
#include "raids/encounters/BossEncounterType.h"
#include "raids/encounters/SpecialEncounterExt.h"
#include "raids/encounters/SpecialEncounterType.h"
#include "raids/end/RaidEndRules.h"
#include "shared/ExtensionMethods.h"
#include "ui/raid/SpecialEncounterView.h"
#include "raids/opponents/BotGeneration.h"
#include "raids/props/PlaceObjectDirector.h"

namespace quillon {

// Each name is given apart from its member, so renaming a member leaves the string as it was;
// change a string only together with the content that uses it. Run-time state such as battleTime_
// and raid_ is left out of the list.
void BattleManager::Reflect(platform::Reflection<BattleManager>& r) {
    r.Field("MMR", &BattleManager::MMR)
        .Field("_gameDuration", &BattleManager::_gameDuration)
        .Field("_enemyMaxHpUpgrade", &BattleManager::_enemyMaxHpUpgrade)
        .Field("_defaultQuality", &BattleManager::_defaultQuality)
        .Field("_autoQuality", &BattleManager::_autoQuality)
        .Field("BattleTransition", &BattleManager::BattleTransition)
        .Field("SceneTransitionTo", &BattleManager::SceneTransitionTo)
        .Field("SceneTransitionFrom", &BattleManager::SceneTransitionFrom)
        .Field("BeforeBattleUI", &BattleManager::BeforeBattleUI)
        .Field("RaidUIView", &BattleManager::RaidUIView)
        .Field("PortalEffect", &BattleManager::PortalEffect)
        .Field("RaidEnd", &BattleManager::RaidEnd)
        .Field("EndTestDefenses", &BattleManager::EndTestDefenses)
        .Field("PlaceablesDirector", &BattleManager::PlaceablesDirector)
        .Field("BotGenerator", &BattleManager::BotGenerator)
        .Field("SpawnEffectPrefab", &BattleManager::SpawnEffectPrefab)
        .Field("MMRPerStars", &BattleManager::MMRPerStars)
        .Field("_tutorialUpgrades", &BattleManager::_tutorialUpgrades)
        .Field("_levelUpSteps", &BattleManager::_levelUpSteps)
        .Field("UpgradeCardPicker", &BattleManager::UpgradeCardPicker)
        .Field("_initialActions", &BattleManager::_initialActions)
        .Field("_maxExtraAbilities", &BattleManager::_maxExtraAbilities)
        .Field("_encounterStartNormTime", &BattleManager::_encounterStartNormTime)
        .Field("_possibleEncounters", &BattleManager::_possibleEncounters)
        .Field("_specialEncounterPopup", &BattleManager::_specialEncounterPopup)
        .Field("_specialEncounterClearedPopup", &BattleManager::_specialEncounterClearedPopup)
        .Field("OnBattleStarted", &BattleManager::OnBattleStarted)
        .Field("OnBattleEnded", &BattleManager::OnBattleEnded)
        .Field("EliteSpawned", &BattleManager::EliteSpawned)
        .Field("OnEnemySpawned", &BattleManager::OnEnemySpawned);
}

void BattleManager::Awake() {
    // A duplicate destroys itself here but still opens the stored values, as the first one did.
    MonoSingleton<BattleManager>::Awake();
    OpenStoredValues();
    // The result is not used: a short table is reported, and the manager carries on.
    ValidateStarTable();
}

bool BattleManager::ValidateStarTable() const {
    // Only a table that is too short fails; extra entries pass without a report.
    if (MMRPerStars.size() >= RaidEndRules::MMR_PER_STARS_COUNT) return true;
    platform::ContentReader::Report(
        "BattleManager on '" + GetGameObject()->Name() + "'", "MMRPerStars",
        "the table has " + std::to_string(MMRPerStars.size()) +
            " entries but raids give 0 to 3 stars; the missing stars change no MMR. List four values.");
    return false;
}

void BattleManager::OnDestroy() {
    // A raid still running stops with its owner; its task ends so that nobody waits for ever.
    if (raidRunning_) {
        // Cancelled while raidRunning_ is still set, so code that continues from the task at once
        // and asks for another raid is refused.
        _attackTask.TrySetCanceled();
        raidRunning_ = false;
    }
    enemyDefeats_.clear();
}

void BattleManager::OnApplicationPause(bool paused) {
    // raid_ outlives its routine, and every pause, as well as the quit, calls this on the same
    // raid, so PayRewards has to cope with repeated calls.
    if (paused && raid_) raid_->PayRewards();
}

void BattleManager::OnApplicationQuit() {
    if (raid_) raid_->PayRewards();
}

// ---- Starting a raid ---------------------------------------------------------------------------

platform::Task<> BattleManager::Attack(Difficulty difficulty, std::shared_ptr<CharacterInstance> avatar,
                                       DungeonBlockModel* block, std::optional<std::string> name) {
    RaidArgs args;
    args.difficulty = difficulty;
    args.avatar = std::move(avatar);
    args.block = block;
    args.name = std::move(name);
    return Start(std::move(args), "battle_start", "battle_end");
}

// The args keep a pointer to the caller's block instance, so it must live for as long as the raid
// uses it. The separate stage names keep frame rates of these raids apart from those of Attack in
// the reports.
platform::Task<> BattleManager::AttackSelf(std::shared_ptr<CharacterInstance> avatar, DungeonBlockInstance& block) {
    RaidArgs args;
    args.difficulty = Difficulty::VeryEasy;
    args.avatar = std::move(avatar);
    args.block = block.Model();
    args.self = true;
    args.overrideBlock = &block;
    return Start(std::move(args), "battle_start_self", "battle_end_self");
}

// Starts a raid and returns a task for its end. The steps are ordered so that a listener or
// routine that calls back into the manager finds consistent state.
platform::Task<> BattleManager::Start(RaidArgs args, const char* startStage, const char* endStage) {
    if (raidRunning_) {
        platform::Log::Warning(
            "A raid was asked for while one is running; it is refused. Wait for the running raid's end screen.");
        paidRaidCost_.reset();
        platform::TaskCompletionSource<> refused;
        refused.TrySetResult();
        return refused.GetTask();
    }
    // Takes the cost and empties the field in one step, so a later raid that was not paid for
    // cannot carry this payment.
    args.paidCost = std::exchange(paidRaidCost_, std::nullopt);
    _attackTask = platform::TaskCompletionSource<>();
    // Set before OnBattleStarted, so a listener that asks for a raid is refused instead of
    // starting a second one. During that event CurrentRaid() still gives the previous raid.
    raidRunning_ = true;
    OnBattleStarted.Invoke();
    raid_ = std::make_shared<Raid>(*this, std::move(args));
    // Fetched before the routine starts: if the raid ends at once and another Start replaces
    // _attackTask, the caller still holds the task of its own raid.
    platform::Task<> task = _attackTask.GetTask();
    _raidRoutine = StartRoutine(raid_->Run(_attackTask));
    // Old reports are stopped before their handles are overwritten; afterwards nothing could reach
    // them.
    if (_reportOnStart.IsRunning()) StopRoutine(_reportOnStart);
    if (_reportOnEnd.IsRunning()) StopRoutine(_reportOnEnd);
    // The raid may already have ended by now, and then no report is wanted. The end report's wait
    // is fixed here from the current battle length: 180 s gives a wait of 150 s and a measurement
    // over the next 5.
    if (raidRunning_) {
        _reportOnStart = StartRoutine(ReportFPS(5, 5, startStage));
        _reportOnEnd = StartRoutine(ReportFPS(BattleTime() - 30, 5, endStage));
    }
    return task;
}

// Lets Start accept a raid again. A report stopped in the middle of its wait sends no event.
void BattleManager::RaidRoutineEnded() {
    raidRunning_ = false;
    if (_reportOnStart.IsRunning()) StopRoutine(_reportOnStart);
    if (_reportOnEnd.IsRunning()) StopRoutine(_reportOnEnd);
}

// ---- Raid enemies ------------------------------------------------------------------------------

platform::DisposablePtr BattleManager::ListenToDefeat(Enemy& enemy, std::function<void()> onDefeat) {
    return enemy.OnDefeated.Subscribe(std::move(onDefeat));
}

void BattleManager::AddEnemy(Enemy& runtimeEnemy) {
    // The listener holds Refs instead of raw pointers because the enemy or the manager may be gone
    // when it fires; it then does nothing.
    platform::Ref<Enemy> enemy(&runtimeEnemy);
    platform::Ref<BattleManager> self(this);
    enemyDefeats_.push_back(ListenToDefeat(runtimeEnemy, [enemy, self] {
        Enemy* defeated = enemy.Get();
        BattleManager* manager = self.Get();
        if (!defeated || !manager) return;
        PlayerStats::IncrementStat("Kill_" + defeated->Name, 1);
        manager->OnEnemyKilled.OnNext(defeated);
    }));
    // Both events run before the enemy joins _runtimeEnemies, so their listeners do not find it in
    // RuntimeEnemies() yet.
    if (runtimeEnemy.IsElite()) EliteSpawned.Invoke(&runtimeEnemy);
    OnEnemySpawned.Invoke(&runtimeEnemy);
    _runtimeEnemies.push_back(enemy);
}

void BattleManager::KillAllEnemies() {
    // The listeners go first, so nothing raised by the removal below can count as a kill or reach
    // OnEnemyKilled.
    enemyDefeats_.clear();
    for (const auto& enemy : _runtimeEnemies) {
        if (Enemy* alive = enemy.Get()) alive->KillImmediateNoLoot();
    }
    _runtimeEnemies.clear();
}

// Forgets the enemies without touching them: they stay in the scene, but their defeats no longer
// count for the raid.
void BattleManager::ClearRuntimeEnemies() {
    enemyDefeats_.clear();
    _runtimeEnemies.clear();
}

// ---- Raid rules --------------------------------------------------------------------------------

void BattleManager::OpenStoredValues() {
    // All the stored properties share this one source.
    dataSource_ = std::make_shared<PreferencesDataSource>();
    _gamesSinceSpecialEncounter = std::make_unique<DataSourceProperty<std::map<std::string, int>>>(
        DataSourceExt::ToDictProperty<std::string, int>(dataSource_, "GamesSinceSpecialEncounter"));
    _lastEncounterTypeByEncounter = std::make_unique<DataSourceProperty<std::map<std::string, std::string>>>(
        DataSourceExt::ToDictProperty<std::string, std::string>(dataSource_, "LastEncounterTypeByEncounter"));
    // Copied so that the callback captures a plain int and not the manager; a later change of
    // _defaultQuality does not reach the stored property.
    const int defaultQuality = _defaultQuality;
    _lastGameQualitySettings = std::make_unique<DataSourceProperty<int>>(DataSourceExt::ToIntProperty(
        dataSource_, "last_game_quality_settings", [defaultQuality] { return defaultQuality; }, true));
}

// A missing player or MMR resource reads as 0, the same as an empty holding, so callers cannot
// tell these cases apart.
int BattleManager::GetPlayerMMR() const {
    Player* player = GameState::CurrentPlayer();
    if (!player || !MMR) return 0;
    return GameState::TruncateAmount(player->Economy().Amount(MMR));
}

// Only returns the length; the caller has to pass it to SetBattleTime. The sort reorders the
// authored table itself, and rows with equal FromMMR keep their order, so the last of them wins.
float BattleManager::CalcualteBattleTime() {
    std::stable_sort(_gameDuration.begin(), _gameDuration.end(),
                     [](const GameDurationStep& a, const GameDurationStep& b) { return a.FromMMR < b.FromMMR; });
    const int mmr = GetPlayerMMR();
    float result = FALLBACK_BATTLE_TIME;
    // The last row that starts below the MMR decides. With the default table, MMR 110 passes rows
    // 0 and 100 but not 120, giving 120 s.
    for (const GameDurationStep& step : _gameDuration) {
        if (step.FromMMR < mmr) result = step.GameDuration;
    }
    return result;
}

void BattleManager::StartBattleClock() { _battleStartTime = platform::Time::GetTime(); }

float BattleManager::ElapsedBattleTime() const { return platform::Time::GetTime() - _battleStartTime; }

// 45 s into a 180 s raid gives 0.25. battleTime_ starts at 0, so a length must be set before this
// is called.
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
        // Holding 6 and losing 10 takes 6. The exact amount is used, not the truncated one, so a
        // holding of 6.5 also ends at 0, and a negative holding gives a loss of 0.
        const float loss = std::min(static_cast<float>(-mmr), std::max(0.0f, economy.Amount(MMR)));
        economy.TryPurchase(MMR, loss);
    }
}

int BattleManager::OutcomeStreak() { return platform::PlayerPrefs::GetInt(OUTCOME_STREAK_KEY, 0); }

// An outcome with the sign of the stored streak extends it, while the other sign restarts it: from
// 3 a win gives 4 and a loss gives -1; from -2 a loss gives -3. A stored 0 becomes 1 or -1.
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
    // True only for the sample that crosses the 5 s mark, which keeps the event from repeating
    // every frame: at 5.01 s with a frame of 0.016 s, the previous sample was at 4.994 s.
    if (elapsed > 5 && elapsed - platform::Time::UnscaledDeltaTime() <= 5) {
        SendFpsEvent("FPS_Game_Start", recording.AvgFPS(), arena);
    }
}

std::string BattleManager::ProcessorArchitecture() {
    return ProcessorArchitecture(platform::SystemInfo::ProcessorType(), platform::SystemInfo::Is64BitProcess());
}

// Works from its arguments alone; the other overload supplies the device's values. A processor
// name without "ARM" in any letter case counts as x86.
std::string BattleManager::ProcessorArchitecture(std::string type, bool is64) {
    // The unsigned char parameter matters: toupper is undefined for negative values, which a plain
    // char can hold.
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

// The stage is taken by value because the routine outlives the call that starts it; a reference
// could dangle after the first wait.
platform::Routine BattleManager::ReportFPS(float wait, float duration, std::string stage) {
    co_await platform::WaitForSeconds(wait);
    const auto startFrame = platform::Time::FrameCount();
    const double startReal = platform::Time::RealtimeSinceStartupAsDouble();
    // The wait is in scaled time but the rate is divided by real time, so slow motion does not
    // distort it: at half speed 5 s last 10 real seconds, and 600 frames still give 60.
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

// ---- Special encounters -------------------------------------------------------------------------

std::vector<BaseSpecialEncounter*> BattleManager::GetTriggeredSpecialEncounters() {
    // MMR and the stored counts are read once, so every roll in this call uses the same figures.
    // An encounter without a stored count is treated as having 0 games.
    const int mmr = GetPlayerMMR();
    const auto games = GamesSinceSpecialEncounter().SafeLoad(std::map<std::string, int>{});
    platform::SeededRandom random;
    auto chance = [&](const BaseSpecialEncounter& e) {
        const auto it = games.find(e.ToString());
        return e.GetChance(mmr, it != games.end() ? it->second : 0);
    };
    std::vector<BaseSpecialEncounter*> triggered;
    std::vector<BaseSpecialEncounter*> exclusive;
    for (BaseSpecialEncounter* e : _possibleEncounters) {
        if (e && !e->Additive) exclusive.push_back(e);
    }
    if (!exclusive.empty()) {
        // The product is the chance that no exclusive encounter comes up. Chances of 0.2 and 0.5
        // give 0.8 * 0.5 = 0.4, so one of them triggers 60% of the time; the same chances then
        // weigh the choice between them.
        float none = 1;
        for (BaseSpecialEncounter* e : exclusive) none *= 1 - chance(*e);
        if (random.NextFloat() < 1 - none) {
            triggered.push_back(ExtensionMethods::ChooseRandom(exclusive, [&](BaseSpecialEncounter* e) { return chance(*e); }));
        }
    }
    // Additive encounters roll independently of the exclusive result and of each other, so several
    // can join the same raid.
    for (BaseSpecialEncounter* e : _possibleEncounters) {
        if (e && e->Additive && random.NextFloat() < chance(*e)) triggered.push_back(e);
    }
    return triggered;
}

// Only reads the history; the type is remembered when OnSpecialEncounter saves it. An encounter
// not met before leaves the ignore list empty.
SpecialEncounterType& BattleManager::GetEncounterType(const BaseSpecialEncounter& encounter) {
    const auto last = LastEncounterTypeByEncounter().SafeLoad(std::map<std::string, std::string>{});
    std::vector<std::string> ignore;
    if (const auto it = last.find(encounter.ToString()); it != last.end()) ignore.push_back(it->second);
    return SpecialEncounterExt::GetEncounterType(encounter, GetPlayerMMR(), ignore);
}

void BattleManager::SaveLastMetEncounter(const BaseSpecialEncounter& encounter, const SpecialEncounterType& type) {
    // The whole map is loaded, changed and written back, so the entries of other encounters
    // survive.
    auto last = LastEncounterTypeByEncounter().SafeLoad(std::map<std::string, std::string>{});
    last[encounter.ToString()] = type.ToString();
    LastEncounterTypeByEncounter().SetValue(last);
}

void BattleManager::IncrementGamesSinceSpecialEncounter(const std::vector<BaseSpecialEncounter*>& triggered) {
    auto games = GamesSinceSpecialEncounter().SafeLoad(std::map<std::string, int>{});
    for (BaseSpecialEncounter* e : _possibleEncounters) {
        if (!e) continue;
        const std::string key = e->ToString();
        if (std::find(triggered.begin(), triggered.end(), e) != triggered.end()) {
            games[key] = 0;
        } else {
            // A key seen for the first time starts from 0 and becomes 1. Stored counts of
            // encounters no longer in the possible list are left as they are.
            games[key] += 1;
        }
    }
    GamesSinceSpecialEncounter().SetValue(games);
    platform::PlayerPrefs::Save();
}

void BattleManager::OnSpecialEncounter(BaseSpecialEncounter& encounter, SpecialEncounterType& type) {
    // Saved before the popup check, so the type is remembered even when there is no popup to show.
    // An encounter's own popup takes precedence over the shared one.
    SaveLastMetEncounter(encounter, type);
    const platform::Template* popup = encounter.Popup ? encounter.Popup : _specialEncounterPopup;
    if (!popup) return;
    if (auto* view = platform::InstantiateAs<SpecialEncounterView>(*popup)) {
        view->Populate(&encounter, &type);
        platform::Destroy(view->GetGameObject(), ENCOUNTER_POPUP_SECONDS);
    }
}

void BattleManager::OnSpecialEncounterCleared(BaseSpecialEncounter& encounter, SpecialEncounterType& type) {
    if (_specialEncounterClearedPopup) {
        if (auto* view = platform::InstantiateAs<SpecialEncounterView>(*_specialEncounterClearedPopup)) {
            view->Populate(&encounter, &type);
            platform::Destroy(view->GetGameObject(), ENCOUNTER_POPUP_SECONDS);
        }
    }
    // Outside the popup block, so the MMR is paid even if no popup is set or its view cannot be
    // made.
    AddMMR(type.Reward.MMR);
}

bool BattleManager::HasKilledAllForEncounter(const BaseSpecialEncounter& encounter, const BossEncounterType& type) const {
    // Looked up with find so that asking adds no entry. An encounter without a recorded kill gives
    // false, and the count must equal the total: with 3 enemies, 2 kills give false and 3 give
    // true.
    const auto it = _bossEnemiesKilled.find(&encounter);
    return it != _bossEnemiesKilled.end() && it->second == type.TotalEnemies();
}

}  // namespace quillon

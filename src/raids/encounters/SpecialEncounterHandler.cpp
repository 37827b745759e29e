/*
 * Watches the battle's progress and announces boss encounters when their time comes. The
 * constructor filters the chosen encounters down to boss pairs, and each Handle call compares
 * those still pending with the current progress, notifies the callback first and the event second,
 * then drops them.
 */
#include "raids/encounters/SpecialEncounterHandler.h"

#include "raids/battle/BattleManager.h"
#include "raids/encounters/BossEncounter.h"

namespace quillon {

SpecialEncounterHandler::SpecialEncounterHandler(float defaultEncounterTime, Encounters triggeredEncounters,
                                                 BossCallback onBossEncounter)
    : _defaultEncounterTime(defaultEncounterTime),
      _battleManager(BattleManager::ExistingInstance()),
      _onBossEncounter(std::move(onBossEncounter)),
      _triggeredEncounters(std::move(triggeredEncounters)) {
    // Reads the member, because the parameter of similar name has already been moved from.
    for (const auto& [encounter, type] : _triggeredEncounters) {
        auto* boss = dynamic_cast<BossEncounter*>(encounter);
        auto* bossType = dynamic_cast<BossEncounterType*>(type);
        if (boss && bossType) _bossEncounters.emplace_back(boss, bossType);
    }
}

float SpecialEncounterHandler::GetEncounterTime(const SpecialEncounterType& type) const {
    return type.UseEncounterTimeOverride ? type.EncounterTimeOverride : _defaultEncounterTime;
}

void SpecialEncounterHandler::Handle() {
    BattleManager* manager = _battleManager.Get();
    if (!manager) return;
    const float progress = manager->CurrentBattleProgress();
    std::vector<std::pair<BossEncounter*, BossEncounterType*>> fired;
    for (const auto& [encounter, type] : _bossEncounters) {
        // With a time of 0.5, progress 0.49 waits and 0.5 fires.
        if (GetEncounterTime(*type) > progress) continue;
        if (_onBossEncounter) _onBossEncounter(*encounter, *type);
        OnSpecialEncounter.Invoke(*encounter, *type);
        fired.emplace_back(encounter, type);
    }
    // Removal waits until the loop is over, since erasing inside it would invalidate its
    // iterators.
    for (const auto& entry : fired) std::erase(_bossEncounters, entry);
}

}  // namespace quillon

/*
 * Registers the boss type's fields and adds up its enemies, a total that validation uses to reject
 * an encounter with nothing to kill.
 */
#include "raids/encounters/BossEncounterType.h"

#include "platform/content/AssetIssues.h"

namespace quillon {

void BossEncounterType::Reflect(platform::Reflection<BossEncounterType>& r) {
    r.Base<SpecialEncounterType>()
        .Field("_enemiesToSpawn", &BossEncounterType::_enemiesToSpawn)
        .Field("RewardCondition", &BossEncounterType::RewardCondition);
}

int BossEncounterType::TotalEnemies() const {
    int total = 0;
    for (const EnemySpawnParams& entry : _enemiesToSpawn) total += entry.Amount;
    return total;
}

void BossEncounterType::Validate(platform::AssetIssues& issues) const {
    // Testing the sum rather than the list also catches entries whose amounts are all zero.
    if (TotalEnemies() <= 0) {
        issues.Report("_enemiesToSpawn",
                      "the boss encounter spawns no enemy, so it could never be cleared; give it at least one enemy");
    }
}

}  // namespace quillon

#pragma once

#include <vector>

#include "raids/encounters/BossRewardCondition.h"
#include "raids/encounters/EnemySpawnParams.h"
#include "raids/encounters/SpecialEncounterType.h"

namespace quillon {

// A boss encounter's kind: the enemies it brings next to the hero and when its reward is earned.
class BossEncounterType : public SpecialEncounterType {
    QUILLON_ASSET(BossEncounterType)

public:
    static void Reflect(platform::Reflection<BossEncounterType>& r);
    void Validate(platform::AssetIssues& issues) const override;

    const std::vector<EnemySpawnParams>& EnemiesToSpawn() const { return _enemiesToSpawn; }
    int TotalEnemies() const;

    std::vector<EnemySpawnParams> _enemiesToSpawn;
    BossRewardCondition RewardCondition = BossRewardCondition::KillAll;
};

}  // namespace quillon

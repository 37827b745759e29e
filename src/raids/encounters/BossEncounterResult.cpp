/*
 * Summarises a finished boss encounter. The constructor derives the reward from the type's
 * condition, while progress and victory are computed on demand from the kill counts alone.
 */
#include "raids/encounters/BossEncounterResult.h"

#include <cmath>
#include <limits>
#include <stdexcept>

#include "raids/encounters/BossEncounterType.h"

namespace quillon {

BossEncounterResult::BossEncounterResult(BaseSpecialEncounter* encounter, BossEncounterType* type, int killed, int total,
                                         bool survived)
    : Encounter(encounter), EncounterType(type), EnemiesKilled(killed), TotalEnemies(total), Survived(survived) {
    // Without a type there is no condition to check, so the reward stays empty.
    if (type) Reward = GetReward(*type, killed, total, survived);
}

std::optional<RewardParams> BossEncounterResult::GetReward(const BossEncounterType& type, int killed, int total,
                                                           bool survived) {
    switch (type.RewardCondition) {
        case BossRewardCondition::KillAll: return killed == total ? std::optional(type.Reward) : std::nullopt;
        case BossRewardCondition::Survive: return survived ? std::optional(type.Reward) : std::nullopt;
    }
    // Reached only by a value outside the enum; the constructor then throws too.
    throw std::invalid_argument("BossEncounterResult: the reward condition is not supported");
}

float BossEncounterResult::NormalizedProgress() const {
    return TotalEnemies != 0 ? static_cast<float>(EnemiesKilled) / static_cast<float>(TotalEnemies) : 0.0f;
}

bool BossEncounterResult::Victory() const {
    // Surviving with 2 of 3 killed can earn a Survive reward, yet it is no victory here.
    return std::fabs(NormalizedProgress() - 1.0f) <= std::numeric_limits<float>::epsilon();
}

}  // namespace quillon

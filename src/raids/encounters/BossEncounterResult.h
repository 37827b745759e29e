#pragma once

#include <optional>

#include "raids/encounters/RewardParams.h"

namespace quillon {

class BaseSpecialEncounter;
class BossEncounterType;

// A summary of one boss encounter: how many of its enemies fell, whether the hero survived, and
// the reward that earns by the type's condition.
struct BossEncounterResult {
    BossEncounterResult(BaseSpecialEncounter* encounter, BossEncounterType* type, int killed, int total, bool survived);

    BaseSpecialEncounter* Encounter = nullptr;
    BossEncounterType* EncounterType = nullptr;
    int EnemiesKilled = 0;
    int TotalEnemies = 0;
    std::optional<RewardParams> Reward;
    bool Survived = false;

    float NormalizedProgress() const;
    bool Victory() const;
    static std::optional<RewardParams> GetReward(const BossEncounterType& type, int killed, int total, bool survived);
};

}  // namespace quillon

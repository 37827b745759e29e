#pragma once

#include <span>
#include <vector>

#include "core/upgrades/Upgrade.h"
#include "platform/content/ContentFields.h"
#include "platform/content/Template.h"
#include "platform/math/MathTypes.h"

namespace quillon {

class Enemy;

// One group of a boss encounter: which enemy, how many, with which upgrades and loot.
struct EnemySpawnParams {
    const platform::Template* Enemy = nullptr;
    int Amount = 1;
    std::vector<Upgrade*> _upgrades;
    bool DisableLoot = false;
    // Replaces the enemy's coin drop when set.
    const platform::Template* ReplaceDrop = nullptr;
    bool ForceElite = false;

    const std::vector<Upgrade*>& Upgrades() const { return _upgrades; }
    // One enemy per position for the first Amount positions.
    std::vector<quillon::Enemy*> Spawn(std::span<const platform::Vector3> positions) const;
    // The enemy at `position` under `parent`, with the upgrades, loot and elite settings applied;
    // none (logged) for a template without an Enemy.
    quillon::Enemy* Spawn(const platform::Vector3& position, platform::Transform* parent) const;
};
QUILLON_FIELDS_OF(EnemySpawnParams, Enemy, Amount, _upgrades, DisableLoot, ReplaceDrop, ForceElite)

}  // namespace quillon

#pragma once

#include "combat/abilities/Attack.h"

namespace quillon {

// A spawned shot: moves, shows its effects and removes itself; its Damagers do the damage.
// Spawners may aim it with UpdateTarget right after creating it.
class Projectile : public Attack {
public:
    virtual void UpdateTarget(platform::Vector3 target, bool useTransform) = 0;
};

}  // namespace quillon

#pragma once

#include "platform/content/Reflection.h"
#include <memory>
#include <vector>

#include "base/buildings/SlotOccupierModel.h"
#include "platform/content/Template.h"
#include "platform/rendering/Material.h"
#include "shared/LerpedSteps.h"

namespace quillon {

// The building kind that decides which enemies defend a base: its first enemy template is
// spawned on the SpawnSteps schedule in a raid.
class BarracksOccupierModel : public SlotOccupierModel {
    QUILLON_ASSET(BarracksOccupierModel)

public:
    static void Reflect(platform::Reflection<BarracksOccupierModel>& r);
    BarracksOccupierModel() { UpgradeIntervals = 3; }

    // Enemy templates; only the first is spawned.
    std::vector<platform::Template*> Enemies;
    LerpedSteps SpawnSteps;
    float FirstSpawnDelay = 0.0f;
    float EliteChance = 0.0f;
    float EliteMaxValueChange = 0.5f;
    int MinimumMMRForProgression = 0;
    int MinInAttack = 0;
    int MaxInAttack = -1;
    float BarrackSpawnRadius = 12.0f;
    // Body materials by upgrade count.
    std::vector<std::shared_ptr<platform::Material>> VisualUpgradeChange;

    // The material for this many applied upgrades: entry floor(upgrades / UpgradeIntervals), the
    // last one past the end; none without materials.
    std::shared_ptr<platform::Material> GetCurrentVisuals(int upgrades) const;
    bool HasEnoughMMRForProgression() const { return PlayerHoldsMmr(MinimumMMRForProgression); }
    int SpawnAmount(float atTime, float gameTime) const { return SpawnSteps.GetStepCount(atTime, gameTime); }

    // Checks the enemy list as well (a barracks without an enemy spawns nothing, logged).
    void OnEnable() override;
};

}  // namespace quillon

/*
 * Picks the body material that matches a troop's upgrade count, checks the enemy list when the
 * definition is enabled, and registers the fields for reflection.
 */
#include "base/buildings/BarracksOccupierModel.h"

#include <cmath>

#include "platform/log/Log.h"

namespace quillon {

std::shared_ptr<platform::Material> BarracksOccupierModel::GetCurrentVisuals(int upgrades) const {
    if (VisualUpgradeChange.empty()) return nullptr;
    // With no positive interval every count reads as past the end.
    const float index = UpgradeIntervals > 0 ? std::floor(static_cast<float>(upgrades) / static_cast<float>(UpgradeIntervals))
                                             : static_cast<float>(VisualUpgradeChange.size());
    if (index < 0.0f) return VisualUpgradeChange.front();
    // With UpgradeIntervals 3 and four materials, 7 upgrades give floor(2.33) = 2, the third
    // entry, while 12 give 4 and fall back to the last. A missing interval sets the index to the
    // list size and so also ends here.
    if (index >= static_cast<float>(VisualUpgradeChange.size())) return VisualUpgradeChange.back();
    return VisualUpgradeChange[static_cast<std::size_t>(index)];
}

void BarracksOccupierModel::OnEnable() {
    SlotOccupierModel::OnEnable();
    // Only logs; the definition stays in use, and BarracksOccupierInstance::Spawn repeats this
    // test and returns null.
    if (Enemies.empty() || !Enemies.front()) {
        platform::Log::Error("Barracks definition '" + ObjectName() +
                             "' has no first enemy template; it spawns no troops. Give Enemies a template first.");
    }
}

void BarracksOccupierModel::Reflect(platform::Reflection<BarracksOccupierModel>& r) {
    r.Base<SlotOccupierModel>().Field("Enemies", &BarracksOccupierModel::Enemies)
     .Field("FirstSpawnDelay", &BarracksOccupierModel::FirstSpawnDelay)
     .Field("EliteChance", &BarracksOccupierModel::EliteChance)
     .Field("EliteMaxValueChange", &BarracksOccupierModel::EliteMaxValueChange)
     .Field("MinimumMMRForProgression", &BarracksOccupierModel::MinimumMMRForProgression)
     .Field("MinInAttack", &BarracksOccupierModel::MinInAttack)
     .Field("MaxInAttack", &BarracksOccupierModel::MaxInAttack)
     .Field("BarrackSpawnRadius", &BarracksOccupierModel::BarrackSpawnRadius)
     .Field("SpawnSteps", &BarracksOccupierModel::SpawnSteps);
}

}  // namespace quillon

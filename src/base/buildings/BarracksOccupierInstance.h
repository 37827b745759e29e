#pragma once

#include <map>
#include <string>

#include "base/buildings/BarracksOccupierModel.h"
#include "base/buildings/SlotOccupierInstance.h"
#include "core/upgrades/IUpgrade.h"
#include "platform/math/MathTypes.h"
#include "platform/object/GameObject.h"

namespace quillon {

// A barracks: spawns its model's first enemy with its upgrades, possibly elite. Only the elite
// bonus changes anything; spawn time and interval upgrades are kept and read by nothing.
class BarracksOccupierInstance : public SlotOccupierInstance, public IUpgradable_Old {
public:
    static constexpr const char* SPAWN_TIME_UPGRADE = "spawntime";
    static constexpr const char* SPAWN_INTERVAL_UPGRADE = "spawninterval";
    static constexpr const char* Elite_UPGRADE = "elite";

    BarracksOccupierModel* BarrackModel() const { return dynamic_cast<BarracksOccupierModel*>(Model); }
    float EffectiveEliteChance() const;

    // A troop at a random point around the building (within BarrackSpawnRadius each way).
    platform::GameObject* Spawn();
    // The first enemy template at `position`, with the upgrades applied; none (logged) without one.
    platform::GameObject* Spawn(const platform::Vector3& position);
    // Elite roll, then each upgrade Amount times on every upgradable component of the troop
    // with a random factor, then the body material for the number applied. Returns that number.
    int ApplyUpgradesToSpawn(platform::GameObject& enemy);
    // Whether the last troop given upgrades rolled elite.
    bool LastSpawnWasElite() const { return lastElite_; }
    void RefreshUpgrades();

    void Upgrade(const std::string& upgrade, float value) override;
    const std::map<std::string, float>& OriginalValues() const override;
    void Reset() override;

    float _spawnTimeUpgrade = 0.0f;
    float _spawnIntervalUpgrade = 0.0f;
    float _eliteChanceUpgrade = 0.0f;

private:
    friend class SlotOccupierInstance;
    BarracksOccupierInstance() = default;

    mutable std::map<std::string, float> originalValues_;
    bool lastElite_ = false;
};

}  // namespace quillon

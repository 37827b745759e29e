#pragma once

#include "platform/content/Reflection.h"
#include "base/buildings/SlotOccupierModel.h"
#include "core/model/ResourceModel.h"
#include "platform/content/Template.h"

namespace quillon {

// The building kind that produces a resource over real time into a capacity.
class MinerOccupierModel : public SlotOccupierModel {
    QUILLON_ASSET(MinerOccupierModel)

public:
    static void Reflect(platform::Reflection<MinerOccupierModel>& r);
    MinerOccupierModel() { UpgradeIntervals = 3; }

    // The share of the capacity above which the amount can be collected.
    float MinCollectThreshold = 0.1f;
    ResourceModel* MinableResource = nullptr;
    platform::Template* CollectNotifier = nullptr;
    // Ticks per second.
    float MiningSpeed = 1.0f;
    // Resource per tick.
    float MiningAmount = 1.0f;
    float Capacity = 100.0f;

    float _resourcePerSecond = 0.0f;
    float _resourcePerHour = 0.0f;
    float _timeToFullCapacityHours = 0.0f;

    void OnValidate() override;
    // Checks the rates as well (a miner that cannot produce, or has no resource, is logged).
    void OnEnable() override;
};

}  // namespace quillon

/*
 * Derives the yield per second and per hour and the hours until full from the authored rates, and
 * logs definitions that can't produce or have no resource. The derived figures ignore upgrades.
 */
#include "base/buildings/MinerOccupierModel.h"

#include "platform/log/Log.h"

namespace quillon {

void MinerOccupierModel::OnValidate() {
    SlotOccupierModel::OnValidate();
    _resourcePerSecond = MiningSpeed * MiningAmount;
    _resourcePerHour = _resourcePerSecond * 3600.0f;
    // The default rates give 1 per second and 3600 per hour, so a capacity of 100 fills in about
    // 0.028 hours, or 100 seconds. Without a positive yield the result is 0, which avoids a
    // division by zero.
    _timeToFullCapacityHours = _resourcePerHour > 0.0f ? Capacity / _resourcePerHour : 0.0f;
}

void MinerOccupierModel::OnEnable() {
    SlotOccupierModel::OnEnable();
    const std::string where = "Miner definition '" + ObjectName() + "'";
    // Written as negated comparisons so that NaN is reported too; a test for <= 0 would let it
    // through.
    if (!(MiningSpeed > 0.0f) || !(MiningAmount > 0.0f) || !(Capacity > 0.0f)) {
        platform::Log::Error(where + " has MiningSpeed " + std::to_string(MiningSpeed) + ", MiningAmount " +
                             std::to_string(MiningAmount) + " and Capacity " + std::to_string(Capacity) +
                             "; it produces nothing. Make all three positive.");
    }
    if (!MinableResource) {
        platform::Log::Error(where + " has no MinableResource; collecting from it adds nothing. Name the resource it mines.");
    }
}

void MinerOccupierModel::Reflect(platform::Reflection<MinerOccupierModel>& r) {
    r.Base<SlotOccupierModel>().Field("MinCollectThreshold", &MinerOccupierModel::MinCollectThreshold)
     .Field("MinableResource", &MinerOccupierModel::MinableResource)
     .Field("CollectNotifier", &MinerOccupierModel::CollectNotifier)
     .Field("MiningSpeed", &MinerOccupierModel::MiningSpeed)
     .Field("MiningAmount", &MinerOccupierModel::MiningAmount)
     .Field("Capacity", &MinerOccupierModel::Capacity);
}

}  // namespace quillon

#pragma once

#include <map>
#include <optional>
#include <string>

#include "base/buildings/MinerOccupierModel.h"
#include "base/buildings/SlotOccupierInstance.h"
#include "base/buildings/WorkStatus.h"
#include "core/upgrades/IUpgrade.h"

namespace quillon {

// A miner: produces while built, pays out on collection and takes capacity and rate upgrades.
// It has no production state while under construction, including during a level-up.
class MinerOccupierInstance : public SlotOccupierInstance, public IUpgradable_Old {
public:
    static constexpr const char* CAPACITY_UPGRADE = "capacity";
    static constexpr const char* MINING_SPEED_UPGRADE = "miningspeed";
    static constexpr const char* MINING_AMOUNT = "miningamount";

    // The model when it is a miner's, else none.
    MinerOccupierModel* MiningModel() const { return dynamic_cast<MinerOccupierModel*>(Model); }
    float EffectiveMiningSpeed() const;
    float EffectiveMiningAmount() const;
    float EffectiveMiningCapacity() const;

    const std::optional<quillon::WorkStatus>& WorkStatus() const { return workStatus_; }
    // Stores the state and hands it to the view with the collect action.
    void SetWorkStatus(std::optional<quillon::WorkStatus> status);
    void NewWorkStatus();
    // Production back-dated by `progression` (the restore passes saved production plus time away).
    void NewWorkStatus(platform::TimeSpan progression);
    // The new rates over the same elapsed time.
    void ReinitializeCurrentWorkStatus();
    // Pays out what was produced and restarts production from zero; nothing without a state.
    void Collect();
    void RefreshUpgrades();

    void Upgrade(const std::string& upgrade, float value) override;
    const std::map<std::string, float>& OriginalValues() const override;
    void Reset() override;

    platform::Task<void> ProgressionInstance_OnTryLevelUp() override;
    void RecreateView() override;
    void OnFinishedConstrcution() override;

    float _capacityUpgrade = 0.0f;
    float _miningSpeedUpgrade = 0.0f;
    float _miningAmountUpgrade = 0.0f;

private:
    friend class SlotOccupierInstance;
    MinerOccupierInstance() = default;
    static platform::Task<void> LevelUp(std::shared_ptr<MinerOccupierInstance> self);
    void HandStateToView(SlotOccupierView* shown);

    std::optional<quillon::WorkStatus> workStatus_;
    mutable std::map<std::string, float> originalValues_;
};

}  // namespace quillon

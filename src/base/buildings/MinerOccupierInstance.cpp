/*
 * Runs a miner's production as a WorkStatus built from the model's rates plus the upgrade bonuses.
 * Every change of that state passes through SetWorkStatus, which also gives the view a callback
 * leading back to Collect. Collect pays the current player and starts a new state. A level-up
 * collects, clears the state and constructs; OnFinishedConstrcution then starts production again.
 */
#include "base/buildings/MinerOccupierInstance.h"

#include "base/buildings/MinerOccupierView.h"
#include "core/StringExt.h"
#include "core/model/GameState.h"
#include "platform/log/Log.h"

namespace quillon {

float MinerOccupierInstance::EffectiveMiningSpeed() const {
    const MinerOccupierModel* model = MiningModel();
    return (model ? model->MiningSpeed : 0.0f) + _miningSpeedUpgrade;
}
float MinerOccupierInstance::EffectiveMiningAmount() const {
    const MinerOccupierModel* model = MiningModel();
    return (model ? model->MiningAmount : 0.0f) + _miningAmountUpgrade;
}
float MinerOccupierInstance::EffectiveMiningCapacity() const {
    const MinerOccupierModel* model = MiningModel();
    return (model ? model->Capacity : 0.0f) + _capacityUpgrade;
}

void MinerOccupierInstance::SetWorkStatus(std::optional<quillon::WorkStatus> status) {
    workStatus_ = status;
    HandStateToView(View());
}

void MinerOccupierInstance::HandStateToView(SlotOccupierView* shown) {
    auto* view = dynamic_cast<MinerOccupierView*>(shown);
    if (!view) return;
    // The view keeps this callback, so it holds the miner weakly: it doesn't prolong the miner's
    // life, and a tap after the miner is gone does nothing.
    std::weak_ptr<SlotOccupierInstance> weak = weak_from_this();
    view->UpdateWorkStatus(workStatus_, [weak] {
        if (auto self = std::static_pointer_cast<MinerOccupierInstance>(weak.lock())) self->Collect();
    });
}

void MinerOccupierInstance::NewWorkStatus() { NewWorkStatus(platform::TimeSpan::Zero()); }

void MinerOccupierInstance::NewWorkStatus(platform::TimeSpan progression) {
    const MinerOccupierModel* model = MiningModel();
    // The speed is in ticks per second and is passed as seconds per tick: a speed of 4 becomes
    // 0.25.
    SetWorkStatus(quillon::WorkStatus(progression, 1.0f / EffectiveMiningSpeed(), EffectiveMiningAmount(),
                                      model ? model->MinCollectThreshold : 0.1f, EffectiveMiningCapacity(),
                                      model ? model->MinableResource : nullptr));
}

void MinerOccupierInstance::ReinitializeCurrentWorkStatus() {
    // Without a state, as during construction, nothing may start here; the bonuses are stored
    // already and count when construction finishes.
    if (workStatus_) NewWorkStatus(workStatus_->Elapsed());
}

void MinerOccupierInstance::Collect() {
    if (!workStatus_) {
        platform::Log::Warning("Miner '" + ObjectName() + "' has nothing to collect while it is under construction; nothing is paid.");
        return;
    }
    if (Player* player = GameState::CurrentPlayer()) {
        player->Economy().CollectResources(*workStatus_);
    } else {
        platform::Log::Error("Miner '" + ObjectName() + "' was collected without a current player; the amount is kept.");
        // Leaves before the restart below, which would wipe the unpaid production.
        return;
    }
    NewWorkStatus();
}

void MinerOccupierInstance::RefreshUpgrades() {
    _capacityUpgrade = 0.0f;
    _miningSpeedUpgrade = 0.0f;
    _miningAmountUpgrade = 0.0f;
    // Each matching call rebuilds the running state from the bonuses summed so far, keeping the
    // elapsed time, so the last one leaves it with the full sum.
    for (const quillon::Upgrade* upgrade : UpgradeInstances) Upgrade(upgrade->UpgradeKey(), upgrade->EffectiveValue());
}

void MinerOccupierInstance::Upgrade(const std::string& upgrade, float value) {
    const std::string key = StringExt::ToInvariant(upgrade);
    if (key == CAPACITY_UPGRADE) {
        _capacityUpgrade += value;
    } else if (key == MINING_SPEED_UPGRADE) {
        _miningSpeedUpgrade += value;
    } else if (key == MINING_AMOUNT) {
        _miningAmountUpgrade += value;
    } else {
        // An unknown key changes no bonus, so the state is not rebuilt.
        return;
    }
    ReinitializeCurrentWorkStatus();
}

const std::map<std::string, float>& MinerOccupierInstance::OriginalValues() const {
    const MinerOccupierModel* model = MiningModel();
    originalValues_ = {{CAPACITY_UPGRADE, model ? model->Capacity : 0.0f},
                       {MINING_SPEED_UPGRADE, model ? model->MiningSpeed : 0.0f},
                       {MINING_AMOUNT, model ? model->MiningAmount : 0.0f}};
    return originalValues_;
}

void MinerOccupierInstance::Reset() {
    _capacityUpgrade = 0.0f;
    _miningSpeedUpgrade = 0.0f;
    _miningAmountUpgrade = 0.0f;
}

platform::Task<void> MinerOccupierInstance::ProgressionInstance_OnTryLevelUp() {
    return LevelUp(std::static_pointer_cast<MinerOccupierInstance>(shared_from_this()));
}

// Takes the pointer by value so that the coroutine frame owns the miner while these steps run.
platform::Task<void> MinerOccupierInstance::LevelUp(std::shared_ptr<MinerOccupierInstance> self) {
    // Must come before the state is cleared, because Collect pays nothing without one.
    self->Collect();
    self->SetWorkStatus(std::nullopt);
    self->Construct();
    platform::Task<void> wait = self->BuildTask();
    // Gives up ownership before the wait, so a long construction doesn't keep a removed miner
    // alive. Nothing after this may touch the miner.
    self.reset();
    co_await wait;
}

void MinerOccupierInstance::RecreateView() {
    SlotOccupierInstance::RecreateView();
    // The new view knows neither state nor callback, so a placed miner hands them over again.
    if (Status() == SlotOccupierStatus::Placed) HandStateToView(CurrentView());
}

void MinerOccupierInstance::OnFinishedConstrcution() {
    SlotOccupierInstance::OnFinishedConstrcution();
    NewWorkStatus();
}

}  // namespace quillon

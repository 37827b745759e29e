#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/buildings/BuildStatus.h"
#include "base/buildings/SlotOccupierStatus.h"
#include "base/progression/ProgressionInstance.h"
#include "core/upgrades/Upgrade.h"
#include "platform/loop/CancellationToken.h"
#include "platform/loop/Task.h"
#include "platform/object/Ref.h"
#include "platform/reactive/Event.h"

namespace quillon {

class Slot;
class SlotOccupierModel;
class SlotOccupierView;

// A building placed in a slot: its model, view, level, own upgrade copies and construction.
//
// Constructions run on the local wall clock. A construction's wait ends when its time is over
// or when it is finished at once; either way the finish step runs once, and only for the
// construction that started that wait. Dispose cancels a pending construction.
class SlotOccupierInstance : public std::enable_shared_from_this<SlotOccupierInstance> {
public:
    // A building of the model's kind (miner, barracks, upgrade building) in the slot, FirstCreated,
    // at level 1, with its own upgrade copies. A model of no known kind logs an error and throws
    // std::logic_error.
    static std::shared_ptr<SlotOccupierInstance> Create(SlotOccupierModel* model, Slot* slot,
                                                        std::optional<std::uint32_t> identifier = std::nullopt);

    SlotOccupierInstance(const SlotOccupierInstance&) = delete;
    SlotOccupierInstance& operator=(const SlotOccupierInstance&) = delete;
    virtual ~SlotOccupierInstance();

    std::uint32_t Identifier = 0;
    std::string Name;
    SlotOccupierModel* Model = nullptr;
    std::shared_ptr<quillon::ProgressionInstance> ProgressionInstance;
    // Each entry is the model's asset (shared upgrades) or this building's own copy.
    std::vector<Upgrade*> UpgradeInstances;
    // "<model Name>_<identity>".
    const std::string& ObjectName() const { return objectName_; }

    Slot* CurrentSlot() const { return slot_; }
    // Makes this building the slot's occupier and moves the view onto the slot.
    void SetCurrentSlot(Slot* slot);
    // The view, made again first when it was destroyed (with the block scene); none without a template.
    SlotOccupierView* View();
    virtual void RecreateView();

    SlotOccupierStatus Status() const { return status_; }
    void SetStatus(SlotOccupierStatus status);

    const std::optional<BuildStatus>& TimeToBuild() const { return timeToBuild_; }
    bool IsBuilt() const { return !timeToBuild_.has_value(); }
    // Whole seconds left (truncated toward zero); 0 when built.
    int CurrentConstructionTime() const;
    // The wait of the current construction.
    const platform::Task<void>& BuildTask() const { return buildTask_; }

    // Constructs for the construction time of the current level, starting now.
    void Construct();
    // Resumes a construction after a restart: `progression` was done when the record was saved
    // and the time since `lastLogin` is added (at most the whole build time). Restore the level first.
    void ConstructAfterOffline(platform::TimeSpan progression, platform::DateTime lastLogin);
    // Finishes a pending construction inside this call; nothing when none is pending.
    void ForceFinishConstruction();

    // The level list's hook: constructs for the new level and returns that construction's wait.
    virtual platform::Task<void> ProgressionInstance_OnTryLevelUp();
    virtual void OnFinishedConstrcution();

    // Cancels a pending construction, raises Removed (the slot empties), leaves the slot and
    // destroys the view. Twice is harmless.
    void Dispose();
    bool IsDisposed() const { return disposed_; }

    float SumOfUpgrades() const;
    // SumOfUpgrades / (UpgradeIntervals x level); 0 when the model has no positive interval.
    float CurrentProgressionToNextLevel() const;

    int EffectiveConstructionTime() const;
    float EffectiveLevelUpCost() const;
    int EffectiveOrbReward() const;
    float EffectiveRarity0Weight() const;
    float EffectiveRarity1Weight() const;
    float EffectiveRarity2Weight() const;
    float AllWeight() const;
    // Each weight's share of AllWeight; an even split (logged) when the weights sum to 0 or less.
    std::vector<float> RarityTable() const;

    platform::Event<> Removed;
    platform::Event<> FinishedConstrucion;

    static std::uint32_t Counter;
    static std::vector<std::uint32_t> OccupierIdentifiersUsed;

protected:
    SlotOccupierInstance() = default;
    // The view as it is, without making it again.
    SlotOccupierView* CurrentView() const { return view_.Get(); }

private:
    void BeginConstruction(BuildStatus status);
    static platform::Task<void> AwaitConstruction(std::weak_ptr<SlotOccupierInstance> self, std::uint64_t construction);
    void SetUpUpgrades();

    Slot* slot_ = nullptr;
    platform::Ref<SlotOccupierView> view_;
    SlotOccupierStatus status_ = SlotOccupierStatus::FirstCreated;
    std::optional<BuildStatus> timeToBuild_;
    platform::CancellationTokenSource constructionToken_;
    platform::Task<void> buildTask_;
    std::uint64_t construction_ = 0;
    std::vector<std::unique_ptr<Upgrade>> ownUpgrades_;
    std::string objectName_;
    bool disposed_ = false;
};

}  // namespace quillon

/*
 * Carries a building through its life in a slot: creation from a definition, timed construction,
 * level-ups and disposal. Create chooses the concrete kind, then joins model, view, slot and level
 * list. A construction stores its BuildStatus, shows it on the view and starts a coroutine that
 * waits on the wall clock; that coroutine or ForceFinishConstruction then runs the finish step. A
 * set timeToBuild_ means a construction is pending, construction_ ties each wait to the
 * construction that began it, and disposed_ blocks new constructions and views.
 */
#include "base/buildings/SlotOccupierInstance.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "base/buildings/BarracksOccupierInstance.h"
#include "base/buildings/BarracksOccupierModel.h"
#include "base/buildings/MinerOccupierInstance.h"
#include "base/buildings/MinerOccupierModel.h"
#include "base/buildings/SlotOccupierModel.h"
#include "base/buildings/SlotOccupierView.h"
#include "base/buildings/UpgradeOccupierInstance.h"
#include "base/buildings/UpgradeOccupierModel.h"
#include "base/slots/Slot.h"
#include "platform/app/Application.h"
#include "platform/log/Log.h"
#include "platform/loop/Routine.h"
#include "platform/object/GameObject.h"
#include "platform/time/Clock.h"

namespace quillon {

using platform::DateTime;
using platform::TimeSpan;

std::uint32_t SlotOccupierInstance::Counter = 0;
std::vector<std::uint32_t> SlotOccupierInstance::OccupierIdentifiersUsed;

// A wait holds the building only weakly, so it can outlive it; cancelling ends it now instead of
// at the end of the build time.
SlotOccupierInstance::~SlotOccupierInstance() { constructionToken_.Cancel(); }

std::shared_ptr<SlotOccupierInstance> SlotOccupierInstance::Create(SlotOccupierModel* model, Slot* slot,
                                                                   std::optional<std::uint32_t> identifier) {
    std::shared_ptr<SlotOccupierInstance> building;
    // A null model fails each cast and so reaches the throw below, before anything is
    // dereferenced.
    if (dynamic_cast<MinerOccupierModel*>(model)) {
        building = std::shared_ptr<SlotOccupierInstance>(new MinerOccupierInstance());
    } else if (dynamic_cast<BarracksOccupierModel*>(model)) {
        building = std::shared_ptr<SlotOccupierInstance>(new BarracksOccupierInstance());
    } else if (dynamic_cast<UpgradeOccupierModel*>(model)) {
        building = std::shared_ptr<SlotOccupierInstance>(new UpgradeOccupierInstance());
    } else {
        platform::Log::Error("Could not discern the type of the model passed into the creation protocol.");
        throw std::logic_error("No building kind for the model '" + (model ? model->ObjectName() : std::string("none")) + "'");
    }

    model->Progression.Module = model;
    // Must precede the view: SlotOccupierView::Create reads Model and returns no view without it.
    building->Model = model;
    building->view_ = SlotOccupierView::Create(*building, slot);
    // The view was first placed while slot_ was still null, when a waiting placement finds nothing
    // to wait for. This call stores the slot and places the view again.
    building->SetCurrentSlot(slot);
    building->SetStatus(SlotOccupierStatus::FirstCreated);

    building->ProgressionInstance = model->Progression.Create();
    // The building owns ProgressionInstance, which owns this callback. A strong pointer here would
    // close a cycle and the building would never be destroyed.
    std::weak_ptr<SlotOccupierInstance> weak = building;
    building->ProgressionInstance->OnTryLevelUp = [weak]() -> platform::Task<void> {
        if (auto self = weak.lock()) return self->ProgressionInstance_OnTryLevelUp();
        return platform::Task<void>::CompletedTask();
    };

    // Counter moves on even when an identifier is given: from 4, an explicit 9 leaves Counter at
    // 5, and the next building without one asks for 6.
    Counter += 1;
    const std::uint32_t id = identifier.value_or(Counter);
    if (std::find(OccupierIdentifiersUsed.begin(), OccupierIdentifiersUsed.end(), id) != OccupierIdentifiersUsed.end()) {
        platform::Log::Error("You are trying to create an occupoer with an identity that already exists.");
    } else {
        building->Identifier = id;
        OccupierIdentifiersUsed.push_back(id);
    }

    building->Name = model->Name;
    building->objectName_ = model->Name + "_" + std::to_string(id);
    building->SetUpUpgrades();
    return building;
}

void SlotOccupierInstance::SetUpUpgrades() {
    UpgradeInstances.reserve(8);
    // Succeeds only for kinds that also implement IUpgradable_Old; the others just list their
    // upgrades.
    auto* upgradable = dynamic_cast<IUpgradable_Old*>(this);
    for (Upgrade* assigned : Model->AssignedUpgrades) {
        if (!assigned) {
            platform::Log::Error(
                "Encountered a problem while trying to set upgrades for instances, probably some of theassigned upgrades "
                "for the Model are null. (" + Model->ToString() + ")");
            continue;
        }
        // With shared upgrades, a change to an entry shows in each building of the model.
        // Otherwise ownUpgrades_ owns a copy, and the raw pointer stays valid as that vector grows
        // because only the unique_ptr moves.
        if (Model->SharedUpgrades) {
            UpgradeInstances.push_back(assigned);
        } else {
            ownUpgrades_.push_back(Upgrade::DeepCopy(*assigned));
            UpgradeInstances.push_back(ownUpgrades_.back().get());
        }
        if (upgradable) {
            // The value is applied once per unit of Amount: an amount of 3 with value 2 gives
            // three calls with 2.
            for (int i = 0; i < assigned->Amount(); ++i) upgradable->Upgrade(assigned->UpgradeKey(), assigned->Value());
        }
    }
}

// Needs a building already owned by a shared_ptr, since shared_from_this throws otherwise. A null
// slot clears slot_ and stops a waiting placement, but leaves the view where it stands.
void SlotOccupierInstance::SetCurrentSlot(Slot* slot) {
    slot_ = slot;
    if (slot_) slot_->SetOccupier(shared_from_this());
    if (SlotOccupierView* view = view_.Get()) view->SetNewSlot(slot_);
}

SlotOccupierView* SlotOccupierInstance::View() {
    // Without the disposed_ test, a late caller would give a removed building a new scene object.
    if (!view_ && !disposed_) RecreateView();
    return view_.Get();
}

void SlotOccupierInstance::RecreateView() {
    view_ = SlotOccupierView::Create(*this, slot_);
    SlotOccupierView* view = view_.Get();
    if (!view) return;
    // A new view starts unshaded and without a timer, so the stored status is applied again. The
    // running wait is not touched.
    SetStatus(status_);
    if (status_ == SlotOccupierStatus::UnderConstrcution && timeToBuild_) view->Construct(*timeToBuild_);
}

void SlotOccupierInstance::SetStatus(SlotOccupierStatus status) {
    // Stored even without a view, so RecreateView can apply it later.
    status_ = status;
    SlotOccupierView* view = view_.Get();
    if (!view) return;
    switch (status) {
        case SlotOccupierStatus::Placed:
        case SlotOccupierStatus::UnderConstrcution:
            view->Unshade();
            break;
        case SlotOccupierStatus::Moving:
        case SlotOccupierStatus::FirstCreated:
            view->SetNewSlot(slot_);
            view->Shade();
            break;
    }
}

int SlotOccupierInstance::CurrentConstructionTime() const {
    if (!timeToBuild_) return 0;
    return static_cast<int>(std::trunc(timeToBuild_->Remaining().TotalSeconds()));
}

void SlotOccupierInstance::Construct() {
    BeginConstruction(BuildStatus(TimeSpan::FromSeconds(EffectiveConstructionTime())));
}

void SlotOccupierInstance::ConstructAfterOffline(TimeSpan progression, DateTime lastLogin) {
    // With 40 s done at the save and a last login 100 s ago, the construction starts with 140 s of
    // progress.
    const TimeSpan progress = progression + (DateTime::Now() - lastLogin);
    BeginConstruction(BuildStatus(TimeSpan::FromSeconds(EffectiveConstructionTime()), progress));
}

void SlotOccupierInstance::BeginConstruction(BuildStatus status) {
    if (disposed_) return;
    // Set before View() below, because RecreateView reads it to show a running construction. If
    // that happens, the second Construct call replaces the first timer.
    timeToBuild_ = status;
    SetStatus(SlotOccupierStatus::UnderConstrcution);
    if (SlotOccupierView* view = View()) view->Construct(status);
    // A fresh token per construction; an earlier wait keeps its own and can finish only its own.
    constructionToken_ = platform::CancellationTokenSource();
    // If construction 2 starts while wait 1 is running, wait 1 later finds 2 here and leaves
    // without finishing anything.
    construction_ += 1;
    // Comes last because the coroutine reads timeToBuild_, the token and the number set above.
    AwaitConstruction(weak_from_this(), construction_).Forget();
}

namespace {
// Ends once the local wall clock reaches `end`, or as cancelled when the token is.
platform::Task<void> WallClockDelay(DateTime end, platform::CancellationToken token) {
    token.ThrowIfCancellationRequested();
    // A build time of zero, or one already used up offline, completes without waiting.
    if (DateTime::Now() >= end) co_return;
    // Both pointers refer to parameters kept in the coroutine frame, so they stay valid while it
    // is suspended.
    const platform::CancellationToken* cancel = &token;
    const DateTime* due = &end;
    platform::WaitUntil wait([cancel, due] { return cancel->IsCancellationRequested() || DateTime::Now() >= *due; });
    co_await wait;
    // The wait ends for either reason, so the token is asked again to tell cancellation from
    // completion.
    token.ThrowIfCancellationRequested();
}
}  // namespace

platform::Task<void> SlotOccupierInstance::AwaitConstruction(std::weak_ptr<SlotOccupierInstance> weak,
                                                             std::uint64_t construction) {
    platform::Task<void> delay;
    {
        // The strong pointer lives only in this block. Held across the co_await, it would keep a
        // removed building alive for the whole build.
        auto self = weak.lock();
        if (!self || !self->timeToBuild_) co_return;
        delay = WallClockDelay(DateTime::Now() + self->timeToBuild_->Remaining(), self->constructionToken_.Token());
        self->buildTask_ = delay;
    }
    // Cancellation needs no handling of its own: the checks after the wait decide whether anything
    // is left to finish.
    try {
        co_await delay;
    } catch (const platform::OperationCanceledException&) {
    }
    if (platform::Application::IsQuitting()) co_return;
    auto self = weak.lock();
    // Finished at once, disposed, or replaced by a later construction: nothing left to finish here.
    if (!self || self->disposed_ || self->construction_ != construction || !self->timeToBuild_) co_return;
    self->OnFinishedConstrcution();
}

void SlotOccupierInstance::ForceFinishConstruction() {
    // When the cancelled wait resumes, it finds timeToBuild_ already reset, so the finish step
    // does not run twice.
    constructionToken_.Cancel();
    if (timeToBuild_ && !disposed_) OnFinishedConstrcution();
}

platform::Task<void> SlotOccupierInstance::ProgressionInstance_OnTryLevelUp() {
    Construct();
    // Relies on AwaitConstruction having stored the new wait during Construct. On a disposed
    // building Construct does nothing and this is the earlier task.
    return buildTask_;
}

void SlotOccupierInstance::OnFinishedConstrcution() {
    // Reset first, so a view recreated by View() does not show a timer again and listeners find
    // the building built.
    timeToBuild_.reset();
    if (SlotOccupierView* view = View()) view->FinishConstrcution();
    SetStatus(SlotOccupierStatus::Placed);
    FinishedConstrucion.Invoke();
}

void SlotOccupierInstance::Dispose() {
    if (disposed_) return;
    // Removed can make the slot drop the last other owner; this pointer keeps the members valid
    // until the end of the call.
    auto keepAlive = shared_from_this();
    // Set before Removed is raised, so a listener that calls Dispose or View neither repeats the
    // work nor brings the view back.
    disposed_ = true;
    timeToBuild_.reset();
    constructionToken_.Cancel();
    Removed.Invoke();
    slot_ = nullptr;
    if (SlotOccupierView* view = view_.Get()) platform::Destroy(view->GetGameObject());
    view_ = nullptr;
}

float SlotOccupierInstance::SumOfUpgrades() const {
    int sum = 0;
    for (const Upgrade* upgrade : UpgradeInstances) sum += upgrade->Amount();
    return static_cast<float>(sum);
}

// With an interval of 3 at level 2, 3 upgrades give 3 / 6 = 0.5. The result is not capped: 9
// upgrades give 1.5.
float SlotOccupierInstance::CurrentProgressionToNextLevel() const {
    const int intervals = Model ? Model->UpgradeIntervals : 0;
    const int level = ProgressionInstance ? ProgressionInstance->CurrentLevel : 1;
    if (intervals <= 0 || level <= 0) return 0.0f;
    return SumOfUpgrades() / static_cast<float>(intervals * level);
}

namespace {
float ValueOf(const std::shared_ptr<ProgressionInstance>& levels, const char* key) {
    return levels ? levels->GetProgressionValue(key) : 0.0f;
}
int Truncated(float value) {
    if (!std::isfinite(value)) return 0;
    // 2147483520 is the largest float below 2^31; converting anything larger to int would be
    // undefined. NaN and infinities have already become 0, and -7.9 becomes -7.
    return static_cast<int>(std::clamp(std::trunc(value), -2147483648.0f, 2147483520.0f));
}
}  // namespace

int SlotOccupierInstance::EffectiveConstructionTime() const {
    return Truncated(ValueOf(ProgressionInstance, SlotOccupierModel::ProgressionIdentifier_ConstructionTime));
}
float SlotOccupierInstance::EffectiveLevelUpCost() const {
    return ValueOf(ProgressionInstance, SlotOccupierModel::ProgressionIdentifier_LevelUpCost);
}
int SlotOccupierInstance::EffectiveOrbReward() const {
    return Truncated(ValueOf(ProgressionInstance, SlotOccupierModel::ProgressionIdentifier_OrbReward));
}
float SlotOccupierInstance::EffectiveRarity0Weight() const {
    return ValueOf(ProgressionInstance, SlotOccupierModel::ProgressionIdentifier_Rarity0);
}
float SlotOccupierInstance::EffectiveRarity1Weight() const {
    return ValueOf(ProgressionInstance, SlotOccupierModel::ProgressionIdentifier_Rarity1);
}
float SlotOccupierInstance::EffectiveRarity2Weight() const {
    return ValueOf(ProgressionInstance, SlotOccupierModel::ProgressionIdentifier_Rarity2);
}
float SlotOccupierInstance::AllWeight() const {
    return EffectiveRarity0Weight() + EffectiveRarity1Weight() + EffectiveRarity2Weight();
}

std::vector<float> SlotOccupierInstance::RarityTable() const {
    const float all = AllWeight();
    // Written as a negated comparison so that a NaN sum also takes the even split. Otherwise
    // weights 6, 3 and 1 give 0.6, 0.3 and 0.1.
    if (!(all > 0.0f)) {
        platform::Log::Error("Building '" + ObjectName() + "' of " + (Model ? Model->ToString() : std::string("no model")) +
                             " has rarity weights that sum to " + std::to_string(all) +
                             "; its rarities are taken as equally likely. Give Rarity_0, Rarity_1 or Rarity_2 a positive value.");
        return {1.0f / 3.0f, 1.0f / 3.0f, 1.0f / 3.0f};
    }
    return {EffectiveRarity0Weight() / all, EffectiveRarity1Weight() / all, EffectiveRarity2Weight() / all};
}

}  // namespace quillon

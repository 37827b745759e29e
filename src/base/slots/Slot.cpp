/*
 * Keeps a building place's occupier, status and scene view in step. Setting an occupier sets the
 * status, and setting a status redraws the bound view with parameters loaded by the status name.
 * Slot and view point at each other, and Bind and the destructor keep both ends consistent. The
 * selection is shared by all slots and is read from the event system.
 */
#include "base/slots/Slot.h"

#include <algorithm>

#include "base/buildings/SlotOccupierInstance.h"
#include "base/slots/SlotView.h"
#include "base/slots/SlotViewParameters.h"
#include "platform/content/Resources.h"
#include "platform/log/Log.h"
#include "platform/ui/events/EventSystem.h"

namespace quillon {

platform::Event<> Slot::OnSelected;
Slot* Slot::LastSlected = nullptr;
std::uint32_t Slot::Counter = 0;
std::vector<std::uint32_t> Slot::SlotIdentifiersUsed;

std::unique_ptr<Slot> Slot::Create(SlotView* view, std::shared_ptr<SlotOccupierInstance> occupier, SlotStatus status,
                                   std::optional<std::uint32_t> identifier) {
    std::unique_ptr<Slot> slot(new Slot());
    Counter += 1;
    // The counter moves on even when an identifier is passed: with Counter at 4, passing 9 gives
    // the slot 9 and leaves the counter at 5.
    const std::uint32_t id = identifier.value_or(Counter);
    if (std::find(SlotIdentifiersUsed.begin(), SlotIdentifiersUsed.end(), id) != SlotIdentifiersUsed.end()) {
        platform::Log::Error("You are trying to create a slot with an identity that already exists.");
    } else {
        slot->Identifier = id;
        // The destructor leaves the id in this list, so asking for it again counts as a duplicate.
        SlotIdentifiersUsed.push_back(id);
    }
    slot->objectName_ = "Slot_" + std::to_string(id);
    if (view) slot->Bind(view);
    slot->SetStatus(status);
    // The occupier has the last word on the status: Locked with a building ends as Occupied, and
    // Occupied without one ends as AvailableEmpty.
    slot->SetOccupier(std::move(occupier));
    return slot;
}

Slot::~Slot() {
    DropRemovedListener();
    // The view may have been bound to another slot since, and that link must stay.
    if (SlotView* view = view_.Get(); view && view->Slot == this) view->Slot = nullptr;
    // LastSlected is a raw pointer and would dangle after this slot is gone.
    if (LastSlected == this) LastSlected = nullptr;
}

void Slot::Bind(SlotView* view) {
    if (SlotView* old = view_.Get(); old && old != view && old->Slot == this) old->Slot = nullptr;
    view_ = view;
    if (view) view->Slot = this;
}

void Slot::DropRemovedListener() {
    if (auto watched = watched_.lock()) watched->Removed.Remove(removedListener_);
    watched_.reset();
    removedListener_ = 0;
}

void Slot::SetOccupier(std::shared_ptr<SlotOccupierInstance> occupier) {
    if (occupier) {
        // Setting the same building again must not add a second listener.
        if (watched_.lock() != occupier) {
            DropRemovedListener();
            SlotOccupierInstance* building = occupier.get();
            watched_ = occupier;
            // The building is captured as a raw pointer, for comparison only. A shared pointer
            // stored in the building's own listener list would keep the building alive.
            removedListener_ = occupier->Removed.Add([this, building] {
                if (occupier_.get() == building) SetOccupier(nullptr);
            });
        }
        occupier_ = std::move(occupier);
        SetStatus(SlotStatus::Occupied);
        return;
    }
    DropRemovedListener();
    occupier_.reset();
    if (status_ != SlotStatus::Locked) SetStatus(SlotStatus::AvailableEmpty);
}

void Slot::SetStatus(SlotStatus status) {
    status_ = status;
    ChangeVisibility();
}

namespace {
std::string StatusName(SlotStatus status) {
    for (const auto& [name, value] : QuillonEnumNames(static_cast<const SlotStatus*>(nullptr))) {
        // A single flag matches here; the check for an empty name skips unnamed table entries.
        if (!name.empty() && value == status) return std::string(name);
    }
    // A combination: its flag names joined as the enum's text form joins them.
    std::string joined;
    // A value of 10 (2 + 8) becomes "AvailableEmpty, Emphasized", which is then also the asset
    // name looked up. A value with no known flag, such as 0, becomes its number.
    for (const auto& [name, value] : QuillonEnumNames(static_cast<const SlotStatus*>(nullptr))) {
        if (name.empty() || !HasFlag(status, value)) continue;
        if (!joined.empty()) joined += ", ";
        joined += name;
    }
    return joined.empty() ? std::to_string(static_cast<int>(status)) : joined;
}
}  // namespace

void Slot::ChangeVisibility() {
    SlotView* view = view_.Get();
    if (!view) return;
    const std::string path = std::string(SlotViewParameters::FOLDER) + StatusName(status_);
    SlotViewParameters* parameters = platform::Resources::Load<SlotViewParameters>(path);
    if (!parameters) {
        platform::Log::Error("Slot '" + objectName_ + "' has no view parameters at '" + path +
                             "'; its view keeps its current look. Add a SlotViewParameters asset at that path.");
        return;
    }
    view->ManipulateView(*parameters);
}

bool Slot::IsOccupiedByBuiltOccupier() const {
    return status_ == SlotStatus::Occupied && occupier_ && occupier_->IsBuilt();
}

void Slot::Open() { SetStatus(SlotStatus::AvailableEmpty); }

void Slot::EmphasizeIfAvailableEmpty() {
    // Written to status_ directly, so the look changes only at the next ChangeVisibility. Status 2
    // becomes 2 | 8 = 10.
    if (HasFlag(status_, SlotStatus::AvailableEmpty)) status_ = status_ | SlotStatus::Emphasized;
}

void Slot::DeEmphasizeIfAvailableEmpty() {
    if (HasFlag(status_, SlotStatus::AvailableEmpty) && HasFlag(status_, SlotStatus::Emphasized)) {
        status_ = static_cast<SlotStatus>(static_cast<int>(status_) & ~static_cast<int>(SlotStatus::Emphasized));
    }
}

void Slot::AssignNewView(SlotView* view) {
    Bind(view);
    // Setting the same occupier works the status out again: an empty, emphasized slot falls back
    // to AvailableEmpty.
    SetOccupier(occupier_);
    // SetOccupier does not redraw an empty Locked slot, so the new view is drawn here in any case.
    ChangeVisibility();
}

Slot* Slot::Selected() {
    platform::EventSystem* events = platform::EventSystem::Current();
    if (!events) return nullptr;
    platform::GameObject* selected = events->CurrentSelectedGameObject();
    if (!selected) return nullptr;
    SlotView* view = selected->GetComponent<SlotView>();
    if (!view) return nullptr;
    // A view without a slot clears LastSlected, while the early returns above leave it as it was.
    LastSlected = view->Slot;
    return LastSlected;
}

void Slot::SetSelected(Slot* /*value*/) {
    // Listeners run while LastSlected still holds the earlier slot, unless one of them calls
    // Selected(), which updates it.
    if (OnSelected.HasListeners()) OnSelected.Invoke();
    LastSlected = Selected();
}

}  // namespace quillon

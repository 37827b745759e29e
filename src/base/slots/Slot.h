#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/slots/SlotStatus.h"
#include "platform/object/Ref.h"
#include "platform/reactive/Event.h"
#include "platform/reactive/ListenerList.h"

namespace quillon {

class SlotOccupierInstance;
class SlotView;

// One building place of a base block: at most one building, a status and the scene view bound
// to it. Identities come from a counter that runs for the whole run of the game.
class Slot {
public:
    // A slot with the view bound (when given), the status drawn, then the occupier set.
    static std::unique_ptr<Slot> Create(SlotView* view, std::shared_ptr<SlotOccupierInstance> occupier,
                                        SlotStatus status, std::optional<std::uint32_t> identifier = std::nullopt);
    Slot(const Slot&) = delete;
    Slot& operator=(const Slot&) = delete;
    ~Slot();

    std::uint32_t Identifier = 0;
    // "Slot_<identity>".
    const std::string& ObjectName() const { return objectName_; }

    const std::shared_ptr<SlotOccupierInstance>& Occupier() const { return occupier_; }
    // A building makes the slot Occupied (and empties it again when that building is removed
    // while still here); none makes an unlocked slot AvailableEmpty and leaves a Locked one as it is.
    void SetOccupier(std::shared_ptr<SlotOccupierInstance> occupier);

    SlotStatus Status() const { return status_; }
    void SetStatus(SlotStatus status);
    SlotView* View() const { return view_.Get(); }

    // Redraws the view with the parameters of the status ("Views/SlotViews/<status>").
    void ChangeVisibility();
    bool IsOccupiedByBuiltOccupier() const;
    void Open();
    void EmphasizeIfAvailableEmpty();
    void DeEmphasizeIfAvailableEmpty();
    // Binds the view both ways, sets the occupier again and redraws.
    void AssignNewView(SlotView* view);

    // The slot of the event system's selected slot view (stored in LastSlected); none otherwise.
    static Slot* Selected();
    // Raises OnSelected, then sets LastSlected to what Selected reads.
    static void SetSelected(Slot* value);
    static void Flush() { OnSelected.Clear(); }

    static platform::Event<> OnSelected;
    static Slot* LastSlected;
    static std::uint32_t Counter;
    static std::vector<std::uint32_t> SlotIdentifiersUsed;

private:
    Slot() = default;
    void Bind(SlotView* view);
    void DropRemovedListener();

    std::shared_ptr<SlotOccupierInstance> occupier_;
    SlotStatus status_ = SlotStatus::Locked;
    platform::Ref<SlotView> view_;
    std::string objectName_;
    std::weak_ptr<SlotOccupierInstance> watched_;
    platform::ListenerId removedListener_ = 0;
};

}  // namespace quillon

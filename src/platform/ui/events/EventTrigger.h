/*
 * One behaviour implements a handler interface for each EventTriggerType and turns each call into
 * a lookup in Triggers. Pointer, drag, drop and scroll handlers pass their event straight to Run;
 * select, deselect, submit and cancel carry a BaseEventData and go through RunBase, which adapts
 * it first. The interfaces are there whatever the list holds, so while enabled the object counts
 * as a handler of every type, and a click bubbling up from a child stops here even if the only
 * entry is for PointerEnter.
 */
#pragma once

#include <vector>

#include "platform/object/Behaviour.h"
#include "platform/ui/events/EventData.h"
#include "platform/ui/events/EventHandlers.h"
#include "platform/ui/events/UiEvent.h"

namespace quillon::platform {

// Each value pairs with one handler override in EventTrigger. A new value also needs its interface
// and an override that calls Run or RunBase, or its entries will not fire.
enum class EventTriggerType {
    PointerEnter, PointerExit, PointerDown, PointerUp, PointerClick,
    BeginDrag, Drag, EndDrag, Drop, Scroll, Select, Deselect, Submit, Cancel
};

// Forwards the UI events of its object to authored entries. Every entry of a type runs, in
// order. Note that it takes drag events too, so a drag that starts on it does not reach a
// scroll view above it.
class EventTrigger final : public Behaviour,
                           public IPointerEnterHandler,
                           public IPointerExitHandler,
                           public IPointerDownHandler,
                           public IPointerUpHandler,
                           public IPointerClickHandler,
                           public IBeginDragHandler,
                           public IDragHandler,
                           public IEndDragHandler,
                           public IDropHandler,
                           public IScrollHandler,
                           public ISelectHandler,
                           public IDeselectHandler,
                           public ISubmitHandler,
                           public ICancelHandler {
    QUILLON_COMPONENT(EventTrigger)

public:
    struct Entry {
        EventTriggerType EventID = EventTriggerType::PointerClick;
        // Growth of Triggers uses UiEvent's noexcept move and not its copy, which would drop the
        // listeners.
        UiEvent<PointerEventData&> Callback;
    };

    EventTrigger() = default;
    // The copy keeps the entries and their EventIDs, but their callbacks start without listeners.
    EventTrigger(const EventTrigger& other) = default;

    // Several entries may share a type. Appending can reallocate the list, so a reference from
    // AddEntry or a pointer from FindEntry should not be held across a later addition.
    std::vector<Entry> Triggers;

    // A new entry at the end.
    Entry& AddEntry(EventTriggerType type);
    // The first entry of a type; null when none.
    Entry* FindEntry(EventTriggerType type);

    void OnPointerEnter(PointerEventData& e) override { Run(EventTriggerType::PointerEnter, e); }
    void OnPointerExit(PointerEventData& e) override { Run(EventTriggerType::PointerExit, e); }
    void OnPointerDown(PointerEventData& e) override { Run(EventTriggerType::PointerDown, e); }
    void OnPointerUp(PointerEventData& e) override { Run(EventTriggerType::PointerUp, e); }
    void OnPointerClick(PointerEventData& e) override { Run(EventTriggerType::PointerClick, e); }
    void OnBeginDrag(PointerEventData& e) override { Run(EventTriggerType::BeginDrag, e); }
    void OnDrag(PointerEventData& e) override { Run(EventTriggerType::Drag, e); }
    void OnEndDrag(PointerEventData& e) override { Run(EventTriggerType::EndDrag, e); }
    void OnDrop(PointerEventData& e) override { Run(EventTriggerType::Drop, e); }
    void OnScroll(PointerEventData& e) override { Run(EventTriggerType::Scroll, e); }
    void OnSelect(BaseEventData& e) override { RunBase(EventTriggerType::Select, e); }
    void OnDeselect(BaseEventData& e) override { RunBase(EventTriggerType::Deselect, e); }
    void OnSubmit(BaseEventData& e) override { RunBase(EventTriggerType::Submit, e); }
    void OnCancel(BaseEventData& e) override { RunBase(EventTriggerType::Cancel, e); }

private:
    void Run(EventTriggerType type, PointerEventData& e);
    void RunBase(EventTriggerType type, BaseEventData& e);
};

}  // namespace quillon::platform

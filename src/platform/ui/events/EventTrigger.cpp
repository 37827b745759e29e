/*
 * Finds and appends trigger entries by event type and invokes the callbacks of those that match,
 * adapting selection events to the pointer type that callbacks expect.
 */
#include "platform/ui/events/EventTrigger.h"

namespace quillon::platform {

EventTrigger::Entry& EventTrigger::AddEntry(EventTriggerType type) {
    Triggers.emplace_back();
    Triggers.back().EventID = type;
    return Triggers.back();
}

EventTrigger::Entry* EventTrigger::FindEntry(EventTriggerType type) {
    for (auto& e : Triggers) {
        if (e.EventID == type) return &e;
    }
    return nullptr;
}

void EventTrigger::Run(EventTriggerType type, PointerEventData& e) {
    // By index: a callback may add entries (the vector may grow).
    for (std::size_t i = 0; i < Triggers.size(); ++i) {
        if (Triggers[i].EventID == type) Triggers[i].Callback.Invoke(e);
    }
}

void EventTrigger::RunBase(EventTriggerType type, BaseEventData& e) {
    if (auto* pointer = dynamic_cast<PointerEventData*>(&e)) {
        Run(type, *pointer);
        return;
    }
    // Callbacks take a PointerEventData, so a plain event is replaced by a temporary one. Only its
    // Used mark is carried back to the sender's event.
    PointerEventData data(e.System.Get());
    Run(type, data);
    if (data.Used) e.Use();
}

}  // namespace quillon::platform

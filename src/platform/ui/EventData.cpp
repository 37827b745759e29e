/*
 * Ties event data to an event system and asks that system for the selection at each call, giving
 * null when there is no system.
 */
#include "platform/ui/EventData.h"

#include "platform/ui/EventSystem.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Canvas.h"

namespace quillon::platform {

BaseEventData::BaseEventData(EventSystem* system) : System(system) {}
PointerEventData::PointerEventData(EventSystem* system) : BaseEventData(system) {}

GameObject* BaseEventData::SelectedObject() const {
    EventSystem* system = System.Get();
    return system ? system->CurrentSelectedGameObject() : nullptr;
}

}  // namespace quillon::platform

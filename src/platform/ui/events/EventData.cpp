#include "platform/ui/events/EventData.h"

#include "platform/ui/events/EventSystem.h"
#include "platform/ui/graphics/Graphic.h"
#include "platform/ui/Canvas.h"

namespace quillon::platform {

BaseEventData::BaseEventData(EventSystem* system) : System(system) {}
PointerEventData::PointerEventData(EventSystem* system) : BaseEventData(system) {}

GameObject* BaseEventData::SelectedObject() const {
    EventSystem* system = System.Get();
    return system ? system->CurrentSelectedGameObject() : nullptr;
}

}  // namespace quillon::platform

/*
 * Holds the parts of the UI event data that need the event system's full type, and turns a
 * navigation direction into a vector.
 */
#include "platform/ui/events/EventData.h"

#include "platform/ui/events/EventSystem.h"
#include "platform/ui/graphics/Graphic.h"
#include "platform/ui/Canvas.h"

namespace quillon::platform {

BaseEventData::BaseEventData(EventSystem* system) : System(system) {}
PointerEventData::PointerEventData(EventSystem* system) : BaseEventData(system) {}

Vector2 AxisEventData::MoveVector() const {
    switch (MoveDir) {
        case MoveDirection::Left: return {-1.0f, 0.0f};
        case MoveDirection::Up: return {0.0f, 1.0f};
        case MoveDirection::Right: return {1.0f, 0.0f};
        case MoveDirection::Down: return {0.0f, -1.0f};
        case MoveDirection::None: break;
    }
    return {0.0f, 0.0f};
}

GameObject* BaseEventData::SelectedObject() const {
    // Read at the time of the call, so a handler that moves the selection sees the new object;
    // null once the event system is gone.
    EventSystem* system = System.Get();
    return system ? system->CurrentSelectedGameObject() : nullptr;
}

}  // namespace quillon::platform

/*
 * Finds the mouse of the current input system, or null when there is none.
 */
#include "platform/input/Mouse.h"

#include "platform/input/InputSystem.h"

namespace quillon::platform {

Mouse* Mouse::Current() {
    InputSystem* s = InputSystem::Current();
    return s ? &s->GetMouse() : nullptr;
}

}  // namespace quillon::platform

/*
 * Finds the keyboard of the current input system, or null when there is none.
 */
#include "platform/input/Keyboard.h"

#include "platform/input/InputSystem.h"

namespace quillon::platform {

Keyboard* Keyboard::Current() {
    InputSystem* s = InputSystem::Current();
    return s ? &s->GetKeyboard() : nullptr;
}

}  // namespace quillon::platform

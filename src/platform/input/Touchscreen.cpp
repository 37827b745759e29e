/*
 * Looks up the touch screen through the current input system; null without a system.
 */
#include "platform/input/Touchscreen.h"

#include "platform/input/InputSystem.h"

namespace quillon::platform {

Touchscreen* Touchscreen::Current() {
    InputSystem* s = InputSystem::Current();
    return s ? s->GetTouchscreen() : nullptr;
}

}  // namespace quillon::platform

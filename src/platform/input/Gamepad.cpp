/*
 * Derives the D-pad vector from four button states and finds the gamepad through the current
 * InputSystem, with null when there is no system.
 */
#include "platform/input/Gamepad.h"

#include "platform/input/InputSystem.h"

namespace quillon::platform {

Vector2 Gamepad::Dpad() const {
    // Opposite directions cancel out: left and right together give 0.
    return {static_cast<float>(now_[Index(GamepadButton::DpadRight)]) - static_cast<float>(now_[Index(GamepadButton::DpadLeft)]),
            static_cast<float>(now_[Index(GamepadButton::DpadUp)]) - static_cast<float>(now_[Index(GamepadButton::DpadDown)])};
}

Gamepad* Gamepad::Current() {
    InputSystem* s = InputSystem::Current();
    return s ? s->GetGamepad() : nullptr;
}

}  // namespace quillon::platform

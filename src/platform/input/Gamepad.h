/*
 * Holds one gamepad's stick and trigger values and two sets of button bits, for this frame and the
 * one before. Presses and releases are found by comparing the two sets. InputSystem and LegacyAxes
 * are friends and can reach this state directly, while other code reads it through const methods.
 */
#pragma once

#include <bitset>
#include <cstddef>
#include <vector>

#include "platform/input/InputDevice.h"
#include "platform/input/InputTypes.h"
#include "platform/math/MathTypes.h"

namespace quillon::platform {

class Gamepad final : public InputDevice {
public:
    Gamepad() : InputDevice(DeviceKind::Gamepad) {}
    // Null while no gamepad is connected.
    static Gamepad* Current();
    Vector2 LeftStick() const { return leftStick_; }
    Vector2 RightStick() const { return rightStick_; }
    float LeftTrigger() const { return leftTrigger_; }
    float RightTrigger() const { return rightTrigger_; }
    Vector2 Dpad() const;
    bool IsPressed(GamepadButton b) const { return now_[Index(b)]; }
    bool WasPressedThisFrame(GamepadButton b) const { return now_[Index(b)] && !before_[Index(b)]; }
    bool WasReleasedThisFrame(GamepadButton b) const { return !now_[Index(b)] && before_[Index(b)]; }

private:
    friend class InputSystem;
    friend class LegacyAxes;
    // The enum value is the bit position, so it must be below GAMEPAD_BUTTON_COUNT; the bitset's
    // operator[] does not check it.
    static std::size_t Index(GamepadButton b) { return static_cast<std::size_t>(b); }
    Vector2 leftStick_{0.0f}, rightStick_{0.0f};
    float leftTrigger_ = 0.0f, rightTrigger_ = 0.0f;
    std::bitset<GAMEPAD_BUTTON_COUNT> now_, before_;
};

}  // namespace quillon::platform

/*
 * Holds the pointer's position, movement and scroll next to two snapshots of its buttons, for this
 * frame and the one before. Press and release are derived by comparing the snapshots, so they hold
 * only for the frame in which a button changed.
 */
#pragma once

#include <bitset>
#include <cstddef>
#include <vector>

#include "platform/input/InputDevice.h"
#include "platform/input/InputTypes.h"
#include "platform/math/MathTypes.h"

namespace quillon::platform {

class Mouse final : public InputDevice {
public:
    Mouse() : InputDevice(DeviceKind::Mouse) {}
    static Mouse* Current();
    Vector2 Position() const { return position_; }
    Vector2 Delta() const { return delta_; }
    Vector2 Scroll() const { return scroll_; }  // in wheel notches this frame
    bool IsPressed(MouseButton b) const { return now_[Index(b)]; }
    bool WasPressedThisFrame(MouseButton b) const { return now_[Index(b)] && !before_[Index(b)]; }
    bool WasReleasedThisFrame(MouseButton b) const { return !now_[Index(b)] && before_[Index(b)]; }

private:
    friend class InputSystem;
    friend class LegacyAxes;
    static std::size_t Index(MouseButton b) { return static_cast<std::size_t>(b); }
    Vector2 position_{0.0f}, delta_{0.0f}, scroll_{0.0f};
    // Indexed by MouseButton without a range check, so MouseButton::Count must not be passed to
    // the queries.
    std::bitset<MOUSE_BUTTON_COUNT> now_, before_;
};

}  // namespace quillon::platform

#pragma once

#include <cstdint>
#include <string_view>

#include "platform/input/InputTypes.h"

namespace quillon::platform {

// A control named by a binding path ("<Gamepad>/leftStick/x"), resolved once.
struct ControlRef {
    enum class Kind : std::uint8_t { Button, Axis, Vector2 };
    DeviceKind Device = DeviceKind::None;
    Kind ValueKind = Kind::Button;
    int Control = -1;    // key, button or stick number within the device
    int Component = -1;  // -1 whole; 0 x, 1 y, 2 up, 3 down, 4 left, 5 right
    bool Valid() const { return Device != DeviceKind::None && Control >= 0; }
    bool SameControl(const ControlRef& o) const { return Device == o.Device && Control == o.Control; }
    friend bool operator==(const ControlRef&, const ControlRef&) = default;

    // Null (invalid) for a path this input layer does not know.
    static ControlRef Parse(std::string_view path);
};

// Controls of the devices beyond keys and buttons.
namespace controls {
inline constexpr int MOUSE_POSITION = 100;
inline constexpr int MOUSE_DELTA = 101;
inline constexpr int MOUSE_SCROLL = 102;
inline constexpr int LEFT_STICK = 100;
inline constexpr int RIGHT_STICK = 101;
inline constexpr int DPAD = 102;
inline constexpr int LEFT_TRIGGER = 103;
inline constexpr int RIGHT_TRIGGER = 104;
inline constexpr int TOUCH_POSITION = 0;  // + 8 x touch slot (primary is slot 10)
inline constexpr int TOUCH_DELTA = 1;
inline constexpr int TOUCH_PRESS = 2;
inline constexpr int TOUCH_PRIMARY = 10;
inline constexpr int POINTER_POSITION = 0;
inline constexpr int POINTER_DELTA = 1;
inline constexpr int POINTER_PRESS = 2;
}  // namespace controls

}  // namespace quillon::platform

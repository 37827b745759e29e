/*
 * Defines the vocabulary the input code shares: enums for keys, buttons, touch phases and devices,
 * and the functions that turn names into them and back. The key and button enums double as bit
 * positions in the devices' state, and their closing Count gives the size of that state.
 */
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace quillon::platform {

// Values run without gaps from None = 0, so Count is one past the last key. The order of Digit0 to
// Digit9 is used in arithmetic by KeyFromControlName.
enum class Key : std::uint8_t {
    None = 0,
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Digit0, Digit1, Digit2, Digit3, Digit4, Digit5, Digit6, Digit7, Digit8, Digit9,
    Space, Enter, Escape, Tab, Backspace, Delete, Insert, Home, End, PageUp, PageDown,
    UpArrow, DownArrow, LeftArrow, RightArrow,
    LeftShift, RightShift, LeftCtrl, RightCtrl, LeftAlt, RightAlt,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    Minus, Equals, Comma, Period, Slash, Backquote, Semicolon, Quote, LeftBracket, RightBracket, Backslash,
    Numpad0, Numpad1, Numpad2, Numpad3, Numpad4, Numpad5, Numpad6, Numpad7, Numpad8, Numpad9,
    NumpadEnter, NumpadPlus, NumpadMinus,
    Count
};
inline constexpr int KEY_COUNT = static_cast<int>(Key::Count);

// The named button "mouse N" uses N directly as the value here, so "mouse 1" is Right.
enum class MouseButton : std::uint8_t { Left, Right, Middle, Forward, Back, Count };
inline constexpr int MOUSE_BUTTON_COUNT = static_cast<int>(MouseButton::Count);

// The first ten values match the numbers in "joystick button 0" to "joystick button 9"; reordering
// them would silently rebind named buttons.
enum class GamepadButton : std::uint8_t {
    South,  // A / cross
    East,   // B / circle
    West,   // X / square
    North,  // Y / triangle
    LeftShoulder,
    RightShoulder,
    Select,
    Start,
    LeftStickPress,
    RightStickPress,
    DpadUp,
    DpadDown,
    DpadLeft,
    DpadRight,
    Count
};
inline constexpr int GAMEPAD_BUTTON_COUNT = static_cast<int>(GamepadButton::Count);

enum class TouchPhase : std::uint8_t { None, Began, Moved, Stationary, Ended, Canceled };

enum class DeviceKind : std::uint8_t { None, Keyboard, Mouse, Gamepad, Touchscreen, Pointer };

// Control names in binding paths ("<Keyboard>/upArrow", "<Keyboard>/1"); case-insensitive.
std::optional<Key> KeyFromControlName(std::string_view name);
std::string_view KeyControlName(Key key);
// Key names of the named axes and buttons ("up", "left shift", "1", "space").
std::optional<Key> KeyFromLegacyName(std::string_view name);
std::optional<DeviceKind> DeviceFromLayout(std::string_view layout);  // "Keyboard", "<Gamepad>"...
std::string_view DeviceLayoutName(DeviceKind kind);

// Input names compare without regard to ASCII case.
std::string LowerAscii(std::string_view text);
bool EqualsNoCase(std::string_view a, std::string_view b);

}  // namespace quillon::platform

/*
 * Translates between text and the input enums: key names in both directions, device layout names
 * in both directions. Both kinds of key name live in one table that is searched row by row, so a
 * key and its two spellings stay together. The lookups from text ignore case and return nullopt
 * for a name they don't know, which leaves the reaction to the caller. Nothing here keeps state,
 * so the functions can be called in any order.
 */
#include "platform/input/InputTypes.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string>

namespace quillon::platform {

namespace {

// One key with its two spellings: `control` is the one used in binding paths, `legacy` the one
// used by the named axes.
struct KeyName {
    Key key;
    std::string_view control;
    std::string_view legacy;
};

// The spellings differ where it matters: "enter" is the main key as a control name but the numpad
// key as a legacy name, where the main key is "return". Each lookup returns the first matching
// row, so a spelling must stay unique within its column. A new Key needs a row here, or no name
// leads to it.
constexpr KeyName KEY_NAMES[] = {
    {Key::A, "a", "a"}, {Key::B, "b", "b"}, {Key::C, "c", "c"}, {Key::D, "d", "d"}, {Key::E, "e", "e"},
    {Key::F, "f", "f"}, {Key::G, "g", "g"}, {Key::H, "h", "h"}, {Key::I, "i", "i"}, {Key::J, "j", "j"},
    {Key::K, "k", "k"}, {Key::L, "l", "l"}, {Key::M, "m", "m"}, {Key::N, "n", "n"}, {Key::O, "o", "o"},
    {Key::P, "p", "p"}, {Key::Q, "q", "q"}, {Key::R, "r", "r"}, {Key::S, "s", "s"}, {Key::T, "t", "t"},
    {Key::U, "u", "u"}, {Key::V, "v", "v"}, {Key::W, "w", "w"}, {Key::X, "x", "x"}, {Key::Y, "y", "y"},
    {Key::Z, "z", "z"},
    {Key::Digit0, "0", "0"}, {Key::Digit1, "1", "1"}, {Key::Digit2, "2", "2"}, {Key::Digit3, "3", "3"},
    {Key::Digit4, "4", "4"}, {Key::Digit5, "5", "5"}, {Key::Digit6, "6", "6"}, {Key::Digit7, "7", "7"},
    {Key::Digit8, "8", "8"}, {Key::Digit9, "9", "9"},
    {Key::Space, "space", "space"}, {Key::Enter, "enter", "return"}, {Key::Escape, "escape", "escape"},
    {Key::Tab, "tab", "tab"}, {Key::Backspace, "backspace", "backspace"}, {Key::Delete, "delete", "delete"},
    {Key::Insert, "insert", "insert"}, {Key::Home, "home", "home"}, {Key::End, "end", "end"},
    {Key::PageUp, "pageUp", "page up"}, {Key::PageDown, "pageDown", "page down"},
    {Key::UpArrow, "upArrow", "up"}, {Key::DownArrow, "downArrow", "down"}, {Key::LeftArrow, "leftArrow", "left"},
    {Key::RightArrow, "rightArrow", "right"},
    {Key::LeftShift, "leftShift", "left shift"}, {Key::RightShift, "rightShift", "right shift"},
    {Key::LeftCtrl, "leftCtrl", "left ctrl"}, {Key::RightCtrl, "rightCtrl", "right ctrl"},
    {Key::LeftAlt, "leftAlt", "left alt"}, {Key::RightAlt, "rightAlt", "right alt"},
    {Key::F1, "f1", "f1"}, {Key::F2, "f2", "f2"}, {Key::F3, "f3", "f3"}, {Key::F4, "f4", "f4"},
    {Key::F5, "f5", "f5"}, {Key::F6, "f6", "f6"}, {Key::F7, "f7", "f7"}, {Key::F8, "f8", "f8"},
    {Key::F9, "f9", "f9"}, {Key::F10, "f10", "f10"}, {Key::F11, "f11", "f11"}, {Key::F12, "f12", "f12"},
    {Key::Minus, "minus", "-"}, {Key::Equals, "equals", "="}, {Key::Comma, "comma", ","},
    {Key::Period, "period", "."}, {Key::Slash, "slash", "/"}, {Key::Backquote, "backquote", "`"},
    {Key::Semicolon, "semicolon", ";"}, {Key::Quote, "quote", "'"}, {Key::LeftBracket, "leftBracket", "["},
    {Key::RightBracket, "rightBracket", "]"}, {Key::Backslash, "backslash", "\\"},
    {Key::Numpad0, "numpad0", "[0]"}, {Key::Numpad1, "numpad1", "[1]"}, {Key::Numpad2, "numpad2", "[2]"},
    {Key::Numpad3, "numpad3", "[3]"}, {Key::Numpad4, "numpad4", "[4]"}, {Key::Numpad5, "numpad5", "[5]"},
    {Key::Numpad6, "numpad6", "[6]"}, {Key::Numpad7, "numpad7", "[7]"}, {Key::Numpad8, "numpad8", "[8]"},
    {Key::Numpad9, "numpad9", "[9]"}, {Key::NumpadEnter, "numpadEnter", "enter"},
    {Key::NumpadPlus, "numpadPlus", "[+]"}, {Key::NumpadMinus, "numpadMinus", "[-]"},
};

}  // namespace

std::string LowerAscii(std::string_view text) {
    std::string out(text);
    // The cast to unsigned char is needed because tolower is undefined for negative values, which
    // a plain char above 127 can be.
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

bool EqualsNoCase(std::string_view a, std::string_view b) {
    // The sizes are compared first because this form of std::equal reads as many characters from
    // `b` as `a` has, and would run past the end of a shorter `b`.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

// Searches the control column first and then tries the "digitN" spelling, so a name in the table
// takes precedence.
std::optional<Key> KeyFromControlName(std::string_view name) {
    for (const auto& k : KEY_NAMES) {
        if (EqualsNoCase(k.control, name)) return k.key;
    }
    // "digit1" is accepted for "1".
    if (name.size() == 6 && EqualsNoCase(name.substr(0, 5), "digit") && std::isdigit(static_cast<unsigned char>(name[5]))) {
        // Relies on Digit0 to Digit9 being consecutive in Key: "digit7" gives '7' - '0' = 7, and
        // Digit0 + 7 is Digit7. The size check above guarantees that name[5] exists and is the
        // last character, so "digit12" is refused.
        return static_cast<Key>(static_cast<int>(Key::Digit0) + (name[5] - '0'));
    }
    return std::nullopt;
}

// The returned view points into the table's string literals, so it stays valid for the whole run.
std::string_view KeyControlName(Key key) {
    for (const auto& k : KEY_NAMES) {
        if (k.key == key) return k.control;
    }
    // Reached for None and Count, which have no row.
    return "";
}

// Searches the legacy column only, so "upArrow" finds nothing here while "up" does.
std::optional<Key> KeyFromLegacyName(std::string_view name) {
    for (const auto& k : KEY_NAMES) {
        if (EqualsNoCase(k.legacy, name)) return k.key;
    }
    return std::nullopt;
}

std::optional<DeviceKind> DeviceFromLayout(std::string_view layout) {
    // Strips one pair of angle brackets, so "<Mouse>" and "Mouse" are the same layout. The size
    // check keeps substr's length from wrapping below zero on a lone bracket.
    if (layout.size() >= 2 && layout.front() == '<' && layout.back() == '>') layout = layout.substr(1, layout.size() - 2);
    if (EqualsNoCase(layout, "Keyboard")) return DeviceKind::Keyboard;
    if (EqualsNoCase(layout, "Mouse")) return DeviceKind::Mouse;
    // Both names lead to Gamepad, and DeviceLayoutName turns that back into "Gamepad", so
    // "Joystick" doesn't survive a round trip.
    if (EqualsNoCase(layout, "Gamepad") || EqualsNoCase(layout, "Joystick")) return DeviceKind::Gamepad;
    if (EqualsNoCase(layout, "Touchscreen")) return DeviceKind::Touchscreen;
    if (EqualsNoCase(layout, "Pointer")) return DeviceKind::Pointer;
    return std::nullopt;
}

std::string_view DeviceLayoutName(DeviceKind kind) {
    switch (kind) {
        case DeviceKind::Keyboard: return "Keyboard";
        case DeviceKind::Mouse: return "Mouse";
        case DeviceKind::Gamepad: return "Gamepad";
        case DeviceKind::Touchscreen: return "Touchscreen";
        case DeviceKind::Pointer: return "Pointer";
        // None is listed instead of using a default, so a compiler that checks enum switches can
        // point out a kind added later.
        case DeviceKind::None: break;
    }
    return "";
}

}  // namespace quillon::platform

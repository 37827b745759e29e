/*
 * Parses binding paths such as "<Gamepad>/leftStick/x" into a device, a control number, a
 * component and a value kind. Parse trims the path, looks up the device in angle brackets, splits
 * the rest at slashes into lower-case parts and lets a switch on the device interpret them. Device
 * is filled in last, so an early return gives a reference that Valid() rejects even if other
 * fields were already set.
 */
#include "platform/input/ControlRef.h"

#include <cctype>
#include <string>
#include <vector>

namespace quillon::platform {

namespace {

// Expects a lower-case name, which Parse provides. Several names can mean one button:
// "buttonsouth", "a" and "cross" all give South. An unknown name gives -1, the same value as an
// unset Control.
int GamepadButtonFromName(const std::string& n) {
    struct Entry {
        const char* name;
        GamepadButton button;
    };
    static const Entry entries[] = {
        {"buttonsouth", GamepadButton::South},  {"a", GamepadButton::South},     {"cross", GamepadButton::South},
        {"buttoneast", GamepadButton::East},    {"b", GamepadButton::East},      {"circle", GamepadButton::East},
        {"buttonwest", GamepadButton::West},    {"x", GamepadButton::West},      {"square", GamepadButton::West},
        {"buttonnorth", GamepadButton::North},  {"y", GamepadButton::North},     {"triangle", GamepadButton::North},
        {"leftshoulder", GamepadButton::LeftShoulder}, {"rightshoulder", GamepadButton::RightShoulder},
        {"select", GamepadButton::Select},      {"start", GamepadButton::Start},
        {"leftstickpress", GamepadButton::LeftStickPress}, {"rightstickpress", GamepadButton::RightStickPress},
    };
    for (const auto& e : entries) {
        if (n == e.name) return static_cast<int>(e.button);
    }
    return -1;
}

// An unknown name gives -2, because -1 already means the whole control in ControlRef::Component.
int ComponentFromName(const std::string& n) {
    if (n == "x") return 0;
    if (n == "y") return 1;
    if (n == "up") return 2;
    if (n == "down") return 3;
    if (n == "left") return 4;
    if (n == "right") return 5;
    return -2;
}

}  // namespace

ControlRef ControlRef::Parse(std::string_view path) {
    ControlRef ref;
    while (!path.empty() && std::isspace(static_cast<unsigned char>(path.front()))) path.remove_prefix(1);
    while (!path.empty() && std::isspace(static_cast<unsigned char>(path.back()))) path.remove_suffix(1);
    if (path.empty() || path.front() != '<') return ref;
    const auto close = path.find('>');
    if (close == std::string_view::npos) return ref;
    // The brackets are part of the lookup: "<Gamepad>/dpad" passes "<Gamepad>".
    const auto device = DeviceFromLayout(path.substr(0, close + 1));
    if (!device) return ref;
    std::vector<std::string> parts;
    std::string_view rest = path.substr(close + 1);
    // Leading and repeated slashes are skipped, so no part is ever empty: "/leftStick//x" gives
    // "leftstick" and "x".
    while (!rest.empty()) {
        if (rest.front() == '/') {
            rest.remove_prefix(1);
            continue;
        }
        const auto slash = rest.find('/');
        parts.push_back(LowerAscii(rest.substr(0, slash)));
        rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash);
    }
    if (parts.empty()) return ref;
    const std::string& c = parts[0];
    const int comp = parts.size() > 1 ? ComponentFromName(parts[1]) : -1;
    // Touchscreen paths are exempt because their second part can be a control, as in
    // "touch3/position", and not a component. That case checks its own component further down.
    if (comp == -2 && *device != DeviceKind::Touchscreen) return ref;
    // Fills in a control that has two coordinates. The whole control is a Vector2, x and y are an
    // Axis, and the four directions are a Button: "<Gamepad>/leftStick/up" gives control 100,
    // component 2 and Button.
    auto vector = [&](int control) {
        ref.Control = control;
        ref.Component = comp;
        ref.ValueKind = comp < 0 ? Kind::Vector2 : (comp <= 1 ? Kind::Axis : Kind::Button);
    };
    switch (*device) {
        case DeviceKind::Keyboard:
            // Keys have no components, so "<Keyboard>/a/x" is refused.
            if (parts.size() != 1) return ref;
            if (c == "anykey") {
                // 0 stands for any key here; Valid() accepts it because only negative numbers mean
                // unset.
                ref.Control = 0;
            } else if (auto key = KeyFromControlName(parts[0])) {
                ref.Control = static_cast<int>(*key);
            } else {
                return ref;
            }
            ref.ValueKind = Kind::Button;
            break;
        case DeviceKind::Mouse:
            if (c == "leftbutton") ref.Control = 0;
            else if (c == "rightbutton") ref.Control = 1;
            else if (c == "middlebutton") ref.Control = 2;
            else if (c == "forwardbutton") ref.Control = 3;
            else if (c == "backbutton") ref.Control = 4;
            // Control is still -1 unless a button name matched. Buttons take 0 to 4 and the vector
            // controls start at 100, so one number tells them apart.
            if (ref.Control >= 0) {
                ref.ValueKind = Kind::Button;
            } else if (c == "position") {
                vector(controls::MOUSE_POSITION);
            } else if (c == "delta") {
                vector(controls::MOUSE_DELTA);
            } else if (c == "scroll") {
                vector(controls::MOUSE_SCROLL);
            } else {
                return ref;
            }
            break;
        case DeviceKind::Gamepad:
            if (c == "leftstick") {
                vector(controls::LEFT_STICK);
            } else if (c == "rightstick") {
                vector(controls::RIGHT_STICK);
            } else if (c == "dpad") {
                vector(controls::DPAD);
            } else if (c == "lefttrigger") {
                ref.Control = controls::LEFT_TRIGGER;
                ref.ValueKind = Kind::Axis;
            } else if (c == "righttrigger") {
                ref.Control = controls::RIGHT_TRIGGER;
                ref.ValueKind = Kind::Axis;
            } else {
                // Can be -1 for an unknown name, which the check after the switch turns into an
                // invalid reference.
                ref.Control = GamepadButtonFromName(c);
                ref.ValueKind = Kind::Button;
            }
            break;
        case DeviceKind::Touchscreen: {
            // Without a touch name the primary touch is meant: "<Touchscreen>/position" keeps slot
            // 10 and reads its control from part 0.
            int slot = controls::TOUCH_PRIMARY;
            std::size_t i = 0;  // where the touch's own control name is
            if (c == "primarytouch") {
                // Takes exactly one digit, so "touch0" to "touch9" give slots 0 to 9 and cannot
                // collide with the primary slot 10.
                i = 1;
            } else if (c.size() == 6 && c.rfind("touch", 0) == 0 && std::isdigit(static_cast<unsigned char>(c[5]))) {
                slot = c[5] - '0';
                i = 1;
            }
            // A touch name alone, such as "<Touchscreen>/touch3", names no control.
            if (i >= parts.size()) return ref;
            const std::string& sub = parts[i];
            const int subComp = i + 1 < parts.size() ? ComponentFromName(parts[i + 1]) : -1;
            if (subComp == -2) return ref;
            if (sub == "position" || sub == "delta") {
                // Each slot has a block of eight numbers: "touch3/delta" gives 3 * 8 + 1 = 25, and
                // the primary touch's position gives 10 * 8 + 0 = 80.
                ref.Control = slot * 8 + (sub == "position" ? controls::TOUCH_POSITION : controls::TOUCH_DELTA);
                ref.Component = subComp;
                ref.ValueKind = subComp < 0 ? Kind::Vector2 : (subComp <= 1 ? Kind::Axis : Kind::Button);
            } else if (sub == "press") {
                ref.Control = slot * 8 + controls::TOUCH_PRESS;
                ref.ValueKind = Kind::Button;
            } else {
                return ref;
            }
            break;
        }
        case DeviceKind::Pointer:
            if (c == "position") {
                vector(controls::POINTER_POSITION);
            } else if (c == "delta") {
                vector(controls::POINTER_DELTA);
            } else if (c == "press") {
                ref.Control = controls::POINTER_PRESS;
                ref.ValueKind = Kind::Button;
            } else {
                return ref;
            }
            break;
        case DeviceKind::None:
            return ref;
    }
    // Returns a fresh value so that no half-filled kind or component is left in the result.
    if (ref.Control < 0) return ControlRef{};
    ref.Device = *device;
    return ref;
}

}  // namespace quillon::platform

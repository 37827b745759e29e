/*
 * Turns named axis definitions into numbers and button states read from the keyboard, mouse and
 * gamepad. Add resolves the button names once and stores the result beside the definition; Update
 * then computes each axis's raw and smoothed value, which AxisValue returns. ButtonValue bypasses
 * those values and reads the devices' bits directly. Definitions and states are parallel vectors
 * joined by index, so they must grow and be cleared together.
 */
#include "platform/input/LegacyAxes.h"

#include <cctype>
#include <cmath>

#include "platform/input/Gamepad.h"
#include "platform/input/Keyboard.h"
#include "platform/input/Mouse.h"
#include "platform/log/Log.h"
#include "platform/math/Mathf.h"

namespace quillon::platform {

// Tries key names first, then "mouse N", then "joystick button N". An empty name means no button
// and returns the default Index of -1 without a warning.
LegacyAxes::Button LegacyAxes::ResolveButton(const std::string& name, const std::string& axis) {
    Button b;
    if (name.empty()) return b;
    const std::string n = LowerAscii(name);
    if (auto key = KeyFromLegacyName(n)) {
        b.Device = DeviceKind::Keyboard;
        b.Index = static_cast<int>(*key);
        return b;
    }
    // Parses the digits from `at` to the end, and gives -1 if there are none or another character
    // appears, so "mouse 1x" is refused.
    auto number = [](const std::string& s, std::size_t at) {
        if (at >= s.size()) return -1;
        int v = 0;
        for (std::size_t i = at; i < s.size(); ++i) {
            if (!std::isdigit(static_cast<unsigned char>(s[i]))) return -1;
            v = v * 10 + (s[i] - '0');
        }
        return v;
    };
    if (n.rfind("mouse ", 0) == 0) {
        const int i = number(n, 6);
        if (i >= 0 && i < MOUSE_BUTTON_COUNT) {
            b.Device = DeviceKind::Mouse;
            b.Index = i;
            return b;
        }
    }
    if (n.rfind("joystick button ", 0) == 0) {
        const int i = number(n, 16);
        if (i >= 0 && i <= 9) {
            b.Device = DeviceKind::Gamepad;
            b.Index = i;  // 0 south, 1 east, 2 west, 3 north, 4/5 shoulders, 6 select, 7 start, 8/9 stick presses
            return b;
        }
    }
    Log::Warning("Input axis \"" + axis + "\": unknown button name \"" + name + "\"");
    return b;
}

// The names are resolved before `axis` is moved from, since its strings can't be relied on
// afterwards.
void LegacyAxes::Add(InputAxis axis) {
    State s;
    s.Negative = ResolveButton(axis.NegativeButton, axis.Name);
    s.Positive = ResolveButton(axis.PositiveButton, axis.Name);
    s.AltNegative = ResolveButton(axis.AltNegativeButton, axis.Name);
    s.AltPositive = ResolveButton(axis.AltPositiveButton, axis.Name);
    axes_.push_back(std::move(axis));
    states_.push_back(s);
}

void LegacyAxes::Clear() {
    axes_.clear();
    states_.clear();
}

bool LegacyAxes::Pressed(const Button& b, bool previous) const {
    // An unresolved button has Index -1, which would become a huge bit position after the cast
    // below.
    if (b.Index < 0) return false;
    const auto i = static_cast<std::size_t>(b.Index);
    switch (b.Device) {
        case DeviceKind::Keyboard: return previous ? keyboard_.before_[i] : keyboard_.now_[i];
        case DeviceKind::Mouse: return previous ? mouse_.before_[i] : mouse_.now_[i];
        case DeviceKind::Gamepad: return previous ? gamepad_.before_[i] : gamepad_.now_[i];
        default: return false;
    }
}

void LegacyAxes::Update(float dt) {
    for (std::size_t i = 0; i < axes_.size(); ++i) {
        const InputAxis& a = axes_[i];
        State& s = states_[i];
        float raw = 0.0f;
        switch (a.Kind) {
            case InputAxis::Type::KeyOrMouseButton: {
                const bool pos = Pressed(s.Positive, false) || Pressed(s.AltPositive, false);
                const bool neg = Pressed(s.Negative, false) || Pressed(s.AltNegative, false);
                // Opposite buttons held together cancel to 0, so the value then falls back at the
                // Gravity rate.
                raw = (pos ? 1.0f : 0.0f) - (neg ? 1.0f : 0.0f);
                float v = s.Value;
                // Snap drops a value of the opposite sign to 0 before it moves. With Sensitivity 3
                // and dt 0.1, going from -0.4 with the positive button held gives 0.3 with Snap
                // and -0.1 without.
                if (a.Snap && raw != 0.0f && v * raw < 0.0f) v = 0.0f;
                v = raw != 0.0f ? Mathf::MoveTowards(v, raw, a.Sensitivity * dt) : Mathf::MoveTowards(v, 0.0f, a.Gravity * dt);
                if (a.Invert) raw = -raw;
                s.Value = a.Invert ? -v : v;
                s.Raw = raw;
                continue;
            }
            case InputAxis::Type::MouseMovement:
                // Movement is already an amount per frame, so it isn't multiplied by dt.
                raw = (a.Axis == 0 ? mouse_.delta_.x : a.Axis == 1 ? mouse_.delta_.y : mouse_.scroll_.y) * a.Sensitivity;
                break;
            case InputAxis::Type::JoystickAxis: {
                Vector2 stick = a.Axis >= 2 ? gamepad_.rightStick_ : gamepad_.leftStick_;
                if (a.Axis == 4) {
                    raw = gamepad_.rightTrigger_ - gamepad_.leftTrigger_;
                } else {
                    raw = (a.Axis % 2 == 0) ? stick.x : stick.y;
                }
                // The dead zone is tested before Sensitivity and what passes isn't rescaled: with
                // Dead 0.2 and Sensitivity 2, 0.15 gives 0 and 0.3 gives 0.6.
                if (std::fabs(raw) < a.Dead) raw = 0.0f;
                raw *= a.Sensitivity;
                break;
            }
        }
        if (a.Invert) raw = -raw;
        s.Raw = raw;
        s.Value = raw;
    }
}

bool LegacyAxes::AxisValue(std::string_view name, bool raw, float& value) const {
    bool found = false;
    float best = 0.0f;
    for (std::size_t i = 0; i < axes_.size(); ++i) {
        if (axes_[i].Name != name) continue;
        found = true;
        const float v = raw ? states_[i].Raw : states_[i].Value;
        // Several axes may share a name, and the value furthest from zero wins with its sign: 0.3
        // and -0.8 give -0.8. On a tie the earlier axis is kept.
        if (std::fabs(v) > std::fabs(best)) best = v;
    }
    value = best;
    return found;
}

bool LegacyAxes::ButtonValue(std::string_view name, bool previous, bool& value) const {
    bool found = false;
    value = false;
    for (std::size_t i = 0; i < axes_.size(); ++i) {
        if (axes_[i].Name != name) continue;
        found = true;
        // Axes sharing the name are combined with "or". Negative buttons don't count here.
        value = value || Pressed(states_[i].Positive, previous) || Pressed(states_[i].AltPositive, previous);
    }
    return found;
}

}  // namespace quillon::platform

#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/input/InputAxis.h"
#include "platform/input/InputTypes.h"

namespace quillon::platform {

class Gamepad;
class Keyboard;
class Mouse;

// The named axes and buttons of the simple input interface (Input::GetAxis, Input::GetButton)
// over the devices of one input system: the definitions, their button names resolved once, and
// each axis's smoothed and raw value, updated once per sample.
class LegacyAxes {
public:
    LegacyAxes(const Keyboard& keyboard, const Mouse& mouse, const Gamepad& gamepad)
        : keyboard_(keyboard), mouse_(mouse), gamepad_(gamepad) {}
    LegacyAxes(const LegacyAxes&) = delete;
    LegacyAxes& operator=(const LegacyAxes&) = delete;

    const std::vector<InputAxis>& Definitions() const { return axes_; }
    // An unknown button name is logged as a warning and never reads pressed.
    void Add(InputAxis axis);
    void Clear();
    // Moves every axis on by `dt` unscaled seconds from the devices' state now.
    void Update(float dt);
    // Value of a named axis (smoothed or raw); false when no axis has the name.
    bool AxisValue(std::string_view name, bool raw, float& value) const;
    // A named button: held now, or in the previous frame; false when no axis has the name.
    bool ButtonValue(std::string_view name, bool previous, bool& value) const;

private:
    struct Button {
        DeviceKind Device = DeviceKind::None;
        int Index = -1;
    };
    struct State {
        Button Negative, Positive, AltNegative, AltPositive;
        float Value = 0.0f;
        float Raw = 0.0f;
    };
    bool Pressed(const Button& b, bool previous) const;
    static Button ResolveButton(const std::string& name, const std::string& axis);

    const Keyboard& keyboard_;
    const Mouse& mouse_;
    const Gamepad& gamepad_;
    std::vector<InputAxis> axes_;
    std::vector<State> states_;
};

}  // namespace quillon::platform

#pragma once

#include <vector>

#include "platform/input/InputDevice.h"
#include "platform/input/TouchState.h"

namespace quillon::platform {

class Touchscreen final : public InputDevice {
public:
    Touchscreen() : InputDevice(DeviceKind::Touchscreen) {}
    // Null while the device has no touch screen.
    static Touchscreen* Current();
    // The first touch made while no other was down; phase None when there is none.
    const TouchState& PrimaryTouch() const { return primary_; }
    // Touches in progress or ended this frame, oldest first.
    const std::vector<TouchState>& Touches() const { return touches_; }

private:
    friend class InputSystem;
    TouchState primary_;
    std::vector<TouchState> touches_;
};

}  // namespace quillon::platform

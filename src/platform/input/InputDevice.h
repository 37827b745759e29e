/*
 * Common base of the input devices: the kind given at construction never changes and also decides
 * the layout name, and a device can't be copied.
 */
#pragma once

#include <string_view>

#include "platform/input/InputTypes.h"

namespace quillon::platform {

class InputDevice {
public:
    explicit InputDevice(DeviceKind kind) : kind_(kind) {}
    InputDevice(const InputDevice&) = delete;
    InputDevice& operator=(const InputDevice&) = delete;
    virtual ~InputDevice() = default;
    DeviceKind Kind() const { return kind_; }
    std::string_view Layout() const { return DeviceLayoutName(kind_); }

private:
    DeviceKind kind_;
};

}  // namespace quillon::platform

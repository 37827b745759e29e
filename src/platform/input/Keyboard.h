/*
 * Holds two snapshots of the keys, one for this frame and one for the frame before, and answers
 * queries by comparing them. A key down in both is held, and one down in a single snapshot has
 * just changed. The class has no public setter; its friends reach the bits directly.
 */
#pragma once

#include <bitset>
#include <cstddef>
#include <vector>

#include "platform/input/InputDevice.h"
#include "platform/input/InputTypes.h"
#include "platform/math/MathTypes.h"

namespace quillon::platform {

class Keyboard final : public InputDevice {
public:
    Keyboard() : InputDevice(DeviceKind::Keyboard) {}
    static Keyboard* Current();
    bool IsPressed(Key key) const { return now_[Index(key)]; }
    bool WasPressedThisFrame(Key key) const { return now_[Index(key)] && !before_[Index(key)]; }
    bool WasReleasedThisFrame(Key key) const { return !now_[Index(key)] && before_[Index(key)]; }
    bool AnyKeyPressed() const { return now_.any(); }
    bool AnyKeyPressedThisFrame() const { return (now_ & ~before_).any(); }

private:
    friend class InputSystem;
    friend class LegacyAxes;
    static std::size_t Index(Key k) { return static_cast<std::size_t>(k); }
    // Indexed by Key without a range check, so Key::Count must not be passed to the queries.
    std::bitset<KEY_COUNT> now_, before_;
};

}  // namespace quillon::platform

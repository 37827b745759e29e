#pragma once

#include <string>
#include <string_view>

#include "platform/math/MathTypes.h"
#include "platform/input/InputAxis.h"
#include "platform/input/InputSystem.h"
#include "platform/input/InputTypes.h"

namespace quillon::platform {

// The simple input interface: named axes and buttons, keys, the mouse and touches, as read in
// this frame. The named axes start with the usual set ("Horizontal", "Vertical", "Fire1", "Fire2",
// "Fire3", "Jump", "Mouse X", "Mouse Y", "Mouse ScrollWheel", "Submit", "Cancel"); games add their
// own with DefineAxis. An unknown axis name is logged once and reads 0.
class Input {
public:
    Input() = delete;

    static float GetAxis(std::string_view axisName);
    static float GetAxisRaw(std::string_view axisName);
    static bool GetButton(std::string_view buttonName);
    static bool GetButtonDown(std::string_view buttonName);
    static bool GetButtonUp(std::string_view buttonName);

    static bool GetKey(Key key);
    static bool GetKeyDown(Key key);
    static bool GetKeyUp(Key key);
    static bool GetKey(std::string_view name);
    static bool GetKeyDown(std::string_view name);
    static bool GetKeyUp(std::string_view name);
    static bool AnyKey();
    static bool AnyKeyDown();

    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    static Vector3 MousePosition();
    static Vector2 MouseScrollDelta();

    static int TouchCount();
    // A touch of this frame (0 <= index < TouchCount()); an empty touch otherwise.
    static TouchState GetTouch(int index);
    static bool TouchSupported();
    static bool MultiTouchEnabled();
    static void SetMultiTouchEnabled(bool enabled);

    // Adds a named axis (beside any of the same name).
    static void DefineAxis(InputAxis axis);
    // Removes every named axis, or puts back the usual set.
    static void ClearAxes();
    static void ResetAxes();
    static std::vector<InputAxis> DefaultAxes();
};

}  // namespace quillon::platform

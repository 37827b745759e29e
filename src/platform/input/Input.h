#pragma once

#include <string>
#include <string_view>

#include "platform/math/MathTypes.h"
#include "platform/input/InputSystem.h"
#include "platform/input/InputTypes.h"

namespace quillon::platform {

// A named axis or button of the simple input interface. Several definitions may share a name;
// the one with the largest value wins. Button names are key names ("up", "a", "left shift",
// "space"), "mouse 0".."mouse 4" and "joystick button 0".."joystick button 9".
struct InputAxis {
    enum class Type { KeyOrMouseButton, MouseMovement, JoystickAxis };
    std::string Name;
    std::string NegativeButton;
    std::string PositiveButton;
    std::string AltNegativeButton;
    std::string AltPositiveButton;
    float Gravity = 3.0f;      // units per second back to 0 when nothing is pressed
    float Dead = 0.001f;       // analog values below this read 0
    float Sensitivity = 3.0f;  // units per second towards the pressed side (a factor for mouse and sticks)
    bool Snap = true;          // jump to 0 when the opposite side is pressed
    bool Invert = false;
    Type Kind = Type::KeyOrMouseButton;
    int Axis = 0;  // mouse: 0 x, 1 y, 2 wheel; joystick: 0 left x, 1 left y, 2 right x, 3 right y, 4 triggers
};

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

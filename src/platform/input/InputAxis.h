#pragma once

#include <string>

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

}  // namespace quillon::platform

#pragma once

#include <string>

#include "platform/object/Behaviour.h"
#include "platform/math/MathTypes.h"
#include "platform/input/InputSystem.h"

namespace quillon::platform {

template <class T>
class Reflection;

// A control drawn on the screen that feeds a device control ("<Gamepad>/leftStick",
// "<Keyboard>/space"), so actions bound to that path read it like the real device. The value
// is sampled in the next input phase and holds until another is sent; it drops to nothing while
// the control is disabled. Derived types call the base OnEnable/OnDisable.
class OnScreenControl : public Behaviour {
public:
    static void Reflect(Reflection<OnScreenControl>& r);
    OnScreenControl() = default;
    OnScreenControl(const OnScreenControl& other);
    ~OnScreenControl() override;

    const std::string& ControlPath() const { return controlPath_; }
    void SetControlPath(std::string path);
    const ControlRef& Control() const { return control_; }

    void OnEnable() override;
    void OnDisable() override;

protected:
    void SendValueToControl(float value) { SendValueToControl(Vector2(value, 0.0f)); }
    void SendValueToControl(Vector2 value);
    void SentDefaultValueToControl() { SendValueToControl(Vector2(0.0f)); }

private:
    std::string controlPath_;
    ControlRef control_;
    Vector2 value_{0.0f};
};

// Pressed (1) while a pointer holds it down.
class OnScreenButton : public OnScreenControl {
    QUILLON_COMPONENT(OnScreenButton)

public:
    void OnPointerDown() { SendValueToControl(1.0f); }
    void OnPointerUp() { SendValueToControl(0.0f); }
};

// A stick knob dragged by a pointer: the offset from where the pointer went down, at most
// `MovementRange` pixels, divided by that range. The knob (this object's local position) follows.
class OnScreenStick : public OnScreenControl {
    QUILLON_COMPONENT(OnScreenStick)

public:
    static void Reflect(Reflection<OnScreenStick>& r);
    float MovementRange = 50.0f;

    void Start() override;
    void OnPointerDown(Vector2 screenPosition);
    void OnDrag(Vector2 screenPosition);
    void OnPointerUp();
    Vector2 Value() const { return stickValue_; }

private:
    Vector3 startPosition_{0.0f};
    Vector2 pointerDown_{0.0f};
    Vector2 stickValue_{0.0f};
    bool started_ = false;
};

}  // namespace quillon::platform

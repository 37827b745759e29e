#pragma once

#include <array>
#include <bitset>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/reactive/Disposable.h"
#include "platform/math/MathTypes.h"
#include "platform/input/InputTypes.h"

namespace quillon::platform {

class Engine;
class InputAction;
class InputSystem;
struct InputAxis;

// A control named by a binding path ("<Gamepad>/leftStick/x"), resolved once.
struct ControlRef {
    enum class Kind : std::uint8_t { Button, Axis, Vector2 };
    DeviceKind Device = DeviceKind::None;
    Kind ValueKind = Kind::Button;
    int Control = -1;    // key, button or stick number within the device
    int Component = -1;  // -1 whole; 0 x, 1 y, 2 up, 3 down, 4 left, 5 right
    bool Valid() const { return Device != DeviceKind::None && Control >= 0; }
    bool SameControl(const ControlRef& o) const { return Device == o.Device && Control == o.Control; }
    friend bool operator==(const ControlRef&, const ControlRef&) = default;

    // Null (invalid) for a path this input layer does not know.
    static ControlRef Parse(std::string_view path);
};

// Controls of the devices beyond keys and buttons.
namespace controls {
inline constexpr int MOUSE_POSITION = 100;
inline constexpr int MOUSE_DELTA = 101;
inline constexpr int MOUSE_SCROLL = 102;
inline constexpr int LEFT_STICK = 100;
inline constexpr int RIGHT_STICK = 101;
inline constexpr int DPAD = 102;
inline constexpr int LEFT_TRIGGER = 103;
inline constexpr int RIGHT_TRIGGER = 104;
inline constexpr int TOUCH_POSITION = 0;  // + 8 x touch slot (primary is slot 10)
inline constexpr int TOUCH_DELTA = 1;
inline constexpr int TOUCH_PRESS = 2;
inline constexpr int TOUCH_PRIMARY = 10;
inline constexpr int POINTER_POSITION = 0;
inline constexpr int POINTER_DELTA = 1;
inline constexpr int POINTER_PRESS = 2;
}  // namespace controls

// One touch as the touch screen reports it in this frame.
struct TouchState {
    int TouchId = 0;  // unique per contact
    int Finger = -1;  // the slot (finger index) it occupies
    Vector2 Position{0.0f};
    Vector2 StartPosition{0.0f};
    Vector2 Delta{0.0f};  // movement since the previous frame
    TouchPhase Phase = TouchPhase::None;
    double StartTime = 0.0;
    bool IsInProgress() const {
        return Phase == TouchPhase::Began || Phase == TouchPhase::Moved || Phase == TouchPhase::Stationary;
    }
};

inline constexpr int MAX_TOUCHES = 10;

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
    static std::size_t Index(Key k) { return static_cast<std::size_t>(k); }
    std::bitset<KEY_COUNT> now_, before_;
};

class Mouse final : public InputDevice {
public:
    Mouse() : InputDevice(DeviceKind::Mouse) {}
    static Mouse* Current();
    Vector2 Position() const { return position_; }
    Vector2 Delta() const { return delta_; }
    Vector2 Scroll() const { return scroll_; }  // in wheel notches this frame
    bool IsPressed(MouseButton b) const { return now_[Index(b)]; }
    bool WasPressedThisFrame(MouseButton b) const { return now_[Index(b)] && !before_[Index(b)]; }
    bool WasReleasedThisFrame(MouseButton b) const { return !now_[Index(b)] && before_[Index(b)]; }

private:
    friend class InputSystem;
    static std::size_t Index(MouseButton b) { return static_cast<std::size_t>(b); }
    Vector2 position_{0.0f}, delta_{0.0f}, scroll_{0.0f};
    std::bitset<MOUSE_BUTTON_COUNT> now_, before_;
};

class Gamepad final : public InputDevice {
public:
    Gamepad() : InputDevice(DeviceKind::Gamepad) {}
    // Null while no gamepad is connected.
    static Gamepad* Current();
    Vector2 LeftStick() const { return leftStick_; }
    Vector2 RightStick() const { return rightStick_; }
    float LeftTrigger() const { return leftTrigger_; }
    float RightTrigger() const { return rightTrigger_; }
    Vector2 Dpad() const;
    bool IsPressed(GamepadButton b) const { return now_[Index(b)]; }
    bool WasPressedThisFrame(GamepadButton b) const { return now_[Index(b)] && !before_[Index(b)]; }
    bool WasReleasedThisFrame(GamepadButton b) const { return !now_[Index(b)] && before_[Index(b)]; }

private:
    friend class InputSystem;
    static std::size_t Index(GamepadButton b) { return static_cast<std::size_t>(b); }
    Vector2 leftStick_{0.0f}, rightStick_{0.0f};
    float leftTrigger_ = 0.0f, rightTrigger_ = 0.0f;
    std::bitset<GAMEPAD_BUTTON_COUNT> now_, before_;
};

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

// What tests and the desktop front end feed into the input layer. Everything here is sampled once
// per frame in the input phase: a key pressed and released between two frames still reads as
// pressed for one frame, and a touch that begins and ends between two frames begins in one frame
// and ends in the next. Acts on the current engine's input system.
//
// The UI hears the pointers from here too (queued in order for its next input phase): touches as
// fingers (ids 0 and up), and the mouse (moves, the left button, the wheel) as the mouse pointer
// while no touch is down, so a mouse press that also begins the first touch presses once.
class InputInjector {
public:
    InputInjector() = delete;
    static void KeyDown(Key key);
    static void KeyUp(Key key);
    static void SetKey(Key key, bool down) { down ? KeyDown(key) : KeyUp(key); }
    static void MoveMouse(Vector2 screenPosition);
    static void MoveMouseBy(Vector2 delta);
    static void MouseButtonDown(MouseButton button);
    static void MouseButtonUp(MouseButton button);
    static void Scroll(Vector2 notches);
    static void ConnectGamepad(bool connected = true);
    static void SetLeftStick(Vector2 value);
    static void SetRightStick(Vector2 value);
    static void SetLeftTrigger(float value);
    static void SetRightTrigger(float value);
    static void GamepadButtonDown(GamepadButton button);
    static void GamepadButtonUp(GamepadButton button);
    static void AddTouchscreen(bool present = true);
    static void BeginTouch(int touchId, Vector2 screenPosition);
    static void MoveTouch(int touchId, Vector2 screenPosition);
    static void EndTouch(int touchId);
    static void CancelTouch(int touchId);
    // Releases everything (focus loss).
    static void ReleaseAll();
};

// The engine's input: devices, their per-frame state, enabled actions, on-screen controls and
// the named axes. A per-engine service, sampled in the input phase.
class InputSystem {
public:
    explicit InputSystem(Engine& engine);
    ~InputSystem();
    InputSystem(const InputSystem&) = delete;
    InputSystem& operator=(const InputSystem&) = delete;

    // The current engine's input system; null outside an engine.
    static InputSystem* Current();
    // Samples what was injected and updates the actions now (the frame loop does this each frame).
    static void Update();

    Keyboard& GetKeyboard() { return keyboard_; }
    Mouse& GetMouse() { return mouse_; }
    Gamepad* GetGamepad() { return DevicePresent(DeviceKind::Gamepad) ? &gamepad_ : nullptr; }
    Touchscreen* GetTouchscreen() { return DevicePresent(DeviceKind::Touchscreen) ? &touchscreen_ : nullptr; }
    bool DevicePresent(DeviceKind kind) const;
    const InputDevice* Device(DeviceKind kind) const;
    // The devices present, in a fixed order.
    std::vector<const InputDevice*> Devices() const;

    // The control's value now: buttons and axes in x, vectors in x and y. On-screen controls that
    // feed the same control count too: the larger of the two wins.
    Vector2 ReadControl(const ControlRef& control) const;

    // On-screen controls: each owner feeds one control; the value is sampled like a device's.
    void SetOverlay(const void* owner, const ControlRef& control, Vector2 value);
    void RemoveOverlay(const void* owner);

    // Touch tracking for Touch::ActiveTouches and Touch::ActiveFingers.
    bool EnhancedTouchEnabled() const { return enhancedTouch_; }
    void SetEnhancedTouch(bool enabled) { enhancedTouch_ = enabled; }
    const std::vector<TouchState>& ActiveTouches() const { return touchscreen_.touches_; }
    const std::vector<int>& ActiveFingers() const { return activeFingers_; }

    const std::vector<InputAxis>& Axes() const { return axes_; }
    void AddAxis(InputAxis axis);
    void ClearAxes();
    // Value of a named axis (smoothed or raw); false when no axis has the name.
    bool AxisValue(std::string_view name, bool raw, float& value) const;
    // A named button: held now, or in the previous frame; false when no axis has the name.
    bool ButtonValue(std::string_view name, bool previous, bool& value) const;

    // --- used by actions and the injector ---
    void Register(InputAction* action);
    void Unregister(InputAction* action);
    double Now() const;

    struct Pending;
    Pending& Inject() { return *pending_; }
    void Sample();

private:
    void SampleTouches();
    Vector2 RawControl(DeviceKind device, int control) const;
    void UpdateAxes(float dt);
    void UpdateActions();

    Keyboard keyboard_;
    Mouse mouse_;
    Gamepad gamepad_;
    Touchscreen touchscreen_;
    std::unique_ptr<Pending> pending_;
    std::vector<int> activeFingers_;
    struct LegacyButton {
        DeviceKind Device = DeviceKind::None;
        int Index = -1;
    };
    struct AxisState {
        LegacyButton Negative, Positive, AltNegative, AltPositive;
        float Value = 0.0f;
        float Raw = 0.0f;
    };
    bool LegacyPressed(const LegacyButton& b, bool previous) const;
    static LegacyButton ResolveLegacyButton(const std::string& name, const std::string& axis);
    std::vector<InputAxis> axes_;
    std::vector<AxisState> axisStates_;
    struct Overlay {
        const void* Owner;
        ControlRef Control;
        Vector2 Pending;
        Vector2 Value;
    };
    std::vector<Overlay> overlays_;
    std::vector<InputAction*> actions_;
    bool actionsDirty_ = false;
    bool enhancedTouch_ = false;
    bool sampling_ = false;
    ScopedDisposable hook_;
    Engine* engine_;
};

}  // namespace quillon::platform

#pragma once

#include <array>
#include <bitset>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/input/ControlRef.h"
#include "platform/input/Gamepad.h"
#include "platform/input/InputDevice.h"
#include "platform/input/InputInjector.h"  // what tests and the front end feed the system through
#include "platform/input/InputTypes.h"
#include "platform/input/Keyboard.h"
#include "platform/input/LegacyAxes.h"
#include "platform/input/Mouse.h"
#include "platform/input/TouchState.h"
#include "platform/input/Touchscreen.h"
#include "platform/math/MathTypes.h"
#include "platform/reactive/Disposable.h"

namespace quillon::platform {

class Engine;
class InputAction;
struct InjectedInput;

// The engine's input: devices, their per-frame state, enabled actions, on-screen controls and
// the named axes. A per-engine service, sampled in the input phase. Control paths are read by
// ControlRef, test and front-end input comes in through InputInjector, the named axes are
// LegacyAxes.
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

    // The named axes and buttons (Input::GetAxis, Input::GetButton).
    LegacyAxes& Axes() { return axes_; }
    const LegacyAxes& Axes() const { return axes_; }

    // --- used by actions and the injector ---
    void Register(InputAction* action);
    void Unregister(InputAction* action);
    double Now() const;

    // What the injector fed in since the last sample.
    InjectedInput& Inject() { return *pending_; }
    void Sample();

private:
    void SampleTouches();
    // Hands the typing injected since the last sample to the focused input field.
    void DeliverTyping();
    Vector2 RawControl(DeviceKind device, int control) const;
    void UpdateActions();

    Keyboard keyboard_;
    Mouse mouse_;
    Gamepad gamepad_;
    Touchscreen touchscreen_;
    std::unique_ptr<InjectedInput> pending_;
    std::vector<int> activeFingers_;
    LegacyAxes axes_{keyboard_, mouse_, gamepad_};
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

/*
 * Offers static, polled access to axes, named buttons, keys, the mouse and touches. Queries fetch
 * the current InputSystem when called, and without one they return a neutral value such as 0 or
 * false. Named axes and buttons are looked up in the system's axis table, which DefineAxis,
 * ClearAxes and ResetAxes change. Key names are first translated to a Key and then take the same
 * path as the Key overloads.
 */
#include "platform/input/Input.h"

#include <set>
#include <string>

#include "platform/loop/Engine.h"
#include "platform/log/Log.h"

namespace quillon::platform {

namespace {

InputSystem* System() { return InputSystem::Current(); }

void UnknownAxis(std::string_view name) {
    // Logged once per engine and name, so a per-frame read does not flood the log.
    struct Seen {
        // Kept as a service of the engine, so a new engine starts with an empty set and logs each
        // name again.
        explicit Seen(Engine&) {}
        // The transparent std::less<> lets find take a string_view without building a string on
        // every read.
        std::set<std::string, std::less<>> Names;
    };
    Engine* e = Engine::Current();
    // Without an engine there is nowhere to remember the name, so nothing is logged.
    if (!e) return;
    auto& seen = e->Service<Seen>();
    if (seen.Names.find(name) != seen.Names.end()) return;
    seen.Names.emplace(name);
    Log::Error("Input axis " + std::string(name) + " is not set up");
}

// Sets only the names; kind, rates, dead zone and snapping stay at the InputAxis defaults.
InputAxis Keys(const char* name, const char* neg, const char* pos, const char* altNeg, const char* altPos) {
    InputAxis a;
    a.Name = name;
    a.NegativeButton = neg;
    a.PositiveButton = pos;
    a.AltNegativeButton = altNeg;
    a.AltPositiveButton = altPos;
    return a;
}

// Leaves both negative names empty, so the axis has only a positive side, and replaces the default
// rates and snapping.
InputAxis Button(const char* name, const char* pos, const char* altPos) {
    InputAxis a = Keys(name, "", pos, "", altPos);
    a.Gravity = 1000.0f;
    a.Sensitivity = 1000.0f;
    a.Snap = false;
    return a;
}

// `axis` is a number within the given type: for mouse movement, DefaultAxes uses 0 for "Mouse X",
// 1 for "Mouse Y" and 2 for "Mouse ScrollWheel".
InputAxis Analog(const char* name, InputAxis::Type type, int axis, float sensitivity, float dead) {
    InputAxis a;
    a.Name = name;
    a.Kind = type;
    a.Axis = axis;
    a.Sensitivity = sensitivity;
    a.Dead = dead;
    a.Gravity = 0.0f;
    a.Snap = false;
    return a;
}

// Tries the legacy spelling first and the control name second. An unknown name is logged and gives
// Key::None, which the Key overloads report as neither held, pressed nor released.
Key KeyOr(std::string_view name) {
    auto k = KeyFromLegacyName(name);
    if (!k) k = KeyFromControlName(name);
    if (!k) Log::Warning("Input: unknown key name \"" + std::string(name) + "\"");
    return k.value_or(Key::None);
}

}  // namespace

// A name can appear more than once: "Horizontal" has one entry for keys and one for joystick axis
// 0, and "Jump" has one for space and one for joystick button 3.
std::vector<InputAxis> Input::DefaultAxes() {
    return {
        Keys("Horizontal", "left", "right", "a", "d"),
        Keys("Vertical", "down", "up", "s", "w"),
        Button("Fire1", "left ctrl", "mouse 0"),
        Button("Fire2", "left alt", "mouse 1"),
        Button("Fire3", "left shift", "mouse 2"),
        Button("Jump", "space", ""),
        Analog("Mouse X", InputAxis::Type::MouseMovement, 0, 0.1f, 0.0f),
        Analog("Mouse Y", InputAxis::Type::MouseMovement, 1, 0.1f, 0.0f),
        Analog("Mouse ScrollWheel", InputAxis::Type::MouseMovement, 2, 0.1f, 0.0f),
        Analog("Horizontal", InputAxis::Type::JoystickAxis, 0, 1.0f, 0.19f),
        Analog("Vertical", InputAxis::Type::JoystickAxis, 1, 1.0f, 0.19f),
        Button("Fire1", "joystick button 0", ""),
        Button("Fire2", "joystick button 1", ""),
        Button("Fire3", "joystick button 2", ""),
        Button("Jump", "joystick button 3", ""),
        Button("Submit", "return", "joystick button 0"),
        Button("Cancel", "escape", "joystick button 1"),
    };
}

float Input::GetAxis(std::string_view axisName) {
    InputSystem* s = System();
    float v = 0.0f;
    // AxisValue writes the value to `v` and returns false for an unknown name. The flag is the
    // only difference from GetAxisRaw, which passes true. Without a system nothing is logged and
    // the result is 0.
    if (s && !s->Axes().AxisValue(axisName, false, v)) UnknownAxis(axisName);
    return v;
}

float Input::GetAxisRaw(std::string_view axisName) {
    InputSystem* s = System();
    float v = 0.0f;
    if (s && !s->Axes().AxisValue(axisName, true, v)) UnknownAxis(axisName);
    return v;
}

bool Input::GetButton(std::string_view buttonName) {
    InputSystem* s = System();
    bool v = false;
    if (s && !s->Axes().ButtonValue(buttonName, false, v)) UnknownAxis(buttonName);
    return v;
}

namespace {
// A named button now and in the previous frame (both up when there is no such button).
void ButtonNowAndBefore(std::string_view buttonName, bool& now, bool& before) {
    now = before = false;
    InputSystem* s = System();
    if (!s) return;
    if (!s->Axes().ButtonValue(buttonName, false, now)) UnknownAxis(buttonName);
    // The flag asks for the previous frame. The result is ignored because the lookup above has
    // already reported an unknown name.
    s->Axes().ButtonValue(buttonName, true, before);
}
}  // namespace

// True only in the frame where the button goes from up to down. While it is held, `now` and
// `before` are both true and the answer is false.
bool Input::GetButtonDown(std::string_view buttonName) {
    bool now, before;
    ButtonNowAndBefore(buttonName, now, before);
    return now && !before;
}

bool Input::GetButtonUp(std::string_view buttonName) {
    bool now, before;
    ButtonNowAndBefore(buttonName, now, before);
    return !now && before;
}

bool Input::GetKey(Key key) {
    InputSystem* s = System();
    // Key::None is refused before the keyboard is asked, since it stands for a name that KeyOr did
    // not know.
    return s && key != Key::None && s->GetKeyboard().IsPressed(key);
}
bool Input::GetKeyDown(Key key) {
    InputSystem* s = System();
    return s && key != Key::None && s->GetKeyboard().WasPressedThisFrame(key);
}
bool Input::GetKeyUp(Key key) {
    InputSystem* s = System();
    return s && key != Key::None && s->GetKeyboard().WasReleasedThisFrame(key);
}
bool Input::GetKey(std::string_view name) { return GetKey(KeyOr(name)); }
bool Input::GetKeyDown(std::string_view name) { return GetKeyDown(KeyOr(name)); }
bool Input::GetKeyUp(std::string_view name) { return GetKeyUp(KeyOr(name)); }

// Mouse buttons count as keys here, so a click alone is enough.
bool Input::AnyKey() {
    InputSystem* s = System();
    if (!s) return false;
    const Mouse& m = s->GetMouse();
    bool mouse = false;
    for (int b = 0; b < MOUSE_BUTTON_COUNT; ++b) mouse = mouse || m.IsPressed(static_cast<MouseButton>(b));
    return s->GetKeyboard().AnyKeyPressed() || mouse;
}

// Asks for presses of this frame, so a mouse button held since an earlier frame does not count.
bool Input::AnyKeyDown() {
    InputSystem* s = System();
    if (!s) return false;
    const Mouse& m = s->GetMouse();
    bool mouse = false;
    for (int b = 0; b < MOUSE_BUTTON_COUNT; ++b) mouse = mouse || m.WasPressedThisFrame(static_cast<MouseButton>(b));
    return s->GetKeyboard().AnyKeyPressedThisFrame() || mouse;
}

bool Input::GetMouseButton(int button) {
    InputSystem* s = System();
    // The range is checked before the cast, so -1 or MOUSE_BUTTON_COUNT reads as not pressed
    // instead of reaching the mouse as an invalid button.
    return s && button >= 0 && button < MOUSE_BUTTON_COUNT && s->GetMouse().IsPressed(static_cast<MouseButton>(button));
}
bool Input::GetMouseButtonDown(int button) {
    InputSystem* s = System();
    return s && button >= 0 && button < MOUSE_BUTTON_COUNT &&
           s->GetMouse().WasPressedThisFrame(static_cast<MouseButton>(button));
}
bool Input::GetMouseButtonUp(int button) {
    InputSystem* s = System();
    return s && button >= 0 && button < MOUSE_BUTTON_COUNT &&
           s->GetMouse().WasReleasedThisFrame(static_cast<MouseButton>(button));
}

Vector3 Input::MousePosition() {
    InputSystem* s = System();
    if (!s) return Vector3(0.0f);
    const Vector2 p = s->GetMouse().Position();
    // The mouse has only two coordinates, so z is 0.
    return {p.x, p.y, 0.0f};
}

Vector2 Input::MouseScrollDelta() {
    InputSystem* s = System();
    return s ? s->GetMouse().Scroll() : Vector2(0.0f);
}

int Input::TouchCount() {
    InputSystem* s = System();
    return s ? static_cast<int>(s->ActiveTouches().size()) : 0;
}

TouchState Input::GetTouch(int index) {
    InputSystem* s = System();
    // Good indices run from 0 to TouchCount() - 1. With two active touches, index 2 is logged and
    // gives a default TouchState, and so does a call made without a system.
    if (!s || index < 0 || index >= static_cast<int>(s->ActiveTouches().size())) {
        Log::Error("Input.GetTouch: index out of range");
        return TouchState{};
    }
    return s->ActiveTouches()[static_cast<std::size_t>(index)];
}

bool Input::TouchSupported() {
    InputSystem* s = System();
    // Depends on the system having a touchscreen at the time of the call, so the answer can
    // change.
    return s && s->GetTouchscreen() != nullptr;
}

bool Input::MultiTouchEnabled() { return true; }
void Input::SetMultiTouchEnabled(bool enabled) { (void)enabled; }

void Input::DefineAxis(InputAxis axis) {
    // Without a system the axis is dropped and not kept for later, so define axes once the system
    // exists.
    if (InputSystem* s = System()) s->Axes().Add(std::move(axis));
}
void Input::ClearAxes() {
    if (InputSystem* s = System()) s->Axes().Clear();
}
void Input::ResetAxes() {
    if (InputSystem* s = System()) {
        // Clearing first also removes axes added through DefineAxis, and keeps repeated resets
        // from piling up duplicate defaults.
        s->Axes().Clear();
        for (auto& a : DefaultAxes()) s->Axes().Add(std::move(a));
    }
}

}  // namespace quillon::platform

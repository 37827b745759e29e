#include "platform/input/InputSystem.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>

#include "platform/loop/Engine.h"
#include "platform/log/Log.h"
#include "platform/math/Mathf.h"
#include "platform/loop/Time.h"
#include "platform/input/Input.h"
#include "platform/input/InputAction.h"
#include "platform/ui/events/PointerInput.h"

namespace quillon::platform {

// What was injected since the last sample.
struct InputSystem::Pending {
    std::bitset<KEY_COUNT> Keys, KeyTaps;
    Vector2 MousePosition{0.0f}, MouseDelta{0.0f}, Scroll{0.0f};
    std::bitset<MOUSE_BUTTON_COUNT> MouseButtons, MouseTaps;
    bool GamepadConnected = false;
    Vector2 LeftStick{0.0f}, RightStick{0.0f};
    float LeftTrigger = 0.0f, RightTrigger = 0.0f;
    std::bitset<GAMEPAD_BUTTON_COUNT> Pad, PadTaps;
    bool TouchscreenPresent = false;

    struct TouchEvent {
        enum class Kind { Begin, Move, End, Cancel } What;
        int Id;
        Vector2 Position;
    };
    std::vector<TouchEvent> TouchEvents;
    struct Tracked {
        TouchState State;
        Vector2 PreviousPosition{0.0f};
        TouchPhase EndNext = TouchPhase::None;  // a touch that ended in the frame it began
    };
    std::vector<Tracked> Touches;
    int PrimaryId = -1;
    bool WarnedFull = false;

    // What the UI was told of the pointers: whether it heard the left mouse button go down, and
    // the touches it heard begin (with their last positions).
    bool UiMouseDown = false;
    std::vector<std::pair<int, Vector2>> UiFingers;
};

namespace {

std::string Lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

int GamepadButtonFromName(const std::string& n) {
    struct Entry {
        const char* name;
        GamepadButton button;
    };
    static const Entry entries[] = {
        {"buttonsouth", GamepadButton::South},  {"a", GamepadButton::South},     {"cross", GamepadButton::South},
        {"buttoneast", GamepadButton::East},    {"b", GamepadButton::East},      {"circle", GamepadButton::East},
        {"buttonwest", GamepadButton::West},    {"x", GamepadButton::West},      {"square", GamepadButton::West},
        {"buttonnorth", GamepadButton::North},  {"y", GamepadButton::North},     {"triangle", GamepadButton::North},
        {"leftshoulder", GamepadButton::LeftShoulder}, {"rightshoulder", GamepadButton::RightShoulder},
        {"select", GamepadButton::Select},      {"start", GamepadButton::Start},
        {"leftstickpress", GamepadButton::LeftStickPress}, {"rightstickpress", GamepadButton::RightStickPress},
    };
    for (const auto& e : entries) {
        if (n == e.name) return static_cast<int>(e.button);
    }
    return -1;
}

int ComponentFromName(const std::string& n) {
    if (n == "x") return 0;
    if (n == "y") return 1;
    if (n == "up") return 2;
    if (n == "down") return 3;
    if (n == "left") return 4;
    if (n == "right") return 5;
    return -2;
}

Vector2 PartOf(Vector2 v, int component) {
    switch (component) {
        case 0: return {v.x, 0.0f};
        case 1: return {v.y, 0.0f};
        case 2: return {std::max(v.y, 0.0f), 0.0f};
        case 3: return {std::max(-v.y, 0.0f), 0.0f};
        case 4: return {std::max(-v.x, 0.0f), 0.0f};
        case 5: return {std::max(v.x, 0.0f), 0.0f};
        default: return v;
    }
}

float Magnitude(Vector2 v) { return std::sqrt(v.x * v.x + v.y * v.y); }

}  // namespace

ControlRef ControlRef::Parse(std::string_view path) {
    ControlRef ref;
    while (!path.empty() && std::isspace(static_cast<unsigned char>(path.front()))) path.remove_prefix(1);
    while (!path.empty() && std::isspace(static_cast<unsigned char>(path.back()))) path.remove_suffix(1);
    if (path.empty() || path.front() != '<') return ref;
    const auto close = path.find('>');
    if (close == std::string_view::npos) return ref;
    const auto device = DeviceFromLayout(path.substr(0, close + 1));
    if (!device) return ref;
    std::vector<std::string> parts;
    std::string_view rest = path.substr(close + 1);
    while (!rest.empty()) {
        if (rest.front() == '/') {
            rest.remove_prefix(1);
            continue;
        }
        const auto slash = rest.find('/');
        parts.push_back(Lower(rest.substr(0, slash)));
        rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash);
    }
    if (parts.empty()) return ref;
    const std::string& c = parts[0];
    const int comp = parts.size() > 1 ? ComponentFromName(parts[1]) : -1;
    if (comp == -2 && *device != DeviceKind::Touchscreen) return ref;
    auto vector = [&](int control) {
        ref.Control = control;
        ref.Component = comp;
        ref.ValueKind = comp < 0 ? Kind::Vector2 : (comp <= 1 ? Kind::Axis : Kind::Button);
    };
    switch (*device) {
        case DeviceKind::Keyboard:
            if (parts.size() != 1) return ref;
            if (c == "anykey") {
                ref.Control = 0;
            } else if (auto key = KeyFromControlName(parts[0])) {
                ref.Control = static_cast<int>(*key);
            } else {
                return ref;
            }
            ref.ValueKind = Kind::Button;
            break;
        case DeviceKind::Mouse:
            if (c == "leftbutton") ref.Control = 0;
            else if (c == "rightbutton") ref.Control = 1;
            else if (c == "middlebutton") ref.Control = 2;
            else if (c == "forwardbutton") ref.Control = 3;
            else if (c == "backbutton") ref.Control = 4;
            if (ref.Control >= 0) {
                ref.ValueKind = Kind::Button;
            } else if (c == "position") {
                vector(controls::MOUSE_POSITION);
            } else if (c == "delta") {
                vector(controls::MOUSE_DELTA);
            } else if (c == "scroll") {
                vector(controls::MOUSE_SCROLL);
            } else {
                return ref;
            }
            break;
        case DeviceKind::Gamepad:
            if (c == "leftstick") {
                vector(controls::LEFT_STICK);
            } else if (c == "rightstick") {
                vector(controls::RIGHT_STICK);
            } else if (c == "dpad") {
                vector(controls::DPAD);
            } else if (c == "lefttrigger") {
                ref.Control = controls::LEFT_TRIGGER;
                ref.ValueKind = Kind::Axis;
            } else if (c == "righttrigger") {
                ref.Control = controls::RIGHT_TRIGGER;
                ref.ValueKind = Kind::Axis;
            } else {
                ref.Control = GamepadButtonFromName(c);
                ref.ValueKind = Kind::Button;
            }
            break;
        case DeviceKind::Touchscreen: {
            int slot = controls::TOUCH_PRIMARY;
            std::size_t i = 0;  // where the touch's own control name is
            if (c == "primarytouch") {
                i = 1;
            } else if (c.size() == 6 && c.rfind("touch", 0) == 0 && std::isdigit(static_cast<unsigned char>(c[5]))) {
                slot = c[5] - '0';
                i = 1;
            }
            if (i >= parts.size()) return ref;
            const std::string& sub = parts[i];
            const int subComp = i + 1 < parts.size() ? ComponentFromName(parts[i + 1]) : -1;
            if (subComp == -2) return ref;
            if (sub == "position" || sub == "delta") {
                ref.Control = slot * 8 + (sub == "position" ? controls::TOUCH_POSITION : controls::TOUCH_DELTA);
                ref.Component = subComp;
                ref.ValueKind = subComp < 0 ? Kind::Vector2 : (subComp <= 1 ? Kind::Axis : Kind::Button);
            } else if (sub == "press") {
                ref.Control = slot * 8 + controls::TOUCH_PRESS;
                ref.ValueKind = Kind::Button;
            } else {
                return ref;
            }
            break;
        }
        case DeviceKind::Pointer:
            if (c == "position") {
                vector(controls::POINTER_POSITION);
            } else if (c == "delta") {
                vector(controls::POINTER_DELTA);
            } else if (c == "press") {
                ref.Control = controls::POINTER_PRESS;
                ref.ValueKind = Kind::Button;
            } else {
                return ref;
            }
            break;
        case DeviceKind::None:
            return ref;
    }
    if (ref.Control < 0) return ControlRef{};
    ref.Device = *device;
    return ref;
}

Vector2 Gamepad::Dpad() const {
    return {static_cast<float>(now_[Index(GamepadButton::DpadRight)]) - static_cast<float>(now_[Index(GamepadButton::DpadLeft)]),
            static_cast<float>(now_[Index(GamepadButton::DpadUp)]) - static_cast<float>(now_[Index(GamepadButton::DpadDown)])};
}

Keyboard* Keyboard::Current() {
    InputSystem* s = InputSystem::Current();
    return s ? &s->GetKeyboard() : nullptr;
}
Mouse* Mouse::Current() {
    InputSystem* s = InputSystem::Current();
    return s ? &s->GetMouse() : nullptr;
}
Gamepad* Gamepad::Current() {
    InputSystem* s = InputSystem::Current();
    return s ? s->GetGamepad() : nullptr;
}
Touchscreen* Touchscreen::Current() {
    InputSystem* s = InputSystem::Current();
    return s ? s->GetTouchscreen() : nullptr;
}

// --- the service ---

InputSystem::InputSystem(Engine& engine) : pending_(std::make_unique<Pending>()), engine_(&engine) {
    pending_->TouchEvents.reserve(32);
    pending_->Touches.reserve(MAX_TOUCHES);
    touchscreen_.touches_.reserve(MAX_TOUCHES);
    activeFingers_.reserve(MAX_TOUCHES);
    actions_.reserve(16);
    overlays_.reserve(8);
    for (auto& axis : Input::DefaultAxes()) AddAxis(std::move(axis));
    hook_.Reset(engine.AddPhaseHook(EnginePhase::Input, [this] { Sample(); }));
}

InputSystem::~InputSystem() {
    hook_.Reset();
    for (InputAction* a : actions_) {
        if (a) a->DetachSystem();
    }
}

InputSystem* InputSystem::Current() {
    Engine* e = Engine::Current();
    return e ? &e->Service<InputSystem>() : nullptr;
}

void InputSystem::Update() {
    if (InputSystem* s = Current()) s->Sample();
}

double InputSystem::Now() const { return engine_->GetTimeState().UnscaledTime; }

bool InputSystem::DevicePresent(DeviceKind kind) const {
    switch (kind) {
        case DeviceKind::Keyboard:
        case DeviceKind::Mouse:
        case DeviceKind::Pointer:
            return true;
        case DeviceKind::Gamepad:
        case DeviceKind::Touchscreen: {
            if (kind == DeviceKind::Gamepad ? pending_->GamepadConnected : pending_->TouchscreenPresent) return true;
            for (const auto& o : overlays_) {
                if (o.Control.Device == kind) return true;
            }
            return false;
        }
        case DeviceKind::None:
            break;
    }
    return false;
}

const InputDevice* InputSystem::Device(DeviceKind kind) const {
    if (!DevicePresent(kind)) return nullptr;
    switch (kind) {
        case DeviceKind::Keyboard: return &keyboard_;
        case DeviceKind::Mouse:
        case DeviceKind::Pointer: return &mouse_;
        case DeviceKind::Gamepad: return &gamepad_;
        case DeviceKind::Touchscreen: return &touchscreen_;
        case DeviceKind::None: break;
    }
    return nullptr;
}

std::vector<const InputDevice*> InputSystem::Devices() const {
    std::vector<const InputDevice*> out;
    for (DeviceKind k : {DeviceKind::Keyboard, DeviceKind::Mouse, DeviceKind::Gamepad, DeviceKind::Touchscreen}) {
        if (const InputDevice* d = Device(k)) out.push_back(d);
    }
    return out;
}

Vector2 InputSystem::RawControl(DeviceKind device, int control) const {
    switch (device) {
        case DeviceKind::Keyboard:
            if (control == 0) return {keyboard_.now_.any() ? 1.0f : 0.0f, 0.0f};
            return {control < KEY_COUNT && keyboard_.now_[static_cast<std::size_t>(control)] ? 1.0f : 0.0f, 0.0f};
        case DeviceKind::Mouse:
            if (control < MOUSE_BUTTON_COUNT) return {mouse_.now_[static_cast<std::size_t>(control)] ? 1.0f : 0.0f, 0.0f};
            if (control == controls::MOUSE_POSITION) return mouse_.position_;
            if (control == controls::MOUSE_DELTA) return mouse_.delta_;
            if (control == controls::MOUSE_SCROLL) return mouse_.scroll_;
            return Vector2(0.0f);
        case DeviceKind::Gamepad:
            if (!pending_->GamepadConnected) return Vector2(0.0f);
            if (control < GAMEPAD_BUTTON_COUNT) return {gamepad_.now_[static_cast<std::size_t>(control)] ? 1.0f : 0.0f, 0.0f};
            if (control == controls::LEFT_STICK) return gamepad_.leftStick_;
            if (control == controls::RIGHT_STICK) return gamepad_.rightStick_;
            if (control == controls::DPAD) return gamepad_.Dpad();
            if (control == controls::LEFT_TRIGGER) return {gamepad_.leftTrigger_, 0.0f};
            if (control == controls::RIGHT_TRIGGER) return {gamepad_.rightTrigger_, 0.0f};
            return Vector2(0.0f);
        case DeviceKind::Touchscreen: {
            const int slot = control / 8;
            const int sub = control % 8;
            const TouchState* t = nullptr;
            if (slot == controls::TOUCH_PRIMARY) {
                t = &touchscreen_.primary_;
            } else {
                for (const auto& touch : touchscreen_.touches_) {
                    if (touch.Finger == slot) t = &touch;
                }
            }
            if (!t) return Vector2(0.0f);
            if (sub == controls::TOUCH_POSITION) return t->Position;
            if (sub == controls::TOUCH_DELTA) return t->Delta;
            return {t->IsInProgress() ? 1.0f : 0.0f, 0.0f};
        }
        case DeviceKind::Pointer: {
            const TouchState& p = touchscreen_.primary_;
            const bool touching = p.Phase != TouchPhase::None;
            if (control == controls::POINTER_POSITION) return touching ? p.Position : mouse_.position_;
            if (control == controls::POINTER_DELTA) return touching ? p.Delta : mouse_.delta_;
            return {(touching && p.IsInProgress()) || mouse_.now_[0] ? 1.0f : 0.0f, 0.0f};
        }
        case DeviceKind::None:
            break;
    }
    return Vector2(0.0f);
}

Vector2 InputSystem::ReadControl(const ControlRef& control) const {
    if (!control.Valid()) return Vector2(0.0f);
    Vector2 v = RawControl(control.Device, control.Control);
    for (const auto& o : overlays_) {
        if (o.Control.SameControl(control) && Magnitude(o.Value) > Magnitude(v)) v = o.Value;
    }
    return PartOf(v, control.Component);
}

void InputSystem::SetOverlay(const void* owner, const ControlRef& control, Vector2 value) {
    // A control given by a part ("<Gamepad>/leftStick/x") feeds that part of the whole control.
    Vector2 whole = value;
    ControlRef target = control;
    if (control.Component == 0) whole = {value.x, 0.0f};
    if (control.Component == 1) whole = {0.0f, value.x};
    target.Component = -1;
    for (auto& o : overlays_) {
        if (o.Owner == owner) {
            if (!(o.Control == target)) {
                o.Control = target;
                o.Value = Vector2(0.0f);
            }
            o.Pending = whole;
            return;
        }
    }
    overlays_.push_back({owner, target, whole, Vector2(0.0f)});
}

void InputSystem::RemoveOverlay(const void* owner) {
    std::erase_if(overlays_, [owner](const Overlay& o) { return o.Owner == owner; });
}

// --- sampling ---

void InputSystem::Sample() {
    if (sampling_) return;
    sampling_ = true;
    Pending& p = *pending_;
    keyboard_.before_ = keyboard_.now_;
    keyboard_.now_ = p.Keys | p.KeyTaps;
    p.KeyTaps.reset();

    mouse_.before_ = mouse_.now_;
    mouse_.now_ = p.MouseButtons | p.MouseTaps;
    p.MouseTaps.reset();
    mouse_.position_ = p.MousePosition;
    mouse_.delta_ = p.MouseDelta;
    mouse_.scroll_ = p.Scroll;
    p.MouseDelta = Vector2(0.0f);
    p.Scroll = Vector2(0.0f);

    gamepad_.before_ = gamepad_.now_;
    if (p.GamepadConnected) {
        gamepad_.now_ = p.Pad | p.PadTaps;
        gamepad_.leftStick_ = p.LeftStick;
        gamepad_.rightStick_ = p.RightStick;
        gamepad_.leftTrigger_ = p.LeftTrigger;
        gamepad_.rightTrigger_ = p.RightTrigger;
    } else {
        gamepad_.now_.reset();
        gamepad_.leftStick_ = gamepad_.rightStick_ = Vector2(0.0f);
        gamepad_.leftTrigger_ = gamepad_.rightTrigger_ = 0.0f;
    }
    p.PadTaps.reset();

    for (auto& o : overlays_) o.Value = o.Pending;
    SampleTouches();
    UpdateAxes(static_cast<float>(engine_->GetTimeState().UnscaledDeltaTime));
    UpdateActions();
    sampling_ = false;
}

void InputSystem::SampleTouches() {
    Pending& p = *pending_;
    auto& tracked = p.Touches;
    // Touches that ended last frame are gone now; one that ended in the frame it began ends now.
    std::erase_if(tracked, [&](const Pending::Tracked& t) {
        const bool gone = t.State.Phase == TouchPhase::Ended || t.State.Phase == TouchPhase::Canceled;
        if (gone && t.State.TouchId == p.PrimaryId) p.PrimaryId = -1;
        return gone;
    });
    for (auto& t : tracked) {
        t.PreviousPosition = t.State.Position;
        if (t.EndNext != TouchPhase::None) {
            t.State.Phase = t.EndNext;
            t.EndNext = TouchPhase::None;
        } else {
            t.State.Phase = TouchPhase::Stationary;
        }
    }
    auto find = [&](int id) -> Pending::Tracked* {
        for (auto& t : tracked) {
            if (t.State.TouchId == id && t.State.Phase != TouchPhase::Ended && t.State.Phase != TouchPhase::Canceled) return &t;
        }
        return nullptr;
    };
    for (const auto& e : p.TouchEvents) {
        Pending::Tracked* t = find(e.Id);
        switch (e.What) {
            case Pending::TouchEvent::Kind::Begin: {
                if (t) {
                    t->State.Position = e.Position;
                    break;
                }
                int slot = -1;
                for (int s = 0; s < MAX_TOUCHES && slot < 0; ++s) {
                    bool used = false;
                    for (const auto& other : tracked) used = used || other.State.Finger == s;
                    if (!used) slot = s;
                }
                if (slot < 0) {
                    if (!p.WarnedFull) Log::Warning("Touch screen: more than 10 touches at once; extra touches ignored");
                    p.WarnedFull = true;
                    break;
                }
                bool othersDown = false;
                for (const auto& other : tracked) othersDown = othersDown || other.State.IsInProgress();
                Pending::Tracked n;
                n.State.TouchId = e.Id;
                n.State.Finger = slot;
                n.State.Position = n.State.StartPosition = n.PreviousPosition = e.Position;
                n.State.Phase = TouchPhase::Began;
                n.State.StartTime = Now();
                tracked.push_back(n);
                if (!othersDown) p.PrimaryId = e.Id;
                break;
            }
            case Pending::TouchEvent::Kind::Move:
                if (t) t->State.Position = e.Position;
                break;
            case Pending::TouchEvent::Kind::End:
            case Pending::TouchEvent::Kind::Cancel: {
                if (!t) break;
                const TouchPhase end = e.What == Pending::TouchEvent::Kind::End ? TouchPhase::Ended : TouchPhase::Canceled;
                if (t->State.Phase == TouchPhase::Began) {
                    t->EndNext = end;
                } else {
                    t->State.Phase = end;
                }
                break;
            }
        }
    }
    p.TouchEvents.clear();

    touchscreen_.touches_.clear();
    activeFingers_.clear();
    touchscreen_.primary_ = TouchState{};
    for (auto& t : tracked) {
        if (t.State.Phase == TouchPhase::Began) {
            t.State.Delta = Vector2(0.0f);
        } else {
            t.State.Delta = t.State.Position - t.PreviousPosition;
            if (t.State.Phase == TouchPhase::Stationary && (t.State.Delta.x != 0.0f || t.State.Delta.y != 0.0f)) {
                t.State.Phase = TouchPhase::Moved;
            }
        }
        touchscreen_.touches_.push_back(t.State);
        if (t.State.IsInProgress()) activeFingers_.push_back(t.State.Finger);
        if (t.State.TouchId == p.PrimaryId) touchscreen_.primary_ = t.State;
    }
    std::sort(activeFingers_.begin(), activeFingers_.end());
}

// --- named axes ---

InputSystem::LegacyButton InputSystem::ResolveLegacyButton(const std::string& name, const std::string& axis) {
    LegacyButton b;
    if (name.empty()) return b;
    const std::string n = Lower(name);
    if (auto key = KeyFromLegacyName(n)) {
        b.Device = DeviceKind::Keyboard;
        b.Index = static_cast<int>(*key);
        return b;
    }
    auto number = [](const std::string& s, std::size_t at) {
        if (at >= s.size()) return -1;
        int v = 0;
        for (std::size_t i = at; i < s.size(); ++i) {
            if (!std::isdigit(static_cast<unsigned char>(s[i]))) return -1;
            v = v * 10 + (s[i] - '0');
        }
        return v;
    };
    if (n.rfind("mouse ", 0) == 0) {
        const int i = number(n, 6);
        if (i >= 0 && i < MOUSE_BUTTON_COUNT) {
            b.Device = DeviceKind::Mouse;
            b.Index = i;
            return b;
        }
    }
    if (n.rfind("joystick button ", 0) == 0) {
        const int i = number(n, 16);
        if (i >= 0 && i <= 9) {
            b.Device = DeviceKind::Gamepad;
            b.Index = i;  // 0 south, 1 east, 2 west, 3 north, 4/5 shoulders, 6 select, 7 start, 8/9 stick presses
            return b;
        }
    }
    Log::Warning("Input axis \"" + axis + "\": unknown button name \"" + name + "\"");
    return b;
}

void InputSystem::AddAxis(InputAxis axis) {
    AxisState s;
    s.Negative = ResolveLegacyButton(axis.NegativeButton, axis.Name);
    s.Positive = ResolveLegacyButton(axis.PositiveButton, axis.Name);
    s.AltNegative = ResolveLegacyButton(axis.AltNegativeButton, axis.Name);
    s.AltPositive = ResolveLegacyButton(axis.AltPositiveButton, axis.Name);
    axes_.push_back(std::move(axis));
    axisStates_.push_back(s);
}

void InputSystem::ClearAxes() {
    axes_.clear();
    axisStates_.clear();
}

bool InputSystem::LegacyPressed(const LegacyButton& b, bool previous) const {
    if (b.Index < 0) return false;
    const auto i = static_cast<std::size_t>(b.Index);
    switch (b.Device) {
        case DeviceKind::Keyboard: return previous ? keyboard_.before_[i] : keyboard_.now_[i];
        case DeviceKind::Mouse: return previous ? mouse_.before_[i] : mouse_.now_[i];
        case DeviceKind::Gamepad: return previous ? gamepad_.before_[i] : gamepad_.now_[i];
        default: return false;
    }
}

void InputSystem::UpdateAxes(float dt) {
    for (std::size_t i = 0; i < axes_.size(); ++i) {
        const InputAxis& a = axes_[i];
        AxisState& s = axisStates_[i];
        float raw = 0.0f;
        switch (a.Kind) {
            case InputAxis::Type::KeyOrMouseButton: {
                const bool pos = LegacyPressed(s.Positive, false) || LegacyPressed(s.AltPositive, false);
                const bool neg = LegacyPressed(s.Negative, false) || LegacyPressed(s.AltNegative, false);
                raw = (pos ? 1.0f : 0.0f) - (neg ? 1.0f : 0.0f);
                float v = s.Value;
                if (a.Snap && raw != 0.0f && v * raw < 0.0f) v = 0.0f;
                v = raw != 0.0f ? Mathf::MoveTowards(v, raw, a.Sensitivity * dt) : Mathf::MoveTowards(v, 0.0f, a.Gravity * dt);
                if (a.Invert) raw = -raw;
                s.Value = a.Invert ? -v : v;
                s.Raw = raw;
                continue;
            }
            case InputAxis::Type::MouseMovement:
                raw = (a.Axis == 0 ? mouse_.delta_.x : a.Axis == 1 ? mouse_.delta_.y : mouse_.scroll_.y) * a.Sensitivity;
                break;
            case InputAxis::Type::JoystickAxis: {
                Vector2 stick = a.Axis >= 2 ? gamepad_.rightStick_ : gamepad_.leftStick_;
                if (a.Axis == 4) {
                    raw = gamepad_.rightTrigger_ - gamepad_.leftTrigger_;
                } else {
                    raw = (a.Axis % 2 == 0) ? stick.x : stick.y;
                }
                if (std::fabs(raw) < a.Dead) raw = 0.0f;
                raw *= a.Sensitivity;
                break;
            }
        }
        if (a.Invert) raw = -raw;
        s.Raw = raw;
        s.Value = raw;
    }
}

bool InputSystem::AxisValue(std::string_view name, bool raw, float& value) const {
    bool found = false;
    float best = 0.0f;
    for (std::size_t i = 0; i < axes_.size(); ++i) {
        if (axes_[i].Name != name) continue;
        found = true;
        const float v = raw ? axisStates_[i].Raw : axisStates_[i].Value;
        if (std::fabs(v) > std::fabs(best)) best = v;
    }
    value = best;
    return found;
}

bool InputSystem::ButtonValue(std::string_view name, bool previous, bool& value) const {
    bool found = false;
    value = false;
    for (std::size_t i = 0; i < axes_.size(); ++i) {
        if (axes_[i].Name != name) continue;
        found = true;
        value = value || LegacyPressed(axisStates_[i].Positive, previous) || LegacyPressed(axisStates_[i].AltPositive, previous);
    }
    return found;
}

// --- actions ---

void InputSystem::Register(InputAction* action) {
    if (std::find(actions_.begin(), actions_.end(), action) == actions_.end()) actions_.push_back(action);
}

void InputSystem::Unregister(InputAction* action) {
    for (auto& a : actions_) {
        if (a == action) {
            a = nullptr;
            actionsDirty_ = true;
        }
    }
    if (!sampling_ && actionsDirty_) {
        std::erase(actions_, nullptr);
        actionsDirty_ = false;
    }
}

void InputSystem::UpdateActions() {
    const std::size_t count = actions_.size();
    for (std::size_t i = 0; i < count; ++i) {
        if (InputAction* a = actions_[i]) a->UpdateState(*this);
    }
    if (actionsDirty_) {
        std::erase(actions_, nullptr);
        actionsDirty_ = false;
    }
}

// --- injection ---

namespace {
InputSystem::Pending* PendingInput() {
    InputSystem* s = InputSystem::Current();
    if (!s) {
        Log::Error("Input injection needs a running engine");
        return nullptr;
    }
    return &s->Inject();
}

// The UI hears touches as fingers and the mouse as the mouse pointer, but not the mouse while a
// touch is down: a desktop that turns a mouse press into the first touch as well must not press a
// button twice.
void UiMouseMove(InputSystem::Pending& p) {
    if (p.UiFingers.empty()) PointerInput::Current().PointerMove(PointerInput::MOUSE, p.MousePosition);
}
void UiMouseButton(InputSystem::Pending& p, MouseButton button, bool down) {
    if (button != MouseButton::Left) return;
    if (down && !p.UiMouseDown && p.UiFingers.empty()) {
        p.UiMouseDown = true;
        PointerInput::Current().PointerDown(PointerInput::MOUSE, p.MousePosition);
    } else if (!down && p.UiMouseDown) {
        p.UiMouseDown = false;
        PointerInput::Current().PointerUp(PointerInput::MOUSE, p.MousePosition);
    }
}
std::pair<int, Vector2>* UiFinger(InputSystem::Pending& p, int touchId) {
    for (auto& f : p.UiFingers) {
        if (f.first == touchId) return &f;
    }
    return nullptr;
}
void UiFingerUp(InputSystem::Pending& p, int touchId) {
    if (auto* f = UiFinger(p, touchId)) {
        PointerInput::Current().PointerUp(touchId, f->second);
        std::erase_if(p.UiFingers, [touchId](const auto& x) { return x.first == touchId; });
    }
}
}  // namespace

void InputInjector::KeyDown(Key key) {
    if (auto* p = PendingInput(); p && key != Key::None && key != Key::Count) {
        p->Keys.set(static_cast<std::size_t>(key));
        p->KeyTaps.set(static_cast<std::size_t>(key));
    }
}
void InputInjector::KeyUp(Key key) {
    if (auto* p = PendingInput(); p && key != Key::None && key != Key::Count) p->Keys.reset(static_cast<std::size_t>(key));
}
void InputInjector::MoveMouse(Vector2 screenPosition) {
    if (auto* p = PendingInput()) {
        p->MouseDelta += screenPosition - p->MousePosition;
        p->MousePosition = screenPosition;
        UiMouseMove(*p);
    }
}
void InputInjector::MoveMouseBy(Vector2 delta) {
    if (auto* p = PendingInput()) {
        p->MouseDelta += delta;
        p->MousePosition += delta;
        UiMouseMove(*p);
    }
}
void InputInjector::MouseButtonDown(MouseButton button) {
    if (auto* p = PendingInput(); p && button != MouseButton::Count) {
        p->MouseButtons.set(static_cast<std::size_t>(button));
        p->MouseTaps.set(static_cast<std::size_t>(button));
        UiMouseButton(*p, button, true);
    }
}
void InputInjector::MouseButtonUp(MouseButton button) {
    if (auto* p = PendingInput(); p && button != MouseButton::Count) {
        p->MouseButtons.reset(static_cast<std::size_t>(button));
        UiMouseButton(*p, button, false);
    }
}
void InputInjector::Scroll(Vector2 notches) {
    if (auto* p = PendingInput()) {
        p->Scroll += notches;
        PointerInput::Current().Scroll(p->MousePosition, notches);
    }
}
void InputInjector::ConnectGamepad(bool connected) {
    if (auto* p = PendingInput()) {
        p->GamepadConnected = connected;
        if (!connected) {
            p->Pad.reset();
            p->LeftStick = p->RightStick = Vector2(0.0f);
            p->LeftTrigger = p->RightTrigger = 0.0f;
        }
    }
}
void InputInjector::SetLeftStick(Vector2 value) {
    if (auto* p = PendingInput()) {
        p->GamepadConnected = true;
        p->LeftStick = value;
    }
}
void InputInjector::SetRightStick(Vector2 value) {
    if (auto* p = PendingInput()) {
        p->GamepadConnected = true;
        p->RightStick = value;
    }
}
void InputInjector::SetLeftTrigger(float value) {
    if (auto* p = PendingInput()) {
        p->GamepadConnected = true;
        p->LeftTrigger = value;
    }
}
void InputInjector::SetRightTrigger(float value) {
    if (auto* p = PendingInput()) {
        p->GamepadConnected = true;
        p->RightTrigger = value;
    }
}
void InputInjector::GamepadButtonDown(GamepadButton button) {
    if (auto* p = PendingInput(); p && button != GamepadButton::Count) {
        p->GamepadConnected = true;
        p->Pad.set(static_cast<std::size_t>(button));
        p->PadTaps.set(static_cast<std::size_t>(button));
    }
}
void InputInjector::GamepadButtonUp(GamepadButton button) {
    if (auto* p = PendingInput(); p && button != GamepadButton::Count) p->Pad.reset(static_cast<std::size_t>(button));
}
void InputInjector::AddTouchscreen(bool present) {
    if (auto* p = PendingInput()) p->TouchscreenPresent = present;
}
void InputInjector::BeginTouch(int touchId, Vector2 screenPosition) {
    if (auto* p = PendingInput()) {
        p->TouchscreenPresent = true;
        p->TouchEvents.push_back({InputSystem::Pending::TouchEvent::Kind::Begin, touchId, screenPosition});
        if (touchId >= 0 && !UiFinger(*p, touchId)) {
            p->UiFingers.emplace_back(touchId, screenPosition);
            PointerInput::Current().PointerDown(touchId, screenPosition);
        }
    }
}
void InputInjector::MoveTouch(int touchId, Vector2 screenPosition) {
    if (auto* p = PendingInput()) {
        p->TouchEvents.push_back({InputSystem::Pending::TouchEvent::Kind::Move, touchId, screenPosition});
        if (auto* f = UiFinger(*p, touchId)) {
            f->second = screenPosition;
            PointerInput::Current().PointerMove(touchId, screenPosition);
        }
    }
}
void InputInjector::EndTouch(int touchId) {
    if (auto* p = PendingInput()) {
        p->TouchEvents.push_back({InputSystem::Pending::TouchEvent::Kind::End, touchId, Vector2(0.0f)});
        UiFingerUp(*p, touchId);
    }
}
void InputInjector::CancelTouch(int touchId) {
    if (auto* p = PendingInput()) {
        p->TouchEvents.push_back({InputSystem::Pending::TouchEvent::Kind::Cancel, touchId, Vector2(0.0f)});
        UiFingerUp(*p, touchId);
    }
}
void InputInjector::ReleaseAll() {
    if (auto* p = PendingInput()) {
        p->Keys.reset();
        p->MouseButtons.reset();
        p->Pad.reset();
        p->LeftStick = p->RightStick = Vector2(0.0f);
        p->LeftTrigger = p->RightTrigger = 0.0f;
        for (const auto& t : p->Touches) {
            if (t.State.IsInProgress()) p->TouchEvents.push_back({InputSystem::Pending::TouchEvent::Kind::Cancel, t.State.TouchId, Vector2(0.0f)});
        }
        UiMouseButton(*p, MouseButton::Left, false);
        while (!p->UiFingers.empty()) UiFingerUp(*p, p->UiFingers.front().first);
    }
}

}  // namespace quillon::platform

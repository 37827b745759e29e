/*
 * Translates SDL events into InputInjector calls and engine notifications. Handle is the entry
 * point and takes one event at a time; the other methods convert coordinates and codes or keep the
 * state that spans events. The left button and the Ctrl and wheel pinch share finger 0, and
 * mouseFinger_ and pinchOwnsFirst_ record which of them put it down and so must lift it. Fingers
 * follow mouse_, which is held in engine pixels with y growing upwards.
 */
#include "frontend/InputBridge.h"

#include <algorithm>

#include "platform/app/Screen.h"
#include "platform/input/InputInjector.h"
#include "platform/loop/Engine.h"

namespace quillon::frontend {

using platform::GamepadButton;
using platform::InputInjector;
using platform::Key;
using platform::MouseButton;
using platform::Vector2;

InputBridge::InputBridge(SDL_Window* window, SDL_Renderer* renderer) : window_(window), renderer_(renderer) {
    // Without this SDL need not send the SDL_TEXTINPUT events that Handle passes on as typed text.
    SDL_StartTextInput();
    // Opens controllers that are already plugged in. SDL may announce the same ones again as added
    // devices, which OpenController tolerates.
    for (int i = 0; i < SDL_NumJoysticks(); ++i) {
        if (SDL_IsGameController(i)) OpenController(i);
    }
}

InputBridge::~InputBridge() {
    // Only the controllers are owned here; the window and the renderer belong to the caller.
    for (SDL_GameController* c : controllers_) SDL_GameControllerClose(c);
}

// Window units and output pixels differ on high density displays, hence the scale. The half moves
// the point to the middle of its pixel. With a window of 800x600 and an output of 1600x1200, (10,
// 599) becomes (10.5 * 2, 1200 - 599.5 * 2) = (21, 1).
Vector2 InputBridge::ToScreen(int x, int y) const {
    int ww = 1, wh = 1, ow = 1, oh = 1;
    SDL_GetWindowSize(window_, &ww, &wh);
    SDL_GetRendererOutputSize(renderer_, &ow, &oh);
    // A window side of zero leaves the scale at 1 rather than dividing by it.
    const float sx = ww > 0 ? static_cast<float>(ow) / static_cast<float>(ww) : 1.0f;
    const float sy = wh > 0 ? static_cast<float>(oh) / static_cast<float>(wh) : 1.0f;
    return Vector2((static_cast<float>(x) + 0.5f) * sx, static_cast<float>(oh) - (static_cast<float>(y) + 0.5f) * sy);
}

// Works on scancodes, which name physical positions, so the result does not change with the
// keyboard layout. A key without a counterpart gives None, which Handle ignores.
Key InputBridge::KeyOf(SDL_Scancode code) {
    // The range conversions need the engine's enumerators to be consecutive and in SDL's order: D
    // is three after A on both sides. Reordering Key would silently mix up keys.
    if (code >= SDL_SCANCODE_A && code <= SDL_SCANCODE_Z) {
        return static_cast<Key>(static_cast<int>(Key::A) + (code - SDL_SCANCODE_A));
    }
    if (code >= SDL_SCANCODE_1 && code <= SDL_SCANCODE_9) {
        return static_cast<Key>(static_cast<int>(Key::Digit1) + (code - SDL_SCANCODE_1));
    }
    if (code >= SDL_SCANCODE_F1 && code <= SDL_SCANCODE_F12) {
        return static_cast<Key>(static_cast<int>(Key::F1) + (code - SDL_SCANCODE_F1));
    }
    if (code >= SDL_SCANCODE_KP_1 && code <= SDL_SCANCODE_KP_9) {
        return static_cast<Key>(static_cast<int>(Key::Numpad1) + (code - SDL_SCANCODE_KP_1));
    }
    // SDL places 0 after 9 in both the digit row and the keypad, so the zeros cannot join the
    // ranges above, which begin at 1.
    switch (code) {
        case SDL_SCANCODE_0: return Key::Digit0;
        case SDL_SCANCODE_KP_0: return Key::Numpad0;
        case SDL_SCANCODE_SPACE: return Key::Space;
        case SDL_SCANCODE_RETURN: return Key::Enter;
        case SDL_SCANCODE_ESCAPE: return Key::Escape;
        case SDL_SCANCODE_TAB: return Key::Tab;
        case SDL_SCANCODE_BACKSPACE: return Key::Backspace;
        case SDL_SCANCODE_DELETE: return Key::Delete;
        case SDL_SCANCODE_INSERT: return Key::Insert;
        case SDL_SCANCODE_HOME: return Key::Home;
        case SDL_SCANCODE_END: return Key::End;
        case SDL_SCANCODE_PAGEUP: return Key::PageUp;
        case SDL_SCANCODE_PAGEDOWN: return Key::PageDown;
        case SDL_SCANCODE_UP: return Key::UpArrow;
        case SDL_SCANCODE_DOWN: return Key::DownArrow;
        case SDL_SCANCODE_LEFT: return Key::LeftArrow;
        case SDL_SCANCODE_RIGHT: return Key::RightArrow;
        case SDL_SCANCODE_LSHIFT: return Key::LeftShift;
        case SDL_SCANCODE_RSHIFT: return Key::RightShift;
        case SDL_SCANCODE_LCTRL: return Key::LeftCtrl;
        case SDL_SCANCODE_RCTRL: return Key::RightCtrl;
        case SDL_SCANCODE_LALT: return Key::LeftAlt;
        case SDL_SCANCODE_RALT: return Key::RightAlt;
        case SDL_SCANCODE_MINUS: return Key::Minus;
        case SDL_SCANCODE_EQUALS: return Key::Equals;
        case SDL_SCANCODE_COMMA: return Key::Comma;
        case SDL_SCANCODE_PERIOD: return Key::Period;
        case SDL_SCANCODE_SLASH: return Key::Slash;
        case SDL_SCANCODE_GRAVE: return Key::Backquote;
        case SDL_SCANCODE_SEMICOLON: return Key::Semicolon;
        case SDL_SCANCODE_APOSTROPHE: return Key::Quote;
        case SDL_SCANCODE_LEFTBRACKET: return Key::LeftBracket;
        case SDL_SCANCODE_RIGHTBRACKET: return Key::RightBracket;
        case SDL_SCANCODE_BACKSLASH: return Key::Backslash;
        case SDL_SCANCODE_KP_ENTER: return Key::NumpadEnter;
        case SDL_SCANCODE_KP_PLUS: return Key::NumpadPlus;
        case SDL_SCANCODE_KP_MINUS: return Key::NumpadMinus;
        default: return Key::None;
    }
}

// Face buttons are mapped by position, so SDL's A is South. Count stands for no button, as for the
// guide button, and the caller must not inject it.
GamepadButton InputBridge::ButtonOf(SDL_GameControllerButton button) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_A: return GamepadButton::South;
        case SDL_CONTROLLER_BUTTON_B: return GamepadButton::East;
        case SDL_CONTROLLER_BUTTON_X: return GamepadButton::West;
        case SDL_CONTROLLER_BUTTON_Y: return GamepadButton::North;
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: return GamepadButton::LeftShoulder;
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: return GamepadButton::RightShoulder;
        case SDL_CONTROLLER_BUTTON_BACK: return GamepadButton::Select;
        case SDL_CONTROLLER_BUTTON_START: return GamepadButton::Start;
        case SDL_CONTROLLER_BUTTON_LEFTSTICK: return GamepadButton::LeftStickPress;
        case SDL_CONTROLLER_BUTTON_RIGHTSTICK: return GamepadButton::RightStickPress;
        case SDL_CONTROLLER_BUTTON_DPAD_UP: return GamepadButton::DpadUp;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return GamepadButton::DpadDown;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return GamepadButton::DpadLeft;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return GamepadButton::DpadRight;
        default: return GamepadButton::Count;
    }
}

// Takes a device index, as SDL's added event carries, whereas CloseController takes an instance
// id, as the removed event does. The two numbers are not interchangeable.
void InputBridge::OpenController(int deviceIndex) {
    SDL_GameController* c = SDL_GameControllerOpen(deviceIndex);
    if (!c) return;
    const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c));
    for (SDL_GameController* known : controllers_) {
        if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(known)) == id) {
            // SDL counts opens of the same device, so this undoes the second open and leaves the
            // known handle usable.
            SDL_GameControllerClose(c);
            return;
        }
    }
    controllers_.push_back(c);
    InputInjector::ConnectGamepad(true);
}

void InputBridge::CloseController(SDL_JoystickID id) {
    // The id is compared before the handle is closed, and the entry leaves the list in the same
    // pass, so no closed handle stays behind.
    std::erase_if(controllers_, [id](SDL_GameController* c) {
        if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c)) != id) return false;
        SDL_GameControllerClose(c);
        return true;
    });
    // The engine sees all controllers as one gamepad, which is gone only when the last of them is.
    if (controllers_.empty()) InputInjector::ConnectGamepad(false);
}

// Begins a pinch if none is running, then changes the distance by a tenth per notch: from 80 one
// notch up gives 88, one down 72. With zero notches the distance stays and the fingers just follow
// the mouse.
void InputBridge::Pinch(int notches) {
    if (!pinching_) {
        pinching_ = true;
        spread_ = PINCH_START;
        // If the left button already holds finger 0, that finger stays at the mouse and the second
        // goes down 80 pixels to its right. Otherwise the pinch puts down both, 40 pixels to
        // either side.
        pinchOwnsFirst_ = !mouseFinger_;
        if (pinchOwnsFirst_) InputInjector::BeginTouch(MOUSE_FINGER, mouse_ - Vector2(spread_ * 0.5f, 0.0f));
        InputInjector::BeginTouch(PINCH_FINGER, mouse_ + Vector2(pinchOwnsFirst_ ? spread_ * 0.5f : spread_, 0.0f));
    }
    // Ten or more notches down in one event would make the factor zero or negative; the lower
    // bound keeps the fingers 10 pixels apart and in order.
    spread_ = std::clamp(spread_ * (1.0f + 0.1f * static_cast<float>(notches)), 10.0f, 4000.0f);
    if (pinchOwnsFirst_) {
        InputInjector::MoveTouch(MOUSE_FINGER, mouse_ - Vector2(spread_ * 0.5f, 0.0f));
        InputInjector::MoveTouch(PINCH_FINGER, mouse_ + Vector2(spread_ * 0.5f, 0.0f));
    } else {
        InputInjector::MoveTouch(PINCH_FINGER, mouse_ + Vector2(spread_, 0.0f));
    }
}

// Lifts finger 0 only if the pinch put it down, since otherwise the left button still holds it.
// Does nothing when no pinch is running, so callers need not check.
void InputBridge::EndPinch() {
    if (!pinching_) return;
    pinching_ = false;
    InputInjector::EndTouch(PINCH_FINGER);
    if (pinchOwnsFirst_) InputInjector::EndTouch(MOUSE_FINGER);
    pinchOwnsFirst_ = false;
}

// Clears the finger flags together with the injector's state, so that a button or Ctrl released
// later does not end a touch a second time.
void InputBridge::FocusLost() {
    pinching_ = false;
    pinchOwnsFirst_ = false;
    mouseFinger_ = false;
    InputInjector::ReleaseAll();
}

void InputBridge::Handle(const SDL_Event& e, platform::Engine& engine) {
    switch (e.type) {
        case SDL_QUIT: closeRequested_ = true; break;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                case SDL_WINDOWEVENT_CLOSE: closeRequested_ = true; break;
                case SDL_WINDOWEVENT_FOCUS_GAINED: engine.SendApplicationFocus(true); break;
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    // Held input is released before the engine hears that focus is gone.
                    FocusLost();
                    engine.SendApplicationFocus(false);
                    break;
                case SDL_WINDOWEVENT_MINIMIZED:
                    // The flag makes pause and resume strictly alternate: a repeated minimise, or
                    // a restore of a window that was not minimised, sends nothing.
                    if (!minimised_) {
                        minimised_ = true;
                        engine.SendApplicationPause(true);
                    }
                    break;
                case SDL_WINDOWEVENT_RESTORED:
                // A minimised window can come back straight to maximised, so both events resume.
                case SDL_WINDOWEVENT_MAXIMIZED:
                    if (minimised_) {
                        minimised_ = false;
                        engine.SendApplicationPause(false);
                    }
                    break;
                case SDL_WINDOWEVENT_SIZE_CHANGED: {
                    int w = 0, h = 0;
                    // The size is asked of the renderer because the event gives window units, not
                    // output pixels. An empty size is dropped and the screen keeps its last one.
                    SDL_GetRendererOutputSize(renderer_, &w, &h);
                    if (w > 0 && h > 0) platform::Screen::SetSize(w, h);
                    break;
                }
                default: break;
            }
            break;
        case SDL_MOUSEMOTION:
            // SDL also makes mouse events out of real touches and marks them with this id; they
            // are skipped here and in the button and wheel cases.
            if (e.motion.which == SDL_TOUCH_MOUSEID) break;
            mouse_ = ToScreen(e.motion.x, e.motion.y);
            if (mouseFinger_) InputInjector::MoveTouch(MOUSE_FINGER, mouse_);
            InputInjector::MoveMouse(mouse_);
            // Carries the pinch along with the mouse without changing its distance.
            if (pinching_) Pinch(0);
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (e.button.which == SDL_TOUCH_MOUSEID) break;
            const bool down = e.type == SDL_MOUSEBUTTONDOWN;
            // The position is updated before the button, so a press lands where it happened even
            // without a motion event before it.
            mouse_ = ToScreen(e.button.x, e.button.y);
            InputInjector::MoveMouse(mouse_);
            MouseButton button = MouseButton::Count;
            switch (e.button.button) {
                case SDL_BUTTON_LEFT: button = MouseButton::Left; break;
                case SDL_BUTTON_RIGHT: button = MouseButton::Right; break;
                case SDL_BUTTON_MIDDLE: button = MouseButton::Middle; break;
                case SDL_BUTTON_X1: button = MouseButton::Back; break;
                case SDL_BUTTON_X2: button = MouseButton::Forward; break;
                default: break;
            }
            // While a pinch owns finger 0 the left button must not begin it again; the press then
            // goes on as a mouse button only.
            if (button == MouseButton::Left && !pinchOwnsFirst_) {
                // The touch comes first so that the UI hears this press once, as a finger.
                if (down && !mouseFinger_) {
                    mouseFinger_ = true;
                    InputInjector::BeginTouch(MOUSE_FINGER, mouse_);
                }
                // Ends the mouse press first, then the touch, then a pinch that was resting on
                // this finger. A release with no finger held, such as after lost focus, falls
                // through to the plain button release below.
                if (!down && mouseFinger_) {
                    InputInjector::MouseButtonUp(button);
                    mouseFinger_ = false;
                    InputInjector::EndTouch(MOUSE_FINGER);
                    if (pinching_) EndPinch();
                    break;
                }
            }
            if (button != MouseButton::Count) {
                down ? InputInjector::MouseButtonDown(button) : InputInjector::MouseButtonUp(button);
            }
            break;
        }
        case SDL_MOUSEWHEEL: {
            if (e.wheel.which == SDL_TOUCH_MOUSEID) break;
            int notches = e.wheel.y;
            // A flipped wheel reports reversed values, so the sign is turned back before it
            // decides between spreading and closing.
            if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) notches = -notches;
            if (SDL_GetModState() & KMOD_CTRL) {
                Pinch(notches);
            } else {
                InputInjector::Scroll(Vector2(static_cast<float>(e.wheel.x), static_cast<float>(notches)));
            }
            break;
        }
        case SDL_TEXTINPUT: InputInjector::TypeText(e.text.text); break;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            // Editing keys reach a focused input field (Backspace also while held).
            if (e.type == SDL_KEYDOWN) {
                const SDL_Scancode code = e.key.keysym.scancode;
                if (code == SDL_SCANCODE_BACKSPACE) InputInjector::TypeBackspace();
                // Enter counts once per press, while the line above lets Backspace repeat as long
                // as it is held.
                if (!e.key.repeat && (code == SDL_SCANCODE_RETURN || code == SDL_SCANCODE_KP_ENTER)) InputInjector::TypeEnter();
            }
            // Repeats stop here, so the engine gets one key down for each press however long it
            // lasts.
            if (e.key.repeat) break;
            const Key key = KeyOf(e.key.keysym.scancode);
            // Releasing either Ctrl ends the pinch, even if the other is still held.
            if (e.type == SDL_KEYUP && (key == Key::LeftCtrl || key == Key::RightCtrl)) EndPinch();
            if (key != Key::None) InputInjector::SetKey(key, e.type == SDL_KEYDOWN);
            break;
        }
        case SDL_CONTROLLERDEVICEADDED: OpenController(e.cdevice.which); break;
        case SDL_CONTROLLERDEVICEREMOVED: CloseController(e.cdevice.which); break;
        case SDL_CONTROLLERAXISMOTION: {
            // SDL's range is -32768 to 32767, so the lowest value would come out slightly under -1
            // without the clamp.
            const float v = std::clamp(static_cast<float>(e.caxis.value) / 32767.0f, -1.0f, 1.0f);
            SDL_GameController* c = SDL_GameControllerFromInstanceID(e.caxis.which);
            // An event reports one axis but a stick is set as a pair, so both axes are read from
            // the controller. If it is no longer open they read as 0, which centres the stick.
            auto axis = [c](SDL_GameControllerAxis a) {
                return c ? std::clamp(static_cast<float>(SDL_GameControllerGetAxis(c, a)) / 32767.0f, -1.0f, 1.0f) : 0.0f;
            };
            switch (e.caxis.axis) {
                case SDL_CONTROLLER_AXIS_LEFTX:
                case SDL_CONTROLLER_AXIS_LEFTY:
                    // SDL's y grows downwards; the engine's sticks point up for positive y.
                    InputInjector::SetLeftStick(Vector2(axis(SDL_CONTROLLER_AXIS_LEFTX), -axis(SDL_CONTROLLER_AXIS_LEFTY)));
                    break;
                case SDL_CONTROLLER_AXIS_RIGHTX:
                case SDL_CONTROLLER_AXIS_RIGHTY:
                    InputInjector::SetRightStick(Vector2(axis(SDL_CONTROLLER_AXIS_RIGHTX), -axis(SDL_CONTROLLER_AXIS_RIGHTY)));
                    break;
                case SDL_CONTROLLER_AXIS_TRIGGERLEFT: InputInjector::SetLeftTrigger(std::max(0.0f, v)); break;
                case SDL_CONTROLLER_AXIS_TRIGGERRIGHT: InputInjector::SetRightTrigger(std::max(0.0f, v)); break;
                default: break;
            }
            break;
        }
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            const GamepadButton b = ButtonOf(static_cast<SDL_GameControllerButton>(e.cbutton.button));
            if (b == GamepadButton::Count) break;
            e.type == SDL_CONTROLLERBUTTONDOWN ? InputInjector::GamepadButtonDown(b) : InputInjector::GamepadButtonUp(b);
            break;
        }
        default: break;
    }
}

}  // namespace quillon::frontend

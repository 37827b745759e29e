/*
 * Once per input phase, Sample turns the pending injected input into a steady picture of the
 * devices for the frame. It moves the old state to "before", reads the new state, sorts out
 * touches, and only then updates the axes and actions and delivers typed text, so these see
 * finished device state. Actions read through ReadControl, which mixes the devices with overlays,
 * values that other owners place on a control. The sampling_ flag stops a nested sample and makes
 * Unregister blank entries instead of erasing them while the action list may be being walked.
 */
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
#include "platform/input/InjectedInput.h"
#include "platform/input/InputAction.h"
#include "platform/object/GameObject.h"
#include "platform/ui/controls/InputField.h"
#include "platform/ui/events/EventSystem.h"

namespace quillon::platform {

namespace {

// Cuts one part out of a two-axis value and puts it in x. 0 and 1 are signed x and y; 2 to 5 are
// the up, down, left and right halves, never negative. For (-0.5, 0.25), component 1 gives 0.25, 2
// gives 0.25, 4 gives 0.5, and 3 and 5 give 0. Other numbers, such as the -1 of a whole control,
// return the value unchanged.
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

// --- the service ---

InputSystem::InputSystem(Engine& engine) : pending_(std::make_unique<InjectedInput>()), engine_(&engine) {
    pending_->TouchEvents.reserve(32);
    // SampleTouches never tracks more than MAX_TOUCHES, so these touch lists don't need to grow
    // during play.
    pending_->Touches.reserve(MAX_TOUCHES);
    touchscreen_.touches_.reserve(MAX_TOUCHES);
    activeFingers_.reserve(MAX_TOUCHES);
    actions_.reserve(16);
    overlays_.reserve(8);
    for (auto& axis : Input::DefaultAxes()) axes_.Add(std::move(axis));
    // The hook captures this, so it must be gone before the object is; the destructor resets it
    // first.
    hook_.Reset(engine.AddPhaseHook(EnginePhase::Input, [this] { Sample(); }));
}

InputSystem::~InputSystem() {
    hook_.Reset();
    for (InputAction* a : actions_) {
        // Actions can outlive the system, so each one still registered is told to let go. An entry
        // is null when its action was unregistered during a sample and the list has not been
        // tidied yet.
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
            // An overlay on a gamepad or touch control is enough to make that device count as
            // present, even when nothing real is connected.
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
    // Pointer is left out because it shares the mouse object, which would otherwise be listed
    // twice.
    for (DeviceKind k : {DeviceKind::Keyboard, DeviceKind::Mouse, DeviceKind::Gamepad, DeviceKind::Touchscreen}) {
        if (const InputDevice* d = Device(k)) out.push_back(d);
    }
    return out;
}

Vector2 InputSystem::RawControl(DeviceKind device, int control) const {
    switch (device) {
        case DeviceKind::Keyboard:
            // Control 0 of the keyboard stands for any key; other numbers are key indices, and one
            // at or above KEY_COUNT reads 0.
            if (control == 0) return {keyboard_.now_.any() ? 1.0f : 0.0f, 0.0f};
            return {control < KEY_COUNT && keyboard_.now_[static_cast<std::size_t>(control)] ? 1.0f : 0.0f, 0.0f};
        case DeviceKind::Mouse:
            // Numbers below the button count are buttons and index the bitset directly, so this
            // test comes before the named controls.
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
            // A touch control number packs the slot and the part to read as slot * 8 + part. For
            // example, 19 is slot 2, part 3. A part that is neither position nor delta reads as
            // pressed or not.
            const int slot = control / 8;
            const int sub = control % 8;
            const TouchState* t = nullptr;
            if (slot == controls::TOUCH_PRIMARY) {
                t = &touchscreen_.primary_;
            } else {
                // Slots are matched by Finger, not by place in the list, since the list closes up
                // when earlier touches end. A slot with no touch reads zero.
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
            // The primary touch takes over position and delta from the mouse for as long as it is
            // tracked, including the frame it ends, so its final position can still be read.
            const bool touching = p.Phase != TouchPhase::None;
            if (control == controls::POINTER_POSITION) return touching ? p.Position : mouse_.position_;
            if (control == controls::POINTER_DELTA) return touching ? p.Delta : mouse_.delta_;
            // The press is either source: a primary touch in progress or the left mouse button.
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
        // The larger magnitude wins and the values are not added; on a tie the device, or the
        // earlier overlay, is kept. With a stick at (0.3, 0) and an overlay at (0, -1), the
        // overlay is used whole. The part is cut out only afterwards, so x then reads 0 and not
        // 0.3.
        if (o.Control.SameControl(control) && Magnitude(o.Value) > Magnitude(v)) v = o.Value;
    }
    return PartOf(v, control.Component);
}

void InputSystem::SetOverlay(const void* owner, const ControlRef& control, Vector2 value) {
    // A control given by a part ("<Gamepad>/leftStick/x") feeds that part of the whole control.
    Vector2 whole = value;
    ControlRef target = control;
    // The value of a single part arrives in x. For component 1, an x of 0.5 becomes (0, 0.5),
    // which PartOf later turns back into 0.5. Other components pass the value on as it is.
    if (control.Component == 0) whole = {value.x, 0.0f};
    if (control.Component == 1) whole = {0.0f, value.x};
    target.Component = -1;
    for (auto& o : overlays_) {
        if (o.Owner == owner) {
            // One owner has one overlay. When it moves to another control, the sampled value is
            // cleared so that the old control's value isn't read on the new one before the next
            // sample.
            if (!(o.Control == target)) {
                o.Control = target;
                o.Value = Vector2(0.0f);
            }
            // Only the pending value changes here; Sample makes it visible, so overlay values stay
            // the same for the whole frame.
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
    // Actions and input fields run during sampling, and a nested call from there would overwrite
    // "before" and use up the pending input halfway through the frame.
    if (sampling_) return;
    sampling_ = true;
    InjectedInput& p = *pending_;
    keyboard_.before_ = keyboard_.now_;
    // A key reads pressed if it is held or was tapped since the last sample. Pressed and released
    // in between, it reads 1 this frame and 0 in the next, as the taps are cleared.
    keyboard_.now_ = p.Keys | p.KeyTaps;
    p.KeyTaps.reset();

    mouse_.before_ = mouse_.now_;
    mouse_.now_ = p.MouseButtons | p.MouseTaps;
    p.MouseTaps.reset();
    mouse_.position_ = p.MousePosition;
    mouse_.delta_ = p.MouseDelta;
    mouse_.scroll_ = p.Scroll;
    // Motion and scroll are amounts per frame, so they start again from zero; the position is a
    // level and stays.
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
        // before_ still holds last frame's buttons, so disconnecting a pad shows as a release of
        // those that were down.
        gamepad_.now_.reset();
        gamepad_.leftStick_ = gamepad_.rightStick_ = Vector2(0.0f);
        gamepad_.leftTrigger_ = gamepad_.rightTrigger_ = 0.0f;
    }
    // Cleared even without a pad, so an old tap can't show up when one is connected later.
    p.PadTaps.reset();

    // Overlays must be taken over before the actions are updated, or actions would read last
    // frame's values.
    for (auto& o : overlays_) o.Value = o.Pending;
    SampleTouches();
    axes_.Update(static_cast<float>(engine_->GetTimeState().UnscaledDeltaTime));
    UpdateActions();
    DeliverTyping();
    sampling_ = false;
}

void InputSystem::DeliverTyping() {
    InjectedInput& p = *pending_;
    if (p.TextEdits.empty()) return;
    std::vector<InjectedInput::TextEdit> edits;
    // Swapping empties the queue first, so text injected while a field handles these edits waits
    // for the next sample and can't disturb the loop. With no selected input field, the
    // swapped-out edits are simply dropped.
    edits.swap(p.TextEdits);
    EventSystem* system = EventSystem::Current();
    GameObject* selected = system ? system->CurrentSelectedGameObject() : nullptr;
    InputField* field = selected ? selected->GetComponent<InputField>() : nullptr;
    if (!field) return;
    // The field keeps or drops each edit itself (not focused, not interactable, filtered).
    for (const InjectedInput::TextEdit& e : edits) {
        switch (e.What) {
            case InjectedInput::TextEdit::Kind::Type: field->TypeText(e.Utf8); break;
            case InjectedInput::TextEdit::Kind::Backspace: field->Backspace(); break;
            case InjectedInput::TextEdit::Kind::Enter:
                // Only a field of the MultiLineNewline type takes Enter as text; the other line
                // types submit.
                if (field->Lines == InputField::LineType::MultiLineNewline) {
                    field->TypeText("\n");
                } else {
                    field->Submit();
                }
                break;
        }
    }
}

// Moves each tracked touch on by one frame: drop those that ended, set the rest to a resting
// phase, apply the queued events in order, then publish the result. Began and the end phases each
// last for one sample.
void InputSystem::SampleTouches() {
    InjectedInput& p = *pending_;
    auto& tracked = p.Touches;
    // Touches that ended last frame are gone now; one that ended in the frame it began ends now.
    std::erase_if(tracked, [&](const InjectedInput::Tracked& t) {
        const bool gone = t.State.Phase == TouchPhase::Ended || t.State.Phase == TouchPhase::Canceled;
        // No other finger takes over when the primary touch goes; the primary stays empty until a
        // touch begins with no other in progress.
        if (gone && t.State.TouchId == p.PrimaryId) p.PrimaryId = -1;
        return gone;
    });
    for (auto& t : tracked) {
        t.PreviousPosition = t.State.Position;
        // An end held back from the touch's first frame is reported now. Otherwise the touch
        // starts as Stationary and becomes Moved further down if its position changed.
        if (t.EndNext != TouchPhase::None) {
            t.State.Phase = t.EndNext;
            t.EndNext = TouchPhase::None;
        } else {
            t.State.Phase = TouchPhase::Stationary;
        }
    }
    // Touches that have ended are passed over, so the same id can begin again in the frame its old
    // touch ends.
    auto find = [&](int id) -> InjectedInput::Tracked* {
        for (auto& t : tracked) {
            if (t.State.TouchId == id && t.State.Phase != TouchPhase::Ended && t.State.Phase != TouchPhase::Canceled) return &t;
        }
        return nullptr;
    };
    for (const auto& e : p.TouchEvents) {
        InjectedInput::Tracked* t = find(e.Id);
        switch (e.What) {
            case InjectedInput::TouchEvent::Kind::Begin: {
                if (t) {
                    // A Begin for an id that is already down counts as a move, so an id never has
                    // two touches in progress.
                    t->State.Position = e.Position;
                    break;
                }
                // Takes the lowest free slot: with 0 and 2 in use, the new touch gets 1. A touch
                // reported as ended this frame still holds its slot until the next sample.
                int slot = -1;
                for (int s = 0; s < MAX_TOUCHES && slot < 0; ++s) {
                    bool used = false;
                    for (const auto& other : tracked) used = used || other.State.Finger == s;
                    if (!used) slot = s;
                }
                if (slot < 0) {
                    if (!p.WarnedFull) Log::Warning("Touch screen: more than 10 touches at once; extra touches ignored");
                    // The flag keeps the warning to a single one, however many extra touches
                    // follow.
                    p.WarnedFull = true;
                    break;
                }
                // Worked out before the new touch is added, or the touch would count itself and
                // never become primary.
                bool othersDown = false;
                for (const auto& other : tracked) othersDown = othersDown || other.State.IsInProgress();
                InjectedInput::Tracked n;
                n.State.TouchId = e.Id;
                n.State.Finger = slot;
                n.State.Position = n.State.StartPosition = n.PreviousPosition = e.Position;
                n.State.Phase = TouchPhase::Began;
                n.State.StartTime = Now();
                tracked.push_back(n);
                if (!othersDown) p.PrimaryId = e.Id;
                break;
            }
            case InjectedInput::TouchEvent::Kind::Move:
                if (t) t->State.Position = e.Position;
                break;
            case InjectedInput::TouchEvent::Kind::End:
            case InjectedInput::TouchEvent::Kind::Cancel: {
                if (!t) break;
                const TouchPhase end = e.What == InjectedInput::TouchEvent::Kind::End ? TouchPhase::Ended : TouchPhase::Canceled;
                // A touch that begins and ends in one batch must still be seen to begin. It is
                // Began in this sample, Ended or Canceled in the next, and removed in the one
                // after.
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
    // Reset first, so a frame in which no tracked touch has the primary id leaves no old primary
    // behind.
    touchscreen_.primary_ = TouchState{};
    for (auto& t : tracked) {
        if (t.State.Phase == TouchPhase::Began) {
            t.State.Delta = Vector2(0.0f);
        } else {
            // The delta runs from the position at the last sample, so several moves in a frame
            // count as one. Going from (100, 50) to (110, 50) and back gives zero, and the touch
            // stays Stationary.
            t.State.Delta = t.State.Position - t.PreviousPosition;
            if (t.State.Phase == TouchPhase::Stationary && (t.State.Delta.x != 0.0f || t.State.Delta.y != 0.0f)) {
                t.State.Phase = TouchPhase::Moved;
            }
        }
        touchscreen_.touches_.push_back(t.State);
        // Ended touches are still listed for their last frame, but only those in progress count as
        // active fingers.
        if (t.State.IsInProgress()) activeFingers_.push_back(t.State.Finger);
        if (t.State.TouchId == p.PrimaryId) touchscreen_.primary_ = t.State;
    }
    std::sort(activeFingers_.begin(), activeFingers_.end());
}

// --- actions ---

void InputSystem::Register(InputAction* action) {
    // Registering twice has no effect, so an action is never updated twice in a sample.
    if (std::find(actions_.begin(), actions_.end(), action) == actions_.end()) actions_.push_back(action);
}

void InputSystem::Unregister(InputAction* action) {
    for (auto& a : actions_) {
        if (a == action) {
            // The entry is blanked, not erased, because UpdateActions may be walking the list by
            // index and erasing would shift the following actions so that one is skipped. Outside
            // sampling the list is tidied at once; a change made while typing is delivered waits
            // for a later tidy-up.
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
    // The count is fixed up front, so an action registered by another action's update is first
    // updated in the next sample. Indexing is needed because such a registration can make the
    // vector reallocate.
    const std::size_t count = actions_.size();
    for (std::size_t i = 0; i < count; ++i) {
        // The null check is made per entry, as an earlier action in this same loop may have
        // unregistered a later one.
        if (InputAction* a = actions_[i]) a->UpdateState(*this);
    }
    if (actionsDirty_) {
        std::erase(actions_, nullptr);
        actionsDirty_ = false;
    }
}

}  // namespace quillon::platform

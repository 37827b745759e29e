/*
 * Feeds input controls from objects on the screen. A control parses its path into a ControlRef and
 * hands its value to the input system as an overlay keyed by its own address, which it withdraws
 * when disabled or destroyed. The stick turns a pointer drag into such a value and moves its
 * transform along with it.
 */
#include "platform/input/OnScreenControls.h"

#include <cmath>

#include "platform/loop/Engine.h"
#include "platform/log/Log.h"
#include "platform/object/Transform.h"
#include "platform/content/Reflection.h"

namespace quillon::platform {

namespace {
InputSystem* ExistingSystem() {
    Engine* e = Engine::Current();
    return e ? e->FindService<InputSystem>() : nullptr;
}
}  // namespace

// The current value isn't taken over, and the copy has no overlay until it sends one under its own
// address.
OnScreenControl::OnScreenControl(const OnScreenControl& other)
    : Behaviour(other), controlPath_(other.controlPath_), control_(other.control_) {}

OnScreenControl::~OnScreenControl() {
    if (InputSystem* s = ExistingSystem()) s->RemoveOverlay(this);
}

void OnScreenControl::SetControlPath(std::string path) {
    controlPath_ = std::move(path);
    control_ = ControlRef::Parse(controlPath_);
    if (!control_.Valid() && !controlPath_.empty()) {
        Log::Warning("On-screen control: control path \"" + controlPath_ + "\" not understood");
    }
    if (IsActiveAndEnabled()) SendValueToControl(value_);
}

void OnScreenControl::OnEnable() {
    if (control_.Valid()) SendValueToControl(value_);
}

void OnScreenControl::OnDisable() {
    if (InputSystem* s = ExistingSystem()) s->RemoveOverlay(this);
}

void OnScreenControl::SendValueToControl(Vector2 value) {
    // Stored before the check, so a value set while disabled is sent by OnEnable later.
    value_ = value;
    if (!control_.Valid() || !IsActiveAndEnabled()) return;
    if (InputSystem* s = InputSystem::Current()) s->SetOverlay(this, control_, value);
}

void OnScreenStick::Start() {
    if (started_) return;  // already taken by an early pointer-down
    if (Transform* t = GetTransform()) startPosition_ = t->LocalPosition();
    started_ = true;
}

void OnScreenStick::OnPointerDown(Vector2 screenPosition) {
    // A pointer can arrive before Start has run; the rest position must be taken before the first
    // drag moves the transform.
    if (!started_) Start();
    pointerDown_ = screenPosition;
}

void OnScreenStick::OnDrag(Vector2 screenPosition) {
    Vector2 delta = screenPosition - pointerDown_;
    // The range is a divisor below, so zero or less is replaced by 1.
    const float range = MovementRange > 0.0f ? MovementRange : 1.0f;
    const float length = std::sqrt(delta.x * delta.x + delta.y * delta.y);
    // Limits the drag to a circle: with range 50, a drag of (60, 80) has length 100 and becomes
    // (30, 40), which sends (0.6, 0.8).
    if (length > range) delta *= range / length;
    if (Transform* t = GetTransform()) t->SetLocalPosition(startPosition_ + Vector3(delta.x, delta.y, 0.0f));
    stickValue_ = delta / range;
    SendValueToControl(stickValue_);
}

void OnScreenStick::OnPointerUp() {
    if (Transform* t = GetTransform()) t->SetLocalPosition(startPosition_);
    stickValue_ = Vector2(0.0f);
    SentDefaultValueToControl();
}

void OnScreenControl::Reflect(Reflection<OnScreenControl>& r) {
    r.Property("ControlPath", &OnScreenControl::ControlPath, &OnScreenControl::SetControlPath);
}

void OnScreenStick::Reflect(Reflection<OnScreenStick>& r) {
    r.Base<OnScreenControl>().Field("MovementRange", &OnScreenStick::MovementRange);
}

}  // namespace quillon::platform

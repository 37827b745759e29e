/*
 * Moves Rect to the point of a press and hands press, drag and lift on to the stick in ons. A lift
 * leaves Rect where it is; Reset returns it to the position saved in Awake.
 */
#include "combat/hud/StickMoveToFinger.h"

#include "platform/content/Reflection.h"
#include "platform/ui/events/EventData.h"
#include "platform/object/GameObject.h"
#include "platform/rendering/Camera.h"

namespace quillon {

void StickMoveToFinger::Awake() {
    if (Rect) _origin = Rect->GetTransform()->Position();
}

void StickMoveToFinger::OnPointerDown(platform::PointerEventData& eventData) {
    platform::Camera* camera = platform::Camera::Main();
    const platform::Vector3 screen(eventData.Position.x, eventData.Position.y, 0.0f);
    // Checks the right edge alone: a viewport x of 1 or more leaves Rect in place, though the
    // press is still passed on. Without a main camera Rect moves wherever the press lands.
    const bool onScreen = !camera || camera->ScreenToViewportPoint(screen).x < 1.0f;
    if (onScreen && Rect) Rect->GetTransform()->SetPosition(screen);
    if (ons) ons->OnPointerDown(eventData.Position);
}

void StickMoveToFinger::OnDrag(platform::PointerEventData& eventData) {
    if (ons) ons->OnDrag(eventData.Position);
}

void StickMoveToFinger::OnPointerUp(platform::PointerEventData& eventData) {
    (void)eventData;
    if (ons) ons->OnPointerUp();
}

void StickMoveToFinger::Reset() {
    if (Rect) Rect->GetTransform()->SetPosition(_origin);
}

void StickMoveToFinger::Reflect(platform::Reflection<StickMoveToFinger>& r) {
    r.Field("Rect", &StickMoveToFinger::Rect).Field("ons", &StickMoveToFinger::ons).Method("Reset", &StickMoveToFinger::Reset);
}

}  // namespace quillon

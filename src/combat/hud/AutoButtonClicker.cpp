/*
 * Keeps an on-screen control pressed by sending 1 in each Update while no pointer holds it.
 * Lifting a pointer sends a single 0, so the control reads a release followed by a new press.
 */
#include "combat/hud/AutoButtonClicker.h"

#include "combat/movement/IsometricCharacterController.h"
#include "platform/content/Reflection.h"
#include "platform/ui/events/EventData.h"
#include "platform/object/GameObject.h"

namespace quillon {

void AutoButtonClicker::Awake() { _cct = platform::FindObjectOfType<IsometricCharacterController>(); }

void AutoButtonClicker::Update() {
    // _release is true while a pointer is down; Update then sends nothing, as the 1 from
    // OnPointerDown still stands.
    if (!_release) SendValueToControl(1.0f);
}

void AutoButtonClicker::OnPointerDown(platform::PointerEventData& eventData) {
    (void)eventData;
    _release = true;
    SendValueToControl(1.0f);
}

void AutoButtonClicker::OnPointerUp(platform::PointerEventData& eventData) {
    (void)eventData;
    _release = false;
    SendValueToControl(0.0f);
}

void AutoButtonClicker::Reflect(platform::Reflection<AutoButtonClicker>& r) { r.Base<platform::OnScreenControl>(); }

}  // namespace quillon

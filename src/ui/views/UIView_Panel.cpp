/*
 * Takes a panel from activation to destruction. Each Deactivate call starts its own routine;
 * deactivated_ lets the first one to finish waiting raise the event and destroy the object, while
 * a later one returns.
 */
#include "ui/views/UIView_Panel.h"

#include "platform/object/GameObject.h"

namespace quillon {

void UIView_Panel::Reflect(platform::Reflection<UIView_Panel>& r) {
    r.Field("WaitBeforeDeactivation", &UIView_Panel::WaitBeforeDeactivation)
     .Field("OnActivate", &UIView_Panel::OnActivate)
     .Field("OnDeactivate", &UIView_Panel::OnDeactivate)
     .Method("Activate", &UIView_Panel::Activate)
     .Method("Deactivate", &UIView_Panel::Deactivate);
}

void UIView_Panel::Activate() {
    activationState_ = true;
    OnActivate.Invoke();
    GetGameObject()->SetActive(true);
}

void UIView_Panel::Deactivate() { StartRoutine(DeactivateRoutine()); }

platform::Routine UIView_Panel::DeactivateRoutine() {
    co_await platform::WaitForSeconds(WaitBeforeDeactivation);
    // Another deactivation that ended in the same frame has already raised the event.
    if (deactivated_) co_return;
    deactivated_ = true;
    // Cleared before the event, so handlers of OnDeactivate already read ActivationState() as
    // false although the object still exists.
    activationState_ = false;
    OnDeactivate.Invoke();
    co_await platform::WaitForNextFrame{};
    platform::Destroy(GetGameObject());
}

}  // namespace quillon

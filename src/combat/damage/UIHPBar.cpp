/*
 * Shows a health fraction on the slider of its own object and ties the object's rotation
 * constraint to the main camera. Awake finds both components, so UpdateHP has no effect before it.
 */
#include "combat/damage/UIHPBar.h"

#include "platform/content/Reflection.h"
#include "platform/object/GameObject.h"
#include "platform/rendering/Camera.h"

namespace quillon {

void UIHPBar::Awake() {
    _bar = GetGameObject()->GetComponent<platform::Slider>();
    _constraint = GetGameObject()->GetComponent<platform::RotationConstraint>();
    platform::Camera* camera = platform::Camera::Main();
    // The camera is looked up only here, so a later change of main camera is not followed.
    if (_constraint && camera) {
        _constraint->SetSources({platform::ConstraintSource{camera->GetTransform(), 1.0f}});
        _constraint->SetConstraintActive(true);
    }
}

void UIHPBar::UpdateHP(float fraction) {
    if (_bar) _bar->SetValue(fraction);
}

void UIHPBar::OnApplicationQuit() { UpdateHP(0.0f); }

void UIHPBar::Reflect(platform::Reflection<UIHPBar>& r) { r.Method("UpdateHP", &UIHPBar::UpdateHP); }

}  // namespace quillon

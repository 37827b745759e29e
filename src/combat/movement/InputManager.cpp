/*
 * Builds and enables the input bindings when the scene's manager wakes and, on mobile, shows or
 * hides the on-screen controls as their lock changes.
 */
#include "combat/movement/InputManager.h"

#include "core/analytics/Analytics.h"
#include "platform/content/Reflection.h"
#include "platform/object/GameObject.h"
#include "shared/CrossPlatform.h"
#include "shared/SingletonExt.h"

namespace quillon {

void InputManager::Awake() {
    // A manager that fails to register leaves Map null, so Ingame() cannot be used on it.
    if (!SingletonExt::TryCreateSingletonInstance(this, instance_, false)) return;
    Map = std::make_unique<GlimmerholdInputs>(GlimmerholdInputs::ReadDescription(),
                                              "input description '" + GlimmerholdInputs::DescriptionFile() + "'");
    Map->Enable();
    Map->Ingame().Enable();
    // Elsewhere nothing subscribes here, so the lock does not touch the controls object.
    if (!CrossPlatform::IsMobile) return;
    Disposables().Add(IngameVirtualControlsShown.Locked().Subscribe([this](bool shown) {
        if (shown) Analytics::RegisterEvent("Controls_Enabled");
        if (_ingameVirtualControls) _ingameVirtualControls->SetActive(shown);
    }));
}

void InputManager::Reflect(platform::Reflection<InputManager>& r) {
    r.Field("_ingameVirtualControls", &InputManager::_ingameVirtualControls);
}

}  // namespace quillon

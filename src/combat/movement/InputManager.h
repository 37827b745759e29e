#pragma once

#include <memory>

#include "combat/movement/GlimmerholdInputs.h"
#include "platform/content/ReflectionFwd.h"
#include "platform/object/Behaviour.h"
#include "platform/object/Ref.h"
#include "shared/BinarySemaphore.h"

namespace quillon {

// The scene's owner of the input bindings, and of the counting lock that shows the on-screen
// controls on phones while anybody holds it.
class InputManager : public platform::Behaviour {
    QUILLON_COMPONENT(InputManager)

public:
    static void Reflect(platform::Reflection<InputManager>& r);
    // The registered manager; null when the scene has none.
    static InputManager* Instance() { return instance_.Get(); }

    void Awake() override;

    GlimmerholdInputs::IngameActions Ingame() { return Map->Ingame(); }

    platform::Ref<platform::GameObject> _ingameVirtualControls;
    std::unique_ptr<GlimmerholdInputs> Map;
    BinarySemaphore IngameVirtualControlsShown;

private:
    static inline platform::Ref<InputManager> instance_;
};

}  // namespace quillon

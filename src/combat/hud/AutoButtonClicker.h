#pragma once

#include "platform/content/ReflectionFwd.h"
#include "platform/input/OnScreenControls.h"
#include "platform/object/Ref.h"
#include "platform/ui/events/EventHandlers.h"

namespace quillon {

class IsometricCharacterController;

// An on-screen button that reads as held: its control is 1 from the first frame on, and 0 only
// between a pointer lifting and the next frame.
class AutoButtonClicker : public platform::OnScreenControl,
                          public platform::IPointerDownHandler,
                          public platform::IPointerUpHandler {
    QUILLON_COMPONENT(AutoButtonClicker)

public:
    static void Reflect(platform::Reflection<AutoButtonClicker>& r);

    void Awake() override;
    void Update() override;
    void OnPointerDown(platform::PointerEventData& eventData) override;
    void OnPointerUp(platform::PointerEventData& eventData) override;

    bool _release = false;
    platform::Ref<IsometricCharacterController> _cct;
};

}  // namespace quillon

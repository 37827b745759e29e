#pragma once

#include "platform/content/ReflectionFwd.h"
#include "platform/input/OnScreenControls.h"
#include "platform/object/Behaviour.h"
#include "platform/object/Ref.h"
#include "platform/ui/events/EventHandlers.h"
#include "platform/ui/layout/RectTransform.h"

namespace quillon {

// A movement stick that jumps under the finger when it goes down on the screen, then passes the
// pointer on to the on-screen stick.
class StickMoveToFinger : public platform::Behaviour,
                          public platform::IPointerDownHandler,
                          public platform::IPointerUpHandler,
                          public platform::IDragHandler {
    QUILLON_COMPONENT(StickMoveToFinger)

public:
    static void Reflect(platform::Reflection<StickMoveToFinger>& r);

    void Awake() override;
    void OnPointerDown(platform::PointerEventData& eventData) override;
    void OnPointerUp(platform::PointerEventData& eventData) override;
    void OnDrag(platform::PointerEventData& eventData) override;
    void Reset();

    platform::Ref<platform::RectTransform> Rect;
    platform::Vector3 _origin{0.0f};
    platform::Ref<platform::OnScreenStick> ons;
};

}  // namespace quillon

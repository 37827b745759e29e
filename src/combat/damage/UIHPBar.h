#pragma once

#include "platform/animation/RotationConstraint.h"
#include "platform/object/Behaviour.h"
#include "platform/object/Ref.h"
#include "platform/ui/controls/Slider.h"
#include "platform/content/ReflectionFwd.h"

namespace quillon {

// The small world-space health slider over an enemy; turns like the main camera.
class UIHPBar : public platform::Behaviour {
    QUILLON_COMPONENT(UIHPBar)

public:
    static void Reflect(platform::Reflection<UIHPBar>& r);

    void Awake() override;
    void OnApplicationQuit() override;
    void UpdateHP(float fraction);

    platform::Ref<platform::Slider> _bar;
    platform::Ref<platform::RotationConstraint> _constraint;
};

}  // namespace quillon

#pragma once

#include "platform/content/Reflection.h"
#include "platform/object/Behaviour.h"
#include "platform/object/Ref.h"
#include "platform/ui/graphics/Image.h"

namespace quillon {

// The radial ring over an action button that empties over the action's cooldown.
class SkillCooldownUI : public platform::Behaviour {
    QUILLON_COMPONENT(SkillCooldownUI)

public:
    static void Reflect(platform::Reflection<SkillCooldownUI>& r);

    void Awake() override;
    // Shows the ring full and empties it over `duration` seconds of scaled time, then hides it.
    // A cooldown still running is completed first. Nothing without an image.
    void DoCooldown(float duration);

private:
    platform::Ref<platform::Image> _radial;
};

}  // namespace quillon

#pragma once

#include "combat/actions/IActivatableOf.h"
#include "platform/content/ReflectionFwd.h"
#include "platform/math/AnimationCurve.h"
#include "platform/math/Color.h"
#include "platform/object/Behaviour.h"
#include "platform/object/Ref.h"
#include "platform/ui/graphics/Image.h"

namespace quillon {

// The cooldown presenter that player actions make from an action's presenter template: each
// Activate(cooldown) restarts a fill from 0 to 1 and a colour change over the cooldown. It
// takes no plain Activate, so generic activation never reaches it.
class ImageMutatorByAbility : public platform::Behaviour, public IActivatableOf<float> {
    QUILLON_COMPONENT(ImageMutatorByAbility)

public:
    static void Reflect(platform::Reflection<ImageMutatorByAbility>& r);

    void Awake() override;
    void Activate(float cooldown) override;

    platform::Color StartingColor{1, 1, 1, 1};
    platform::Color EndingColor{1, 1, 1, 1};
    platform::AnimationCurve CooldownCurve = platform::AnimationCurve::Linear(0, 0, 1, 1);
    platform::AnimationCurve ColorCurve = platform::AnimationCurve::Linear(0, 0, 1, 1);
    platform::Ref<platform::Image> _img;

private:
    platform::Routine Present(float cooldown);
};

}  // namespace quillon

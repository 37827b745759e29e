#pragma once

#include "platform/content/ReflectionFwd.h"
#include "platform/object/Behaviour.h"
#include "platform/object/Ref.h"
#include "platform/rendering/Renderer.h"

namespace quillon {

class Enemy;

// The short-lived marker where an enemy or a summoned troop is about to appear: it shows the
// enemy's icon and removes itself LIFETIME seconds after it is shown.
class SpawnEffect : public platform::Behaviour {
    QUILLON_COMPONENT(SpawnEffect)

public:
    static constexpr float LIFETIME = 3.0f;

    static void Reflect(platform::Reflection<SpawnEffect>& r);

    void OnEnable() override;
    void Populate(const Enemy& enemy);

    platform::Ref<platform::SpriteRenderer> Icon;
};

}  // namespace quillon

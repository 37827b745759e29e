#pragma once

#include "platform/content/ReflectionFwd.h"
#include "platform/content/Template.h"
#include "platform/math/MathTypes.h"
#include "platform/object/Behaviour.h"
#include "platform/object/Ref.h"
#include "platform/rendering/Renderer.h"

namespace quillon {

class BarracksOccupierModel;
class Enemy;

// The short-lived marker where an enemy or a summoned troop is about to appear: it shows the
// enemy's icon and removes itself LIFETIME seconds after it is shown.
class SpawnEffect : public platform::Behaviour {
    QUILLON_COMPONENT(SpawnEffect)

public:
    static constexpr float LIFETIME = 3.0f;

    static void Reflect(platform::Reflection<SpawnEffect>& r);

    // A marker from `prefab` at `position` (no rotation) showing the first enemy of `barracks`
    // when it has one. A template without a SpawnEffect is removed after LIFETIME all the same.
    static platform::GameObject* Create(const platform::Template& prefab, const platform::Vector3& position,
                                        const BarracksOccupierModel* barracks);

    void OnEnable() override;
    void Populate(const Enemy& enemy);

    platform::Ref<platform::SpriteRenderer> Icon;
};

}  // namespace quillon

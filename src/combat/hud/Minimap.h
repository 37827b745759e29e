#pragma once

#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/content/ReflectionFwd.h"
#include "platform/content/Template.h"
#include "platform/math/MathTypes.h"
#include "platform/object/Behaviour.h"
#include "platform/object/Ref.h"
#include "platform/reactive/Event.h"
#include "platform/ui/layout/RectTransform.h"

namespace quillon {

class Enemy;
class Targeter;

// The battle minimap: one marker per enemy the battle manager reports, placed by the enemy's
// offset from the hero, turned by directionOffset and scaled from MaxDistance to the map size.
// Without a battle manager in the scene it shows nothing; while the centre has no target (or an
// enemy no usable position) the markers are hidden.
class Minimap : public platform::Behaviour {
    QUILLON_COMPONENT(Minimap)

public:
    static void Reflect(platform::Reflection<Minimap>& r);

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void EnemyCreatedHandler(Enemy* enemy);
    // The marker of an enemy; null when it has none (or its marker is gone).
    platform::RectTransform* MarkerOf(const Enemy* enemy) const;
    std::size_t PairCount() const { return _enemyUI.size(); }

    platform::Ref<Targeter> CenterPivot;
    const platform::Template* EnemyUIPrefab = nullptr;
    platform::Ref<platform::RectTransform> EnemyContainer;
    float MaxDistance = 30.0f;
    platform::Vector2 Dimensions{200.0f, 200.0f};
    float directionOffset = 35.0f;

private:
    struct Pair {
        platform::Ref<quillon::Enemy> Target;
        platform::Ref<platform::RectTransform> Marker;
        bool Gone = false;
    };
    std::vector<Pair> _enemyUI;
    platform::ListenerId listener_ = 0;
};

}  // namespace quillon

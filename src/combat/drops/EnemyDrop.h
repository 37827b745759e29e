#pragma once

#include <vector>

#include "combat/drops/DropType.h"
#include "combat/drops/ParticlePull.h"
#include "platform/content/ReflectionFwd.h"
#include "platform/object/Behaviour.h"
#include "platform/object/Ref.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/reactive/Event.h"

namespace quillon {

// Loot left by an enemy: a cloud of coins or experience orbs that flies to whoever collects it
// (only the first LerpToPosition counts) and destroys itself when a particle arrives. When the
// collector is destroyed first the cloud goes on to the collector's last known position.
class EnemyDrop : public platform::Behaviour {
    QUILLON_COMPONENT(EnemyDrop)

public:
    static void Reflect(platform::Reflection<EnemyDrop>& r);

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    int Amount() const { return _amount; }
    // The drops between their Awake and their destruction (collectors look through these
    // instead of walking the scenes).
    static const std::vector<EnemyDrop*>& Live() { return live_; }
    bool IsCollected() const { return _collected; }
    void LerpToPosition(platform::Vector3 point);
    void LerpToPosition(platform::GameObject* collector);
    // The collector it flies to (null when flying to a point or when it is gone).
    platform::GameObject* Collector() const { return _follow.Get(); }

    DropType Type = DropType::GoldCoin;
    int _amount = 1;
    float lerpSpeed = 3.0f;
    float acceleration = 0.1f;
    // Raised when the drop is destroyed, with whether it was collected.
    platform::Event<bool> Collected;
    // Raised when the drop is destroyed after flying to a collector, with that collector (null
    // when it was gone by then).
    platform::Event<EnemyDrop&, platform::GameObject*> ReachedCollector;
    platform::Ref<platform::ParticleSystem> _ps;
    platform::Vector3 _pos{0.0f};
    platform::Ref<platform::GameObject> _follow;
    bool _collected = false;

private:
    static inline std::vector<EnemyDrop*> live_;
    ParticlePull pull_;
    bool followed_ = false;
};

}  // namespace quillon

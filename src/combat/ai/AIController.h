#pragma once

#include "combat/ai/BaseAttackAI.h"
#include "combat/ai/FollowAI.h"
#include "combat/ai/SpawnAI.h"
#include "platform/content/ReflectionFwd.h"
#include "platform/object/Behaviour.h"
#include "platform/object/Ref.h"

namespace quillon {

// Runs an enemy's states: spawn, then follow; on each arrival stop, attack, wait AttackRate
// seconds of game time and follow again. Arrivals during the spawn state are ignored. AttackRate
// is varied once per enemy when the scene starts.
class AIController : public platform::Behaviour {
    QUILLON_COMPONENT(AIController)

public:
    static void Reflect(platform::Reflection<AIController>& r);

    void Start() override;
    void OnDestroy() override;

    platform::Ref<FollowAI> FollowState;
    platform::Ref<BaseAttackAI> AttackState;
    platform::Ref<SpawnAI> SpawnState;
    float AttackRate = 2.0f;
    float AttackRateVariationMin = 0.2f;
    float AttackRateVariationMax = 0.2f;
    bool _spawn = true;
    int AttackCount = 0;

private:
    void OnArrived();
    platform::Routine ResumeLater();

    platform::ListenerId spawnListener_ = 0;
    platform::ListenerId arrivalListener_ = 0;
};

}  // namespace quillon

#pragma once

#include "combat/targeting/Targeter.h"
#include "platform/animation/Animator.h"
#include "platform/content/ReflectionFwd.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/object/Behaviour.h"
#include "platform/object/Ref.h"
#include "platform/reactive/AuthoredEvent.h"

namespace quillon {

// The follow state: walks the navigation agent toward the targeter's target and reports each
// arrival once (ReachedDestination). Within NEAR_DISTANCE it re-paths every frame, farther about
// every distance / NEAR_DISTANCE seconds. With MatchRotation it first turns to face the target
// (a tenth of the way each frame) and reports the arrival once facing within the 0.92 cone.
// While the target position is not finite the facing is kept.
class FollowAI : public platform::Behaviour {
    QUILLON_COMPONENT(FollowAI)

public:
    static constexpr float NEAR_DISTANCE = 15.0f;
    static constexpr float FACING_DOT = 0.92f;
    static constexpr float TURN_FRACTION = 0.1f;

    static void Reflect(platform::Reflection<FollowAI>& r);

    void Awake() override;
    void Update() override;

    void Stop();
    void Resume();
    bool HasReported() const { return _flag; }

    platform::Ref<quillon::Targeter> Targeter;
    platform::Ref<platform::Animator> Animator;
    platform::Ref<platform::NavMeshAgent> Agent;
    float MaxSpeed = 2.0f;
    float SpeedVariance = 0.2f;
    float Acceleration = 2.0f;
    float AngularSpeed = 120.0f;
    float StoppingDistance = 0.5f;
    float AnimationMaxSpeed = 4.0f;
    bool MatchRotation = true;
    platform::AuthoredEvent<> ReachedDestination;
    bool _flag = false;
    float _counter = 0.0f;
    float _countTime = 0.0f;
    // Destinations set so far (re-paths), for tests and tuning.
    int RepathCount = 0;

private:
    void Arrive();
    void Animate();
};

}  // namespace quillon

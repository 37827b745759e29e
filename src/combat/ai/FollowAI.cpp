/*
 * Steers a navigation agent towards the Targeter's point and reports when it gets there. Awake
 * copies the tuning values to the agent. Update then refreshes the path, tests for arrival, turns
 * the enemy to its target if asked, and feeds the animator. _flag limits ReachedDestination to one
 * call until Resume clears it, so whoever handles an arrival must call Resume to get another.
 */
#include "combat/ai/FollowAI.h"

#include <cmath>

#include "platform/content/Reflection.h"
#include "platform/loop/Time.h"
#include "platform/math/QuaternionMath.h"
#include "platform/math/Random.h"
#include "platform/math/VectorMath.h"
#include "platform/object/Transform.h"

namespace quillon {

using platform::Vector3;
using platform::VectorMath;

void FollowAI::Reflect(platform::Reflection<FollowAI>& r) {
    r.Field("Targeter", &FollowAI::Targeter)
        .Field("Animator", &FollowAI::Animator)
        .Field("Agent", &FollowAI::Agent)
        .Field("MaxSpeed", &FollowAI::MaxSpeed)
        .Field("SpeedVariance", &FollowAI::SpeedVariance)
        .Field("Acceleration", &FollowAI::Acceleration)
        .Field("AngularSpeed", &FollowAI::AngularSpeed)
        .Field("StoppingDistance", &FollowAI::StoppingDistance)
        .Field("AnimationMaxSpeed", &FollowAI::AnimationMaxSpeed)
        .Field("MatchRotation", &FollowAI::MatchRotation)
        .Field("ReachedDestination", &FollowAI::ReachedDestination)
        .Method("Stop", &FollowAI::Stop)
        .Method("Resume", &FollowAI::Resume);
}

void FollowAI::Awake() {
    // A variance of 0.1 on a speed of 5 gives a value between 4.5 and 5.5.
    MaxSpeed *= 1.0f + platform::Random::Range(-SpeedVariance, SpeedVariance);
    if (!Agent) Agent = GetComponent<platform::NavMeshAgent>();
    if (!Agent) return;
    Agent->SetEnabled(false);
    Agent->SetEnabled(true);
    Agent->Speed = MaxSpeed;
    Agent->Acceleration = Acceleration;
    Agent->AngularSpeed = AngularSpeed;
    Agent->StoppingDistance = StoppingDistance;
}

void FollowAI::Stop() {
    if (!Agent) return;
    Agent->IsStopped = true;
    // Stopping alone could let the agent glide on, so its velocity is cleared too.
    Agent->SetVelocity(Vector3(0.0f));
}

void FollowAI::Resume() {
    if (Agent) Agent->IsStopped = false;
    _flag = false;
}

void FollowAI::Update() {
    if (!Agent || !Agent->IsActiveAndEnabled()) return;
    platform::NavMeshAgent& agent = *Agent;
    const Vector3 target = Targeter ? Targeter->Position() : quillon::Targeter::NO_TARGET;
    const bool finite = quillon::Targeter::IsFinitePoint(target);
    // A Targeter that has no target ends the update here, which also leaves the animator values as
    // they were.
    if (!finite && Targeter && !Targeter->Target()) return;
    if (finite) {
        const float distance = VectorMath::Distance(GetTransform()->Position(), target);
        // Close to the target the path is renewed on every update, since small moves of the target
        // matter most there.
        if (distance < NEAR_DISTANCE) {
            agent.SetDestination(target);
            ++RepathCount;
        } else if (!agent.HasPath() || _counter >= _countTime) {
            _counter = 0.0f;
            agent.SetDestination(target);
            ++RepathCount;
        }
        // The wait grows with distance: at three times NEAR_DISTANCE the path is renewed about
        // every 3 seconds. It is worked out anew on each update, so coming closer shortens it.
        _countTime = distance / NEAR_DISTANCE;
        _counter += platform::Time::DeltaTime();
    }
    const float remaining = agent.RemainingDistance();
    // The path must exist and be complete, so the end of a partial path is no arrival. The extra
    // 0.01 absorbs rounding: a stopping distance of 2 accepts up to 2.01.
    const bool arrived = remaining <= StoppingDistance + 0.01f && !_flag &&
                         agent.PathStatus() == platform::NavMeshPathStatus::PathComplete && std::isfinite(remaining) &&
                         agent.HasPath();
    if (!arrived) {
        agent.UpdateRotation = true;
    } else if (MatchRotation) {
        platform::Transform* t = GetTransform();
        Vector3 forward = t->Forward();
        // Height is dropped from both directions, so the enemy turns on the ground plane and does
        // not tilt towards a higher or lower target.
        forward.y = 0.0f;
        Vector3 toTarget = finite ? target - t->Position() : Vector3(0.0f);
        toTarget.y = 0.0f;
        forward = VectorMath::Normalized(forward);
        toTarget = VectorMath::Normalized(toTarget);
        // Without a finite target (or standing on it) there is nothing to turn to.
        const bool canTurn = finite && VectorMath::SqrMagnitude(toTarget) > 0.0f;
        // The dot product is 1 when facing the target and 0 at a right angle. From FACING_DOT
        // upwards the rest of the turn is made in one step and the arrival is reported.
        if (!canTurn || VectorMath::Dot(forward, toTarget) >= FACING_DOT) {
            if (canTurn) t->SetRotation(platform::QuaternionMath::LookRotation(toTarget));
            Arrive();
            agent.UpdateRotation = true;
        } else {
            // The agent must not steer the rotation while this code turns the enemy, or the two
            // would work against each other.
            agent.UpdateRotation = false;
            t->SetRotation(platform::QuaternionMath::Slerp(t->Rotation(), platform::QuaternionMath::LookRotation(toTarget), TURN_FRACTION));
        }
    } else {
        Arrive();
    }
    Animate();
}

void FollowAI::Arrive() {
    // The flag is set before the event, because a listener may call Resume, which clears it; the
    // other order would undo that.
    _flag = true;
    ReachedDestination.Invoke();
}

void FollowAI::Animate() {
    if (!Animator || !Agent) return;
    const Vector3 v = Agent->Velocity();
    const float speed = VectorMath::Magnitude(v);
    const Vector3 vHat = speed > 1e-5f ? v / speed : Vector3(0.0f);
    const Vector3 fHat = VectorMath::Normalized(GetTransform()->Forward());
    const float agentSpeed = Agent->Speed > 0.0f ? Agent->Speed : 1.0f;
    const float divisor = AnimationMaxSpeed != 0.0f ? AnimationMaxSpeed : 1.0f;
    // Forward speed as a share of the agent's speed: moving straight ahead at 3 of 6 with a
    // divisor of 1 gives 0.5, and moving backwards gives -0.5.
    Animator->SetFloat("ForwardInput", VectorMath::Dot(vHat, fHat) * (speed / agentSpeed) / divisor);
    Animator->SetBool("Move", v.x != 0.0f || v.z != 0.0f);
}

}  // namespace quillon

/*
 * Links the spawn, follow and attack states of an enemy through their events. Start wires the
 * listeners, an arrival from FollowState triggers the attack, and a timed routine resumes
 * following, which allows the next arrival.
 */
#include "combat/ai/AIController.h"

#include "platform/content/Reflection.h"
#include "platform/math/Random.h"
#include "platform/object/GameObject.h"

namespace quillon {

void AIController::Reflect(platform::Reflection<AIController>& r) {
    r.Field("FollowState", &AIController::FollowState)
        .Field("AttackState", &AIController::AttackState)
        .Field("SpawnState", &AIController::SpawnState)
        .Field("AttackRate", &AIController::AttackRate)
        .Field("AttackRateVariationMin", &AIController::AttackRateVariationMin)
        .Field("AttackRateVariationMax", &AIController::AttackRateVariationMax);
}

void AIController::Start() {
    // With a rate of 2 and both variations at 0.2, the result lies between 1.6 and 2.4 seconds.
    AttackRate *= 1.0f + platform::Random::Range(-AttackRateVariationMin, AttackRateVariationMax);
    if (FollowState) FollowState->GetGameObject()->SetActive(true);
    if (AttackState) AttackState->GetGameObject()->SetActive(true);
    if (SpawnState) SpawnState->GetGameObject()->SetActive(true);
    _spawn = true;
    if (FollowState) FollowState->Stop();
    if (SpawnState) {
        // The listener is added before Spawn() is called, so a spawn that finishes within that
        // call is still heard.
        spawnListener_ = SpawnState->StateFinished.Add([this] {
            // Resume also clears the arrival flag in FollowAI, so an arrival ignored during the
            // spawn can be reported again.
            if (FollowState) FollowState->Resume();
            _spawn = false;
        });
        SpawnState->Spawn();
    } else {
        _spawn = false;
        if (FollowState) FollowState->Resume();
    }
    if (FollowState) arrivalListener_ = FollowState->ReachedDestination.AddListener([this] { OnArrived(); });
}

void AIController::OnArrived() {
    if (_spawn) return;
    if (FollowState) FollowState->Stop();
    ++AttackCount;
    if (AttackState) AttackState->Attack();
    StartRoutine(ResumeLater());
}

platform::Routine AIController::ResumeLater() {
    co_await platform::WaitForSeconds(AttackRate);
    if (FollowState) FollowState->Resume();
}

// Both listeners capture this object, so they must be gone before it is. An id of 0 means that
// none was added.
void AIController::OnDestroy() {
    if (SpawnState && spawnListener_) SpawnState->StateFinished.Remove(spawnListener_);
    if (FollowState && arrivalListener_) FollowState->ReachedDestination.RemoveListener(arrivalListener_);
}

}  // namespace quillon

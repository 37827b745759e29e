/*
 * Plays an optional clip and raises StateFinished from a delayed routine.
 */
#include "combat/ai/SpawnAI.h"

#include "platform/content/Reflection.h"

namespace quillon {

void SpawnAI::Reflect(platform::Reflection<SpawnAI>& r) {
    r.Field("Animator", &SpawnAI::Animator)
        .Field("AnimationClip", &SpawnAI::AnimationClip)
        .Field("DelayAfterSpawn", &SpawnAI::DelayAfterSpawn);
}

void SpawnAI::Spawn() {
    if (Animator && !AnimationClip.empty()) Animator->Play(AnimationClip);
    // The delay is independent of the clip's length, and each call starts its own routine, so two
    // calls raise StateFinished twice.
    StartRoutine(FinishLater());
}

platform::Routine SpawnAI::FinishLater() {
    co_await platform::WaitForSeconds(DelayAfterSpawn);
    StateFinished.Invoke();
}

}  // namespace quillon

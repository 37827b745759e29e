/*
 * Connects animation clips to the relay's handlers by name, and exposes the same handlers and the
 * footstep event to content.
 */
#include "combat/actions/AnimatorEventsRelay.h"

#include "platform/animation/AnimationEvents.h"
#include "platform/content/Reflection.h"

namespace quillon {

void AnimatorEventsRelay::RegisterAnimationEvents() {
    // Clips refer to the string, so a C++ method can be renamed as long as its string stays.
    platform::AnimationEvents::Register<AnimatorEventsRelay>("Peek", &AnimatorEventsRelay::Peek);
    platform::AnimationEvents::Register<AnimatorEventsRelay>("FootDown", &AnimatorEventsRelay::FootDown);
}

void AnimatorEventsRelay::Reflect(platform::Reflection<AnimatorEventsRelay>& r) {
    r.Field("OnFootDown", &AnimatorEventsRelay::OnFootDown)
        .Method("Peek", &AnimatorEventsRelay::Peek)
        .Method("FootDown", &AnimatorEventsRelay::FootDown);
}

}  // namespace quillon

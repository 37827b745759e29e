#pragma once

#include "platform/content/Template.h"
#include "platform/math/MathTypes.h"

namespace quillon {

// Plays a one-off effect template: a copy at the pose whose particle system (on its root, else on
// its first child) plays, removed after that system's main duration.
class ProjectileEffects {
public:
    ProjectileEffects() = delete;
    // The copy, or null without a template. With `withRootAudio` an audio source on the root
    // plays its clip once when the root carries the particle system.
    static platform::GameObject* Play(const platform::Template* effect, const platform::Vector3& position,
                                      const platform::Quaternion& rotation, bool withRootAudio);
};

}  // namespace quillon

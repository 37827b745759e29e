#pragma once

#include "combat/targeting/TagTargeterRandom.h"
#include "platform/content/ReflectionFwd.h"

namespace quillon {

// A TagTargeterRandom that never comes back empty: with nothing to choose it targets itself and
// aims at a random point within its search radius.
class TagTargeterRandomForBomb : public TagTargeterRandom {
    QUILLON_COMPONENT(TagTargeterRandomForBomb)

public:
    static void Reflect(platform::Reflection<TagTargeterRandomForBomb>& r);

    platform::Transform* Target() override { return ForceGetTarget(); }
    platform::Vector3 Position() override;
    platform::Transform* ForceGetTarget();
};

}  // namespace quillon

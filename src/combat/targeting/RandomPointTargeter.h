#pragma once

#include "combat/targeting/Targeter.h"
#include "platform/content/ReflectionFwd.h"

namespace quillon {

// A new random point in the ring between minimumDistance and radius around the targeter at
// every read.
class RandomPointTargeter : public Targeter {
    QUILLON_COMPONENT(RandomPointTargeter)

public:
    static void Reflect(platform::Reflection<RandomPointTargeter>& r);

    platform::Vector3 Position() override { return GetRandomPoint(); }
    platform::Vector3 GetRandomPoint();

    float minimumDistance = 0.0f;
    float radius = 10.0f;
};

}  // namespace quillon

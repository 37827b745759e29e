#pragma once

#include <string>
#include <vector>

#include "combat/targeting/Targeter.h"
#include "platform/content/ReflectionFwd.h"

namespace quillon {

// Chooses an object with Tag (the nearest, or a random one) within a search radius that grows
// every frame, and keeps its choice for ChangeTartgetsAfter seconds or until it is destroyed.
class TagTargeterRandom : public Targeter {
    QUILLON_COMPONENT(TagTargeterRandom)

public:
    static void Reflect(platform::Reflection<TagTargeterRandom>& r);

    TagTargeterRandom() = default;
    TagTargeterRandom(const TagTargeterRandom& other);

    void Update() override;
    platform::Transform* Target() override { return GetTarget(); }
    platform::Transform* GetTarget();

    std::string Tag;
    platform::Ref<platform::Transform> CurrentTarget;
    platform::Vector3 CurrentTargetPosition{0.0f};
    float ChangeTartgetsAfter = 5.0f;
    float searchRadius = -1.0f;
    float increaseSearchRaiudPerSecond = 0.5f;
    bool preferClosest = true;
    float counter = 0.0f;

private:
    platform::Transform* Choose();
    std::vector<float> sqrDistances_;
};

}  // namespace quillon

#pragma once

#include <string>

#include "combat/targeting/Targeter.h"
#include "platform/physics/Physics.h"
#include "platform/content/ReflectionFwd.h"

namespace quillon {

// Targets the first object tagged Tag ahead of TargetForward (a 20-unit ray, then a 20-unit box
// cast); aims one unit ahead either way.
class BoxCastTargeter : public Targeter {
    QUILLON_COMPONENT(BoxCastTargeter)

public:
    static constexpr float CAST_LENGTH = 20.0f;
    static void Reflect(platform::Reflection<BoxCastTargeter>& r);

    platform::Transform* Target() override;
    platform::Vector3 Position() override;

    platform::Ref<platform::Transform> TargetForward;
    platform::Vector3 HalfExtents{1.0f, 1.0f, 1.0f};
    int Mask = platform::Physics::DEFAULT_RAYCAST_LAYERS;
    std::string Tag;
};

}  // namespace quillon

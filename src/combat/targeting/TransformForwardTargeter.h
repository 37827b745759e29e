#pragma once

#include "combat/targeting/Targeter.h"
#include "platform/content/ReflectionFwd.h"

namespace quillon {

// No target; aims one unit ahead of TargetForward.
class TransformForwardTargeter : public Targeter {
    QUILLON_COMPONENT(TransformForwardTargeter)

public:
    static void Reflect(platform::Reflection<TransformForwardTargeter>& r);

    platform::Transform* Target() override { return nullptr; }
    platform::Vector3 Position() override;

    platform::Ref<platform::Transform> TargetForward;
};

}  // namespace quillon

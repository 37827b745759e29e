#pragma once

#include "platform/physics/Collider.h"
#include "platform/physics/Pose.h"

namespace quillon::platform {

template <class T>
class Reflection;

// A capsule of total `Height` (ends included) and `Radius` along the local axis `Direction`
// (0 = X, 1 = Y, 2 = Z), around `Center`.
class CapsuleCollider final : public Collider {
    QUILLON_COMPONENT(CapsuleCollider)

public:
    static void Reflect(Reflection<CapsuleCollider>& r);
    CapsuleCollider() = default;
    CapsuleCollider(const CapsuleCollider&) = default;

    ShapeField<float> Radius = 0.5f;
    ShapeField<float> Height = 2.0f;
    ShapeField<int> Direction = 1;

    physics::WorldShape ComputeWorldShape() const override;
    // The shape for the object's world pose `pose`.
    physics::WorldShape ShapeAt(const physics::Pose& pose) const;
};

}  // namespace quillon::platform

#pragma once

#include "platform/physics/Collider.h"
#include "platform/physics/Pose.h"

namespace quillon::platform {

template <class T>
class Reflection;

// A sphere of `Radius` around `Center`; the radius grows with the largest axis of the world scale.
class SphereCollider final : public Collider {
    QUILLON_COMPONENT(SphereCollider)

public:
    static void Reflect(Reflection<SphereCollider>& r);
    SphereCollider() = default;
    SphereCollider(const SphereCollider&) = default;

    ShapeField<float> Radius = 0.5f;

    physics::WorldShape ComputeWorldShape() const override;
    // The shape for the object's world pose `pose`.
    physics::WorldShape ShapeAt(const physics::Pose& pose) const;
};

}  // namespace quillon::platform

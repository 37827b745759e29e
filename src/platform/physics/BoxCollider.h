#pragma once

#include "platform/physics/Collider.h"
#include "platform/physics/Pose.h"

namespace quillon::platform {

template <class T>
class Reflection;

// An oriented box: `Size` in local units around `Center`, turned and scaled with the transform.
class BoxCollider final : public Collider {
    QUILLON_COMPONENT(BoxCollider)

public:
    static void Reflect(Reflection<BoxCollider>& r);
    BoxCollider() = default;
    BoxCollider(const BoxCollider&) = default;

    ShapeField<Vector3> Size{Vector3(1.0f, 1.0f, 1.0f)};

    physics::WorldShape ComputeWorldShape() const override;
    // The shape for the object's world pose `pose`.
    physics::WorldShape ShapeAt(const physics::Pose& pose) const;
};

}  // namespace quillon::platform

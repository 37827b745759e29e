#pragma once

#include "platform/animation/Constraint.h"

namespace quillon::platform {

template <class T>
class Reflection;

// Turns its object to the weighted average of its sources' rotations, then by RotationOffset,
// in LateUpdate while ConstraintActive. Weight blends from the rest rotation (0) to that (1).
class RotationConstraint : public Constraint {
    QUILLON_COMPONENT(RotationConstraint)

public:
    static void Reflect(Reflection<RotationConstraint>& r);
    RotationConstraint() = default;
    RotationConstraint(const RotationConstraint& other) = default;

    Vector3 RotationAtRest{0, 0, 0};  // local Euler degrees
    Vector3 RotationOffset{0, 0, 0};  // Euler degrees, after the sources' average
    Axis RotationAxis = Axis::All;

    void Apply() override;
};

}  // namespace quillon::platform

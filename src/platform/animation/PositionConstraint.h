#pragma once

#include "platform/animation/Constraint.h"

namespace quillon::platform {

template <class T>
class Reflection;

// Moves its object to the weighted average of its sources' positions plus an offset, in
// LateUpdate while ConstraintActive. Weight blends from the rest position (0) to that (1);
// axes left out of TranslationAxis sit at the rest position.
class PositionConstraint : public Constraint {
    QUILLON_COMPONENT(PositionConstraint)

public:
    static void Reflect(Reflection<PositionConstraint>& r);
    PositionConstraint() = default;
    PositionConstraint(const PositionConstraint& other) = default;

    Vector3 TranslationAtRest{0, 0, 0};  // local position
    Vector3 TranslationOffset{0, 0, 0};  // local, added to the sources' average
    Axis TranslationAxis = Axis::All;

    void Apply() override;
};

}  // namespace quillon::platform

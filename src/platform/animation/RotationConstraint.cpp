/*
 * Sums the source rotations as weighted quaternions, normalizes the sum, converts it to the
 * parent's space and applies the offset. The result is blended from the rest rotation and written
 * as a local rotation, with undriven axes reset to rest.
 */
#include "platform/animation/RotationConstraint.h"

#include "platform/math/QuaternionMath.h"
#include "platform/object/Transform.h"
#include "platform/content/Reflection.h"

namespace quillon::platform {
void RotationConstraint::Apply() {
    Transform* self = GetTransform();
    if (!self) return;
    // Weighted average of unit quaternions, each turned into the hemisphere of the first.
    Quaternion sum(0, 0, 0, 0);
    Quaternion first(1, 0, 0, 0);
    bool haveFirst = false;
    float total = 0.0f;
    for (const auto& s : Sources()) {
        Transform* t = s.SourceTransform.Get();
        if (!t || s.Weight <= 0.0f) continue;
        Quaternion q = t->Rotation();
        if (!haveFirst) {
            first = q;
            haveFirst = true;
        } else if (QuaternionMath::Dot(first, q) < 0.0f) {
            // q and -q are the same rotation, but opposite signs would cancel in the sum.
            q = -q;
        }
        sum = sum + q * s.Weight;
        total += s.Weight;
    }
    const Quaternion rest = QuaternionMath::Euler(RotationAtRest);
    Quaternion target = rest;
    if (total > 0.0f) {
        // Normalizing removes the scale of the weights, so total is not divided out; it only shows
        // that some source counted.
        Quaternion world = QuaternionMath::Normalize(sum);
        Transform* parent = self->Parent();
        // Solves parent * local = world for the local rotation.
        Quaternion local = parent ? QuaternionMath::Inverse(parent->Rotation()) * world : world;
        target = local * QuaternionMath::Euler(RotationOffset);
    }
    const Quaternion blended = QuaternionMath::Slerp(rest, target, weight_);
    if (RotationAxis == Axis::All) {
        self->SetLocalRotation(blended);
        return;
    }
    // Axes can only be picked as Euler angles, so a partial set takes this round trip, which the
    // full set skips.
    const Vector3 e = QuaternionMath::EulerAngles(blended);
    self->SetLocalRotation(QuaternionMath::Euler(PickAxes(RotationAxis, e, RotationAtRest)));
}

void RotationConstraint::Reflect(Reflection<RotationConstraint>& r) {
    r.Base<Constraint>()
        .Field("RotationAtRest", &RotationConstraint::RotationAtRest)
        .Field("RotationOffset", &RotationConstraint::RotationOffset)
        .Field("RotationAxis", &RotationConstraint::RotationAxis);
}

}  // namespace quillon::platform

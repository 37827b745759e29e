/*
 * Averages source positions in world space, converts the mean to the parent's space, adds the
 * offset and blends the result with the rest position.
 */
#include "platform/animation/PositionConstraint.h"

#include <cmath>

#include "platform/object/Transform.h"
#include "platform/content/Reflection.h"

namespace quillon::platform {
void PositionConstraint::Apply() {
    Transform* self = GetTransform();
    if (!self) return;
    Vector3 sum(0, 0, 0);
    float total = 0.0f;
    for (const auto& s : Sources()) {
        Transform* t = s.SourceTransform.Get();
        // A skipped source adds to neither sum nor total. Sources at x 0 and 4 with weights 1 and
        // 3 give 12 / 4 = 3.
        if (!t || s.Weight <= 0.0f) continue;
        sum += t->Position() * s.Weight;
        total += s.Weight;
    }
    // With no usable source the target stays at rest, so the object goes there whatever the
    // weight.
    Vector3 target = TranslationAtRest;
    if (total > 0.0f) {
        Vector3 world = sum / total;
        Transform* parent = self->Parent();
        target = (parent ? parent->InverseTransformPoint(world) : world) + TranslationOffset;
    }
    const Vector3 blended = TranslationAtRest + (target - TranslationAtRest) * weight_;
    self->SetLocalPosition(PickAxes(TranslationAxis, blended, TranslationAtRest));
}

void PositionConstraint::Reflect(Reflection<PositionConstraint>& r) {
    r.Base<Constraint>()
        .Field("TranslationAtRest", &PositionConstraint::TranslationAtRest)
        .Field("TranslationOffset", &PositionConstraint::TranslationOffset)
        .Field("TranslationAxis", &PositionConstraint::TranslationAxis);
}

}  // namespace quillon::platform

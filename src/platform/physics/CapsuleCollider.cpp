/*
 * Registers the capsule's radius, height and axis for reflection, chained after whatever the base
 * collider registers for itself.
 */
#include "platform/physics/CapsuleCollider.h"
#include "platform/content/Reflection.h"

namespace quillon::platform {

void CapsuleCollider::Reflect(Reflection<CapsuleCollider>& r) {
    r.Base<Collider>()
        .Field("Radius", &CapsuleCollider::Radius)
        .Field("Height", &CapsuleCollider::Height)
        .Field("Direction", &CapsuleCollider::Direction);
}

}  // namespace quillon::platform

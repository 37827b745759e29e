/*
 * Makes the sphere's radius a reflected field, after those of its Collider base.
 */
#include "platform/physics/SphereCollider.h"
#include "platform/content/Reflection.h"

namespace quillon::platform {

void SphereCollider::Reflect(Reflection<SphereCollider>& r) { r.Base<Collider>().Field("Radius", &SphereCollider::Radius); }

}  // namespace quillon::platform

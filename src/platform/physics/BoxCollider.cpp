/*
 * Registers the box's size for reflection on top of the base collider's fields.
 */
#include "platform/physics/BoxCollider.h"
#include "platform/content/Reflection.h"

namespace quillon::platform {

void BoxCollider::Reflect(Reflection<BoxCollider>& r) { r.Base<Collider>().Field("Size", &BoxCollider::Size); }

}  // namespace quillon::platform

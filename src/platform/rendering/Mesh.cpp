/*
 * Registers a mesh's shape and bounds for reflection under those names.
 */
#include "platform/rendering/Mesh.h"

#include "platform/content/Reflection.h"

namespace quillon::platform {

void Mesh::Reflect(Reflection<Mesh>& r) { r.Field("Shape", &Mesh::Shape).Field("Bounds", &Mesh::Bounds); }

}  // namespace quillon::platform

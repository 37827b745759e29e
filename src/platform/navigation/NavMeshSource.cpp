/*
 * Works out the world-space corners of a component's box for the navigation bake, and marks the
 * mesh as out of date whenever the component is enabled or disabled.
 */
#include "platform/navigation/NavMeshSource.h"

#include "platform/loop/Engine.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/navigation/NavWorld.h"
#include "platform/physics/BoxCollider.h"
#include "platform/content/Reflection.h"

namespace quillon::platform {

void NavMeshSource::WorldCorners(Vector3 (&corners)[8]) const {
    Vector3 center = Center;
    Vector3 size = Size;
    if (auto* box = GetComponent<BoxCollider>()) {
        center = box->Center;
        size = box->Size;
    }
    const Vector3 h = size * 0.5f;
    const Vector3 local[8] = {{-h.x, -h.y, -h.z}, {h.x, -h.y, -h.z}, {h.x, -h.y, h.z}, {-h.x, -h.y, h.z},
                              {-h.x, h.y, -h.z},  {h.x, h.y, -h.z},  {h.x, h.y, h.z},  {-h.x, h.y, h.z}};
    const Transform* t = GetTransform();
    // Each corner is transformed on its own, so a rotated object yields a rotated box rather than
    // one aligned to the world axes.
    for (int i = 0; i < 8; ++i) corners[i] = t->TransformPoint(center + local[i]);
}

void NavMeshSource::OnEnable() {
    if (Engine* engine = Engine::Current()) engine->Service<NavWorld>().MarkDirty();
}

void NavMeshSource::OnDisable() {
    Engine* engine = Engine::Current();
    // The lookup can come back empty, with no engine or no navigation world; there is then no mesh
    // to mark.
    if (NavWorld* world = engine ? engine->FindService<NavWorld>() : nullptr) world->MarkDirty();
}

QUILLON_ENUM_NAMES(NavMeshSourceKind, Walkable, Obstacle)

void NavMeshSource::Reflect(Reflection<NavMeshSource>& r) {
    r.Field("Kind", &NavMeshSource::Kind).Field("Center", &NavMeshSource::Center).Field("Size", &NavMeshSource::Size);
}

}  // namespace quillon::platform

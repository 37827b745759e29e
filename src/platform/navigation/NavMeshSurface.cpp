/*
 * Passes a component's bake settings and requests on to the current navigation world, which does
 * the baking and holds the mesh.
 */
#include "platform/navigation/NavMeshSurface.h"

#include "platform/loop/Engine.h"
#include "platform/navigation/NavWorld.h"
#include "platform/content/Reflection.h"

namespace quillon::platform {

bool NavMeshSurface::BuildNavMesh() {
    NavWorld* world = NavWorld::Current();
    return world && world->Build(Settings);
}

void NavMeshSurface::RemoveData() {
    if (NavWorld* world = NavWorld::Current()) world->Clear();
}

void NavMeshSurface::OnEnable() {
    // Without BuildOnEnable only this mark is left out: a mesh marked dirty by its sources is
    // still baked, with these settings.
    if (!BuildOnEnable) return;
    if (NavWorld* world = NavWorld::Current()) world->MarkDirty();
}

QUILLON_FIELDS_OF(NavMeshBuildSettings, AgentRadius, AgentHeight, AgentClimb, AgentSlope, VoxelSize, VoxelHeight,
                  MaxGridSide)

void NavMeshSurface::Reflect(Reflection<NavMeshSurface>& r) {
    r.Field("Settings", &NavMeshSurface::Settings)
        .Field("BuildOnEnable", &NavMeshSurface::BuildOnEnable)
        .Method("RemoveData", &NavMeshSurface::RemoveData);
}

}  // namespace quillon::platform

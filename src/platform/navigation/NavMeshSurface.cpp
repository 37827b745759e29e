#include "platform/navigation/NavMeshSurface.h"

#include "platform/loop/Engine.h"
#include "platform/navigation/NavWorld.h"

namespace quillon::platform {

bool NavMeshSurface::BuildNavMesh() {
    NavWorld* world = NavWorld::Current();
    return world && world->Build(Settings);
}

void NavMeshSurface::RemoveData() {
    if (NavWorld* world = NavWorld::Current()) world->Clear();
}

void NavMeshSurface::OnEnable() {
    if (!BuildOnEnable) return;
    if (NavWorld* world = NavWorld::Current()) world->MarkDirty();
}

}  // namespace quillon::platform

#pragma once

#include "platform/object/Behaviour.h"
#include "platform/navigation/NavMeshBuildSettings.h"

namespace quillon::platform {

template <class T>
class Reflection;

// Owns the bake settings of the scene's navigation mesh; BuildNavMesh bakes it now from every
// enabled NavMeshSource. Without a surface the mesh is baked with default settings on first use.
class NavMeshSurface final : public Behaviour {
    QUILLON_COMPONENT(NavMeshSurface)

public:
    static void Reflect(Reflection<NavMeshSurface>& r);
    NavMeshSurface() = default;
    NavMeshSurface(const NavMeshSurface&) = default;

    NavMeshBuildSettings Settings;
    bool BuildOnEnable = true;

    // True when a mesh with at least one polygon came out.
    bool BuildNavMesh();
    // Drops the mesh; agents leave it.
    void RemoveData();

    void OnEnable() override;
};

}  // namespace quillon::platform

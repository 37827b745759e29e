#pragma once

#include "platform/object/Behaviour.h"
#include "platform/math/MathTypes.h"

namespace quillon::platform {

template <class T>
class Reflection;

enum class NavMeshSourceKind {
    Walkable,  // its top face is ground agents walk on
    Obstacle   // its footprint (grown by the agent radius) is cut out of the ground
};

// Marks an object's box as input to the navigation mesh. The box is the object's BoxCollider when it
// has one, else `Size` around `Center` in local space (a flat quad when Size.y is 0). Turning a
// source on or off marks the mesh for a rebuild before its next use.
class NavMeshSource final : public Behaviour {
    QUILLON_COMPONENT(NavMeshSource)

public:
    static void Reflect(Reflection<NavMeshSource>& r);
    NavMeshSource() = default;
    NavMeshSource(const NavMeshSource&) = default;

    NavMeshSourceKind Kind = NavMeshSourceKind::Walkable;
    Vector3 Center{0.0f, 0.0f, 0.0f};
    Vector3 Size{1.0f, 0.0f, 1.0f};

    // The eight corners of the source box in world space (bottom four, then top four).
    void WorldCorners(Vector3 (&corners)[8]) const;

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace quillon::platform

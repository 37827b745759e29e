#pragma once

#include <limits>

#include "platform/object/Behaviour.h"
#include "platform/math/MathTypes.h"
#include "platform/navigation/NavMesh.h"

namespace quillon::platform {

struct CrowdAgent;
template <class T>
class Reflection;

class NavWorld;

// Walks its object over the navigation mesh towards a destination, steering around other agents.
// Agents move once per frame, after Update and the routines, with the scaled frame time.
class NavMeshAgent final : public Behaviour {
    QUILLON_COMPONENT(NavMeshAgent)

public:
    static void Reflect(Reflection<NavMeshAgent>& r);
    NavMeshAgent() = default;
    NavMeshAgent(const NavMeshAgent& other);
    ~NavMeshAgent() override;

    float Speed = 3.5f;
    float Acceleration = 8.0f;
    float AngularSpeed = 120.0f;  // degrees per second
    float StoppingDistance = 0.0f;
    float Radius = 0.5f;
    float Height = 2.0f;
    bool AutoBraking = true;
    bool ObstacleAvoidance = true;
    bool UpdatePosition = true;
    bool UpdateRotation = true;
    // Stops along the current path (braking) while set; the path is kept.
    bool IsStopped = false;

    // Asks for a path to the mesh point nearest `target`; false when the agent is not on the mesh or
    // the target is not near it. The path is worked out at the next agent update (PathPending).
    bool SetDestination(Vector3 target);
    Vector3 Destination() const;
    void ResetPath();
    // Moves the agent to the mesh point nearest `position`; its path is dropped.
    bool Warp(Vector3 position);

    bool IsOnNavMesh() const;
    bool HasPath() const;
    bool PathPending() const;
    NavMeshPathStatus PathStatus() const;
    // Along the path to its end; infinity while the path is being worked out or has failed, 0 without
    // a path.
    float RemainingDistance() const;
    Vector3 Velocity() const;
    void SetVelocity(Vector3 velocity);
    Vector3 DesiredVelocity() const;
    Vector3 NextPosition() const;

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class NavWorld;
    const CrowdAgent* Crowd() const;
    NavWorld* world_ = nullptr;
    int slot_ = -1;    // in the world's agent list
    int crowd_ = -1;   // index in the crowd, -1 when off the mesh
    bool hasTarget_ = false;
    Vector3 target_{0.0f};
    Vector3 lastWritten_{0.0f};
};

}  // namespace quillon::platform

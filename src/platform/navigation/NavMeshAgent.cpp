/*
 * Links a scene behaviour to its agent in the NavWorld's crowd. Enabling adds it to the world and
 * disabling removes it; in between, destination, reset and warp calls are handed to the world,
 * while the path and motion getters read the CrowdAgent that Crowd() looks up. Crowd() has the
 * world built first, so even a plain getter can set off that work. With no crowd agent, each
 * getter falls back to a value of its own.
 */
#include "platform/navigation/NavMeshAgent.h"


#include <cmath>

#include "platform/loop/Engine.h"
#include "platform/object/Transform.h"
#include "platform/navigation/CrowdAgent.h"
#include "platform/navigation/NavWorld.h"
#include "platform/content/Reflection.h"

namespace quillon::platform {

namespace {

constexpr float INF = std::numeric_limits<float>::infinity();

}  // namespace

// Null without a world, and callers also handle a null from the world's lookup. The pointer is
// fetched anew for each call here rather than kept.
const CrowdAgent* NavMeshAgent::Crowd() const {
    if (!world_) return nullptr;
    world_->EnsureBuilt();
    return world_->Agent(*this);
}

// Copies the settings only. The world, slot and destination are not taken from the other agent, so
// the copy enters the crowd through its own OnEnable.
NavMeshAgent::NavMeshAgent(const NavMeshAgent& other)
    : Behaviour(other),
      Speed(other.Speed),
      Acceleration(other.Acceleration),
      AngularSpeed(other.AngularSpeed),
      StoppingDistance(other.StoppingDistance),
      Radius(other.Radius),
      Height(other.Height),
      AutoBraking(other.AutoBraking),
      ObstacleAvoidance(other.ObstacleAvoidance),
      UpdatePosition(other.UpdatePosition),
      UpdateRotation(other.UpdateRotation),
      IsStopped(other.IsStopped) {}

NavMeshAgent::~NavMeshAgent() {
    if (world_ && slot_ >= 0) world_->RemoveAgent(this);
}

void NavMeshAgent::OnEnable() {
    if (Engine* engine = Engine::Current()) engine->Service<NavWorld>().AddAgent(this);
}

// The destination is forgotten too, so an agent that is enabled again needs a new SetDestination.
void NavMeshAgent::OnDisable() {
    if (world_) world_->RemoveAgent(this);
    hasTarget_ = false;
}

bool NavMeshAgent::SetDestination(Vector3 target) {
    // Without a world of its own yet, the agent goes through the running engine's NavWorld; with
    // no engine the request is refused.
    if (!world_) {
        Engine* engine = Engine::Current();
        if (!engine) return false;
        return engine->Service<NavWorld>().RequestTarget(*this, target);
    }
    return world_->RequestTarget(*this, target);
}

Vector3 NavMeshAgent::Destination() const {
    if (hasTarget_) return target_;
    return GetTransform() ? GetTransform()->Position() : Vector3(0.0f);
}

void NavMeshAgent::ResetPath() {
    if (world_) world_->ResetTarget(*this);
    hasTarget_ = false;
}

bool NavMeshAgent::Warp(Vector3 position) {
    if (!world_ || slot_ < 0) return false;
    return world_->WarpAgent(*this, position);
}

bool NavMeshAgent::IsOnNavMesh() const {
    if (!world_) return false;
    // Must come before crowd_ is read, so that the answer reflects a built world.
    world_->EnsureBuilt();
    return crowd_ >= 0;
}

bool NavMeshAgent::HasPath() const {
    // With no destination the lookup is skipped, and with it the build that Crowd() asks for.
    const CrowdAgent* ca = hasTarget_ ? Crowd() : nullptr;
    return ca && ca->TargetState == CrowdTargetState::Valid;
}

bool NavMeshAgent::PathPending() const {
    const CrowdAgent* ca = hasTarget_ ? Crowd() : nullptr;
    return ca && ca->TargetState == CrowdTargetState::Requesting;
}

// PathComplete is also the answer with no destination or no crowd agent, so it does not prove that
// a path exists; HasPath does.
NavMeshPathStatus NavMeshAgent::PathStatus() const {
    const CrowdAgent* ca = hasTarget_ ? Crowd() : nullptr;
    if (!ca) return NavMeshPathStatus::PathComplete;
    if (ca->TargetState == CrowdTargetState::Failed) return NavMeshPathStatus::PathInvalid;
    return ca->Partial ? NavMeshPathStatus::PathPartial : NavMeshPathStatus::PathComplete;
}

// Infinity means the distance is unknown: no crowd agent, a path still pending, or a failed one.
// Zero without a destination, so a check for arrival should look at PathPending and HasPath as
// well.
float NavMeshAgent::RemainingDistance() const {
    const CrowdAgent* ca = Crowd();
    if (!ca) return INF;
    if (!hasTarget_ || ca->TargetState == CrowdTargetState::None) return 0.0f;
    if (ca->TargetState != CrowdTargetState::Valid) return INF;
    return ca->DistanceToEnd();
}

Vector3 NavMeshAgent::Velocity() const {
    const CrowdAgent* ca = Crowd();
    return ca ? Vector3(ca->Vel[0], ca->Vel[1], ca->Vel[2]) : Vector3(0.0f);
}

void NavMeshAgent::SetVelocity(Vector3 velocity) {
    CrowdAgent* ca = (world_ && Crowd()) ? world_->EditableAgent(*this) : nullptr;
    if (!ca) return;
    // All three are set together, so Velocity and DesiredVelocity both return the new value
    // straight away.
    for (int i = 0; i < 3; ++i) ca->Vel[i] = ca->NewVel[i] = ca->DesiredVel[i] = velocity[i];
}

Vector3 NavMeshAgent::DesiredVelocity() const {
    const CrowdAgent* ca = Crowd();
    return ca ? Vector3(ca->DesiredVel[0], ca->DesiredVel[1], ca->DesiredVel[2]) : Vector3(0.0f);
}

// The crowd's own position, which can differ from the transform's; the transform is only the
// fallback.
Vector3 NavMeshAgent::NextPosition() const {
    const CrowdAgent* ca = Crowd();
    if (ca) return Vector3(ca->Pos[0], ca->Pos[1], ca->Pos[2]);
    return GetTransform() ? GetTransform()->Position() : Vector3(0.0f);
}

void NavMeshAgent::Reflect(Reflection<NavMeshAgent>& r) {
    r.Field("Speed", &NavMeshAgent::Speed)
        .Field("Acceleration", &NavMeshAgent::Acceleration)
        .Field("AngularSpeed", &NavMeshAgent::AngularSpeed)
        .Field("StoppingDistance", &NavMeshAgent::StoppingDistance)
        .Field("Radius", &NavMeshAgent::Radius)
        .Field("Height", &NavMeshAgent::Height)
        .Field("AutoBraking", &NavMeshAgent::AutoBraking)
        .Field("ObstacleAvoidance", &NavMeshAgent::ObstacleAvoidance)
        .Field("UpdatePosition", &NavMeshAgent::UpdatePosition)
        .Field("UpdateRotation", &NavMeshAgent::UpdateRotation)
        .Field("IsStopped", &NavMeshAgent::IsStopped)
        .Method("ResetPath", &NavMeshAgent::ResetPath);
}

}  // namespace quillon::platform

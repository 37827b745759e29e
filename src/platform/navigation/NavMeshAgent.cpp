#include "platform/navigation/NavMeshAgent.h"

#include <DetourCrowd.h>

#include <cmath>

#include "platform/loop/Engine.h"
#include "platform/object/Transform.h"
#include "platform/navigation/NavWorld.h"
#include "platform/content/Reflection.h"

namespace quillon::platform {

namespace {

constexpr float INF = std::numeric_limits<float>::infinity();

bool PendingState(unsigned char s) {
    return s == DT_CROWDAGENT_TARGET_REQUESTING || s == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
           s == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH;
}

}  // namespace

const dtCrowdAgent* NavMeshAgent::Crowd() const {
    if (!world_) return nullptr;
    world_->EnsureBuilt();
    return world_->CrowdAgent(*this);
}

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

void NavMeshAgent::OnDisable() {
    if (world_) world_->RemoveAgent(this);
    hasTarget_ = false;
}

bool NavMeshAgent::SetDestination(Vector3 target) {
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
    world_->EnsureBuilt();
    return crowd_ >= 0;
}

bool NavMeshAgent::HasPath() const {
    const dtCrowdAgent* ca = hasTarget_ ? Crowd() : nullptr;
    if (!ca) return false;
    return ca->targetState == DT_CROWDAGENT_TARGET_VALID || ca->targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
           ca->targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH;
}

bool NavMeshAgent::PathPending() const {
    const dtCrowdAgent* ca = hasTarget_ ? Crowd() : nullptr;
    return ca && PendingState(ca->targetState);
}

NavMeshPathStatus NavMeshAgent::PathStatus() const {
    const dtCrowdAgent* ca = hasTarget_ ? Crowd() : nullptr;
    if (!ca) return NavMeshPathStatus::PathComplete;
    if (ca->targetState == DT_CROWDAGENT_TARGET_FAILED) return NavMeshPathStatus::PathInvalid;
    return ca->partial ? NavMeshPathStatus::PathPartial : NavMeshPathStatus::PathComplete;
}

float NavMeshAgent::RemainingDistance() const {
    const dtCrowdAgent* ca = Crowd();
    if (!ca) return INF;
    if (!hasTarget_ || ca->targetState == DT_CROWDAGENT_TARGET_NONE) return 0.0f;
    if (ca->targetState != DT_CROWDAGENT_TARGET_VALID) return INF;
    Vector3 prev(ca->npos[0], ca->npos[1], ca->npos[2]);
    float d = 0;
    for (int i = 0; i < ca->ncorners; ++i) {
        Vector3 c(ca->cornerVerts[i * 3], ca->cornerVerts[i * 3 + 1], ca->cornerVerts[i * 3 + 2]);
        d += glm::length(c - prev);
        prev = c;
        if (ca->cornerFlags[i] & DT_STRAIGHTPATH_END) return d;
    }
    return d + glm::length(Vector3(ca->targetPos[0], ca->targetPos[1], ca->targetPos[2]) - prev);
}

Vector3 NavMeshAgent::Velocity() const {
    const dtCrowdAgent* ca = Crowd();
    return ca ? Vector3(ca->vel[0], ca->vel[1], ca->vel[2]) : Vector3(0.0f);
}

void NavMeshAgent::SetVelocity(Vector3 velocity) {
    dtCrowdAgent* ca = (world_ && Crowd()) ? world_->EditableCrowdAgent(*this) : nullptr;
    if (!ca) return;
    for (int i = 0; i < 3; ++i) ca->vel[i] = ca->nvel[i] = ca->dvel[i] = velocity[i];
}

Vector3 NavMeshAgent::DesiredVelocity() const {
    const dtCrowdAgent* ca = Crowd();
    return ca ? Vector3(ca->dvel[0], ca->dvel[1], ca->dvel[2]) : Vector3(0.0f);
}

Vector3 NavMeshAgent::NextPosition() const {
    const dtCrowdAgent* ca = Crowd();
    if (ca) return Vector3(ca->npos[0], ca->npos[1], ca->npos[2]);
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

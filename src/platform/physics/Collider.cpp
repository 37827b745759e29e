/*
 * Registers collider components with the physics world and turns their local sizes into
 * world-space shapes. Queries against a single collider build its shape from the current transform
 * on each call and pass it to the physics helpers. Box, sphere and capsule split that work into a
 * pose lookup and a ShapeAt taking a ready pose, so ColliderGrid can supply a pose it has already
 * read.
 */
#include "platform/physics/Collider.h"

#include <algorithm>
#include <cmath>

#include "platform/loop/Engine.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Pose.h"
#include "platform/physics/RaycastHit.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/content/Reflection.h"

namespace quillon::platform {

Collider::~Collider() {
    // Normally removed in OnDisable; this only guards a collider destroyed without one.
    if (slot_ >= 0 && world_) world_->Forget(this);
}

void Collider::OnEnable() {
    if (Engine* engine = Engine::Current()) engine->Service<PhysicsWorld>().Add(this);
}

void Collider::OnDisable() {
    Engine* engine = Engine::Current();
    if (PhysicsWorld* world = engine ? engine->FindService<PhysicsWorld>() : nullptr) world->Remove(this);
}

Rigidbody* Collider::AttachedRigidbody() const {
    // While registered, the stored body answers without a climb. The walk below serves colliders
    // outside the world and starts at the collider's own object.
    if (IsInWorld()) return body_.Get();
    for (const GameObject* go = GetGameObject(); go; go = go->Parent()) {
        if (auto* b = go->GetComponent<Rigidbody>()) return b;
    }
    return nullptr;
}

Bounds Collider::GetBounds() const {
    physics::WorldShape s = ComputeWorldShape();
    return Bounds::FromMinMax(s.Min, s.Max);
}

Vector3 Collider::ClosestPoint(Vector3 point) const { return physics::ClosestPoint(ComputeWorldShape(), point); }

bool Collider::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance) const {
    float d;
    Vector3 n;
    // A zero direction is rejected while a unit one passes; a maxDistance of 0 is still allowed.
    if (glm::length(ray.Direction()) < 0.5f || maxDistance < 0) return false;
    if (!physics::RayCast(ComputeWorldShape(), ray.Origin(), ray.Direction(), maxDistance, d, n)) return false;
    // Written only after a hit, so a miss leaves the caller's struct as it was.
    hit = RaycastHit{};
    hit.Point = ray.GetPoint(d);
    hit.Normal = n;
    hit.Distance = d;
    hit.HitCollider = const_cast<Collider*>(this);
    return true;
}

namespace {

float MaxAbs(Vector3 v) { return std::max({std::abs(v.x), std::abs(v.y), std::abs(v.z)}); }

using physics::Pose;
using physics::WorldPose;

}  // namespace

physics::WorldShape BoxCollider::ComputeWorldShape() const { return ShapeAt(WorldPose(GetTransform())); }

physics::WorldShape BoxCollider::ShapeAt(const Pose& pose) const {
    // The absolute scale keeps mirrored objects from getting negative extents: Size (2, 4, 6) at
    // scale (-1, 2, 1) gives half extents (1, 4, 3).
    return physics::WorldShape::MakeBox(pose.Point(Center), pose.Rotation, Size.Get() * 0.5f * glm::abs(pose.Scale));
}

physics::WorldShape SphereCollider::ComputeWorldShape() const { return ShapeAt(WorldPose(GetTransform())); }

physics::WorldShape SphereCollider::ShapeAt(const Pose& pose) const {
    // A sphere cannot stretch, so the largest axis scale wins: radius 0.5 at scale (1, -3, 2)
    // becomes 1.5.
    return physics::WorldShape::MakeSphere(pose.Point(Center), Radius * MaxAbs(pose.Scale));
}

physics::WorldShape CapsuleCollider::ComputeWorldShape() const { return ShapeAt(WorldPose(GetTransform())); }

physics::WorldShape CapsuleCollider::ShapeAt(const Pose& pose) const {
    Vector3 scale = glm::abs(pose.Scale);
    // The axis indexes vectors below, so an out-of-range value is pulled into 0 to 2.
    int axis = std::clamp(Direction.Get(), 0, 2);
    float radiusScale = 0;
    for (int i = 0; i < 3; ++i) {
        if (i != axis) radiusScale = std::max(radiusScale, scale[i]);
    }
    float radius = Radius * radiusScale;
    // Height includes both caps: height 2 and radius 0.5 at unit scale give half 0.5, so the cap
    // centres are 1 apart. A height below the diameter gives 0, which leaves a sphere.
    float half = std::max(0.0f, Height * scale[axis] * 0.5f - radius);
    Vector3 local(0.0f);
    local[axis] = 1.0f;
    Vector3 dir = pose.Rotation * local;
    Vector3 c = pose.Point(Center);
    return physics::WorldShape::MakeCapsule(c - dir * half, c + dir * half, radius);
}

Transform* RaycastHit::GetTransform() const {
    if (!HitCollider) return nullptr;
    if (Rigidbody* b = HitCollider->AttachedRigidbody()) return b->GetTransform();
    return HitCollider->GetTransform();
}

Rigidbody* RaycastHit::GetRigidbody() const { return HitCollider ? HitCollider->AttachedRigidbody() : nullptr; }

GameObject* RaycastHit::GetGameObject() const { return HitCollider ? HitCollider->GetGameObject() : nullptr; }

void Collider::Reflect(Reflection<Collider>& r) {
    r.Field("Center", &Collider::Center).Field("IsTrigger", &Collider::IsTrigger);
}

}  // namespace quillon::platform

#pragma once

#include <cstdint>

#include "platform/object/Behaviour.h"
#include "platform/math/Bounds.h"
#include "platform/math/MathTypes.h"
#include "platform/math/Ray.h"
#include "platform/object/Ref.h"
#include "platform/physics/ShapeField.h"
#include "platform/physics/WorldShape.h"

namespace quillon::platform {

template <class T>
class Reflection;

class Rigidbody;
struct RaycastHit;
class PhysicsWorld;

// A physics shape on a game object. While enabled on an active object it takes part in queries and
// trigger detection, on the object's layer. A trigger reports overlaps (OnTriggerEnter, Stay, Exit on
// every behaviour of both objects) when one side has a Rigidbody or a CharacterController; a solid one
// blocks character controllers and casts.
class Collider : public Behaviour {
public:
    static void Reflect(Reflection<Collider>& r);
    Collider() = default;
    Collider(const Collider& other) : Behaviour(other), Center(other.Center), IsTrigger(other.IsTrigger) {}
    ~Collider() override;

    ShapeField<Vector3> Center{Vector3(0.0f, 0.0f, 0.0f)};  // in the object's local space
    bool IsTrigger = false;

    // The Rigidbody on this object or its nearest ancestor that has one, or null.
    Rigidbody* AttachedRigidbody() const;
    // Registered with the physics world: enabled on an active object.
    bool IsInWorld() const { return slot_ >= 0; }
    // World-space axis-aligned bounds.
    Bounds GetBounds() const;
    // The point of the collider nearest to `point` (the point itself when inside).
    Vector3 ClosestPoint(Vector3 point) const;
    // A ray against this collider alone (triggers included).
    bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance) const;

    // The shape in world space, from the transform's world position, rotation and scale.
    virtual physics::WorldShape ComputeWorldShape() const = 0;

    void OnEnable() final;
    void OnDisable() final;

private:
    friend class PhysicsWorld;
    int slot_ = -1;
    std::uint32_t gridId_ = 0xFFFFFFFFu;
    PhysicsWorld* world_ = nullptr;
    Ref<Rigidbody> body_;
    int bodyGeneration_ = -1;
    bool isBody_ = false;  // has a rigidbody or is (on the object of) a character controller
};

}  // namespace quillon::platform

#pragma once

#include "platform/object/Behaviour.h"
#include "platform/math/MathTypes.h"

namespace quillon::platform {

template <class T>
class Reflection;

class PhysicsWorld;

enum class ForceMode {
    Force,          // mass-scaled, over the next step
    Acceleration,   // over the next step, mass ignored
    Impulse,        // mass-scaled, at once at the next step
    VelocityChange  // added to the velocity at the next step, mass ignored
};

// Moves its object by its velocity each fixed step (with gravity when UseGravity), and makes its
// colliders (on this object and its children) count as a moving body for triggers. A body with a
// solid collider on its own object stops at solid colliders whose layers meet its own and slides
// along them, losing speed to friction (a thrown bomb comes to rest on the floor); its speed into a
// surface is lost (no bounce). A body whose colliders are all triggers passes through everything.
// Bodies do not push each other.
class Rigidbody final : public Behaviour {
    QUILLON_COMPONENT(Rigidbody)

public:
    static void Reflect(Reflection<Rigidbody>& r);
    Rigidbody() = default;
    Rigidbody(const Rigidbody& other);
    ~Rigidbody() override;

    Vector3 Velocity{0.0f, 0.0f, 0.0f};
    float Mass = 1.0f;
    float Drag = 0.0f;
    bool UseGravity = true;
    // A kinematic body moves only by MovePosition or its transform.
    bool IsKinematic = false;

    void AddForce(Vector3 force, ForceMode mode = ForceMode::Force);
    // Moves the body there at the next fixed step.
    void MovePosition(Vector3 position);
    void MoveRotation(const Quaternion& rotation);
    Vector3 Position() const;
    bool IsInWorld() const { return slot_ >= 0; }

    void OnEnable() final;
    void OnDisable() final;

private:
    friend class PhysicsWorld;
    int slot_ = -1;
    PhysicsWorld* world_ = nullptr;
    Vector3 pendingAcceleration_{0.0f};
    Vector3 pendingVelocityChange_{0.0f};
    bool hasTargetPosition_ = false;
    Vector3 targetPosition_{0.0f};
    bool hasTargetRotation_ = false;
    Quaternion targetRotation_{1, 0, 0, 0};
};

}  // namespace quillon::platform

/*
 * Holds what a moving body has been asked to do, and joins or leaves the physics world as the
 * component is enabled or disabled. Nothing here touches the transform: forces and target poses
 * are only stored, for PhysicsWorld, a friend class, to use in a fixed step.
 */
#include "platform/physics/Rigidbody.h"

#include "platform/loop/Engine.h"
#include "platform/object/Transform.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/content/Reflection.h"

namespace quillon::platform {

// Membership, pending forces and target poses keep their defaults, so a copy never claims the
// source's slot in the world.
Rigidbody::Rigidbody(const Rigidbody& other)
    : Behaviour(other),
      Velocity(other.Velocity),
      Mass(other.Mass),
      Drag(other.Drag),
      UseGravity(other.UseGravity),
      IsKinematic(other.IsKinematic) {}

Rigidbody::~Rigidbody() {
    if (slot_ >= 0 && world_) world_->ForgetBody(this);
}

void Rigidbody::OnEnable() {
    if (Engine* engine = Engine::Current()) engine->Service<PhysicsWorld>().AddBody(this);
}

void Rigidbody::OnDisable() {
    Engine* engine = Engine::Current();
    if (PhysicsWorld* world = engine ? engine->FindService<PhysicsWorld>() : nullptr) world->RemoveBody(this);
}

void Rigidbody::AddForce(Vector3 force, ForceMode mode) {
    // The floor keeps a zero or negative Mass from dividing by zero or reversing the force. With
    // Mass 2, a Force of 10 adds an acceleration of 5.
    float mass = Mass > 1e-6f ? Mass : 1e-6f;
    switch (mode) {
        case ForceMode::Force: pendingAcceleration_ += force / mass; break;
        case ForceMode::Acceleration: pendingAcceleration_ += force; break;
        case ForceMode::Impulse: pendingVelocityChange_ += force / mass; break;
        case ForceMode::VelocityChange: pendingVelocityChange_ += force; break;
    }
}

void Rigidbody::MovePosition(Vector3 position) {
    // A later call before the step replaces the earlier target.
    hasTargetPosition_ = true;
    targetPosition_ = position;
}

void Rigidbody::MoveRotation(const Quaternion& rotation) {
    hasTargetRotation_ = true;
    targetRotation_ = rotation;
}

Vector3 Rigidbody::Position() const { return GetTransform() ? GetTransform()->Position() : Vector3(0.0f); }

void Rigidbody::Reflect(Reflection<Rigidbody>& r) {
    r.Field("Mass", &Rigidbody::Mass)
        .Field("Drag", &Rigidbody::Drag)
        .Field("UseGravity", &Rigidbody::UseGravity)
        .Field("IsKinematic", &Rigidbody::IsKinematic)
        .Field("Velocity", &Rigidbody::Velocity);
}

}  // namespace quillon::platform

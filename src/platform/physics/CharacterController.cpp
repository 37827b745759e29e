/*
 * Moves an upright capsule through the physics world by sweeping it, sliding the blocked remainder
 * along surfaces, then pushing it out of overlaps. Contact normals from both stages become the
 * flags that grounding is read from. SimpleMove builds on Move, carrying a fall speed between
 * calls and relying on the flags left by the previous move.
 */
#include "platform/physics/CharacterController.h"

#include <algorithm>
#include <cmath>

#include "platform/loop/Engine.h"
#include "platform/object/GameObject.h"
#include "platform/log/Log.h"
#include "platform/loop/Time.h"
#include "platform/object/Transform.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/content/Reflection.h"

namespace quillon::platform {

// Only settings are copied; contact flags, velocity and fall speed start at their defaults, so a
// copy is not grounded until it moves.
CharacterController::CharacterController(const CharacterController& other)
    : Collider(other),
      Radius(other.Radius),
      Height(other.Height),
      SlopeLimit(other.SlopeLimit),
      SkinWidth(other.SkinWidth),
      MinMoveDistance(other.MinMoveDistance) {}

physics::WorldShape CharacterController::ComputeWorldShape() const {
    const Transform* t = GetTransform();
    Vector3 scale = glm::abs(t->LossyScale());
    float radius = Radius * std::max(scale.x, scale.z);
    // Distance from the centre to each end sphere's centre: height 2 and radius 0.5 at scale 1
    // give 0.5. A height under twice the radius clamps to 0, leaving a sphere.
    float half = std::max(0.0f, Height * scale.y * 0.5f - radius);
    Vector3 c = t->TransformPoint(Center.Get());
    return physics::WorldShape::MakeCapsule(c - Vector3(0, half, 0), c + Vector3(0, half, 0), radius);
}

CollisionFlags CharacterController::Move(Vector3 motion) {
    flags_ = CollisionFlags::None;
    if (!IsActiveAndEnabled()) {
        Log::Warning("CharacterController.Move called on inactive controller");
        velocity_ = Vector3(0.0f);
        return flags_;
    }
    Transform* t = GetTransform();
    Engine* engine = Engine::Current();
    PhysicsWorld* world = engine ? &engine->Service<PhysicsWorld>() : nullptr;
    if (!t || !std::isfinite(motion.x) || !std::isfinite(motion.y) || !std::isfinite(motion.z)) {
        velocity_ = Vector3(0.0f);
        return flags_;
    }
    if (glm::length(motion) < MinMoveDistance) {
        velocity_ = Vector3(0.0f);
        return flags_;
    }
    const Vector3 start = t->Position();
    // The small tolerance lets a surface exactly at the limit count as ground: 45 degrees needs a
    // normal y of about 0.707.
    const float groundY = std::cos(glm::radians(std::clamp(SlopeLimit, 0.0f, 90.0f))) - 1e-4f;
    auto classify = [&](Vector3 n) {
        if (n.y >= groundY) {
            flags_ = flags_ | CollisionFlags::Below;
        } else if (n.y <= -groundY) {
            flags_ = flags_ | CollisionFlags::Above;
        } else {
            flags_ = flags_ | CollisionFlags::Sides;
        }
    };
    physics::WorldShape shape = ComputeWorldShape();
    Vector3 moved(0.0f);
    Vector3 remaining = motion;
    if (world) {
        for (int i = 0; i < MAX_SLIDES; ++i) {
            float len = glm::length(remaining);
            if (len < 1e-6f) break;
            Vector3 dir = remaining / len;
            physics::SweepResult hit;
            // Looking a skin further keeps a resting controller in touch with what it stands on.
            if (!world->SweepSolid(shape, dir, len + SkinWidth, *this, hit)) {
                shape.Translate(remaining);
                moved += remaining;
                break;
            }
            // The sweep looked a skin beyond the motion, so the distance less the skin can be
            // negative or exceed the motion; clamping prevents backing away or overshooting.
            float step = std::clamp(hit.Distance - SkinWidth, 0.0f, len);
            shape.Translate(dir * step);
            moved += dir * step;
            classify(hit.Normal);
            remaining = dir * (len - step);
            // Drops the part heading into the surface: (0.5, -0.5, 0) against a floor normal (0,
            // 1, 0) leaves (0.5, 0, 0).
            remaining -= hit.Normal * glm::dot(remaining, hit.Normal);
        }
        std::vector<Vector3> normals;
        moved += world->Depenetrate(shape, *this, SkinWidth, &normals);
        for (Vector3 n : normals) classify(n);
    } else {
        moved = motion;
    }
    t->SetPosition(start + moved);
    float dt = Time::DeltaTime();
    // Uses the distance actually covered, not the requested motion, so a blocked controller
    // reports a lower speed.
    velocity_ = dt > 0 ? moved / dt : Vector3(0.0f);
    return flags_;
}

bool CharacterController::SimpleMove(Vector3 speed) {
    float dt = Time::DeltaTime();
    // Must run before Move, which clears the flags. Gravity is still added afterwards, so a
    // grounded controller keeps pressing down and finds the floor again.
    if (IsGrounded()) fallSpeed_ = 0.0f;
    Engine* engine = Engine::Current();
    float gravity = engine ? engine->Service<PhysicsWorld>().Gravity.y : -9.81f;
    fallSpeed_ += gravity * dt;
    Move(Vector3(speed.x, fallSpeed_, speed.z) * dt);
    return IsGrounded();
}

void CharacterController::Reflect(Reflection<CharacterController>& r) {
    r.Base<Collider>()
        .Field("Radius", &CharacterController::Radius)
        .Field("Height", &CharacterController::Height)
        .Field("SlopeLimit", &CharacterController::SlopeLimit)
        .Field("SkinWidth", &CharacterController::SkinWidth)
        .Field("MinMoveDistance", &CharacterController::MinMoveDistance);
}

}  // namespace quillon::platform

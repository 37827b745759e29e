#pragma once

#include "platform/physics/Collider.h"

namespace quillon::platform {

template <class T>
class Reflection;

enum class CollisionFlags { None = 0, Sides = 1, Above = 2, Below = 4 };
inline CollisionFlags operator|(CollisionFlags a, CollisionFlags b) {
    return static_cast<CollisionFlags>(static_cast<int>(a) | static_cast<int>(b));
}
inline bool HasFlag(CollisionFlags flags, CollisionFlags flag) {
    return (static_cast<int>(flags) & static_cast<int>(flag)) != 0;
}

// An upright capsule moved by Move: it stops at solid colliders (triggers never block it) and slides
// along them. Counts as a body for triggers.
class CharacterController final : public Collider {
    QUILLON_COMPONENT(CharacterController)

public:
    static void Reflect(Reflection<CharacterController>& r);
    static constexpr int MAX_SLIDES = 4;

    CharacterController() = default;
    CharacterController(const CharacterController& other);

    ShapeField<float> Radius = 0.5f;
    ShapeField<float> Height = 2.0f;
    float SlopeLimit = 45.0f;   // degrees; steeper surfaces are walls
    float SkinWidth = 0.01f;    // the gap kept to surfaces
    float MinMoveDistance = 0.0f;

    // Moves by `motion` (world units), sliding along what blocks it; the sides that touched.
    CollisionFlags Move(Vector3 motion);
    // Moves at `speed` (its height ignored) for this frame's delta time, falling with gravity.
    // True when grounded afterwards.
    bool SimpleMove(Vector3 speed);

    bool IsGrounded() const { return HasFlag(flags_, CollisionFlags::Below); }
    CollisionFlags Flags() const { return flags_; }
    // Displacement of the last move over the frame's delta time.
    Vector3 Velocity() const { return velocity_; }

    physics::WorldShape ComputeWorldShape() const override;

private:
    CollisionFlags flags_ = CollisionFlags::None;
    Vector3 velocity_{0.0f};
    float fallSpeed_ = 0.0f;
};

}  // namespace quillon::platform

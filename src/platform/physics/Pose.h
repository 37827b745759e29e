#pragma once

#include "platform/math/MathTypes.h"
#include "platform/object/Transform.h"

namespace quillon::platform::physics {

// World position, rotation and scale in one walk up the parents (the same composition as the
// transform's matrices, without building them).
struct Pose {
    Vector3 Position;
    Quaternion Rotation;
    Vector3 Scale;
    Vector3 Point(Vector3 local) const { return Position + Rotation * (Scale * local); }
};

inline Pose WorldPose(const Transform* t) {
    Pose pose{t->LocalPosition(), t->LocalRotation(), t->LocalScale()};
    for (const Transform* p = t->Parent(); p; p = p->Parent()) {
        pose.Position = p->LocalPosition() + p->LocalRotation() * (p->LocalScale() * pose.Position);
        pose.Rotation = p->LocalRotation() * pose.Rotation;
        pose.Scale = p->LocalScale() * pose.Scale;
    }
    return pose;
}

}  // namespace quillon::platform::physics

#pragma once

#include "platform/math/MathTypes.h"

namespace quillon::platform {

class Collider;
class GameObject;
class Rigidbody;
class Transform;

// What a ray or shape cast met. The collider pointer is valid for the frame the query ran in.
struct RaycastHit {
    Vector3 Point{0.0f};
    Vector3 Normal{0.0f};
    float Distance = 0.0f;
    Collider* HitCollider = nullptr;

    Collider* GetCollider() const { return HitCollider; }
    // The attached rigidbody's transform when there is one, else the collider's.
    Transform* GetTransform() const;
    Rigidbody* GetRigidbody() const;
    GameObject* GetGameObject() const;
};

}  // namespace quillon::platform

/*
 * Turns the pointer into a world point by sending a ray from the main camera onto a horizontal
 * plane or into the physics scene. The point is worked out afresh at each call. The player is
 * looked up in Awake and again while missing, but then only when the plane is in use.
 */
#include "combat/targeting/CursorRaycastTargeter.h"

#include "platform/content/Reflection.h"
#include "platform/input/Input.h"
#include "platform/math/Plane.h"
#include "platform/math/Ray.h"
#include "platform/object/GameObject.h"
#include "platform/physics/Physics.h"
#include "platform/physics/RaycastHit.h"
#include "platform/rendering/Camera.h"

namespace quillon {

void CursorRaycastTargeter::FindPlayer() {
    if (platform::GameObject* player = platform::GameObject::FindWithTag("Player")) _player = player->GetTransform();
}

void CursorRaycastTargeter::Awake() {
    if (!_player) FindPlayer();
}

platform::Vector3 CursorRaycastTargeter::GetPosition() {
    platform::Camera* camera = platform::Camera::Main();
    const platform::Vector3 pointer = platform::Input::MousePosition();
    if (!camera) return platform::Vector3(0.0f);
    const platform::Ray ray = camera->ScreenPointToRay(pointer);
    if (UseYPlane) {
        if (!_player) FindPlayer();
        // Overwrites the field, so the last known height stays in use if the player disappears.
        if (_player && PlayerY) yPlane = _player->Position().y;
        const platform::Plane plane(platform::Vector3Const::UP, platform::Vector3(0.0f, yPlane, 0.0f));
        float enter = 0.0f;
        // A camera at height 10 looking straight down on a plane at 2 gives enter 8. A ray that
        // does not meet the plane goes on to the physics cast.
        if (plane.Raycast(ray, enter)) return ray.GetPoint(enter);
    }
    platform::RaycastHit hit;
    if (platform::Physics::Raycast(ray, hit)) return hit.Point;
    return platform::Vector3(0.0f);
}

void CursorRaycastTargeter::Reflect(platform::Reflection<CursorRaycastTargeter>& r) {
    r.Base<Targeter>()
        .Field("UseYPlane", &CursorRaycastTargeter::UseYPlane)
        .Field("yPlane", &CursorRaycastTargeter::yPlane)
        .Field("PlayerY", &CursorRaycastTargeter::PlayerY)
        .Field("_player", &CursorRaycastTargeter::_player);
}

}  // namespace quillon

/*
 * Projects the pointer to a world point without any physics, so what lies under the pointer does
 * not matter.
 */
#include "combat/targeting/CursorScreenToWorldTargeter.h"

#include "platform/content/Reflection.h"
#include "platform/input/Input.h"
#include "platform/rendering/Camera.h"

namespace quillon {

platform::Vector3 CursorScreenToWorldTargeter::GetPosition() {
    const platform::Vector3 own = GetTransform()->Position();
    platform::Camera* camera = platform::Camera::Main();
    if (!camera) return own;
    platform::Vector3 screen = platform::Input::MousePosition();
    // ScreenToWorldPoint reads z as the depth from the camera: 10 units away gives z 10.
    screen.z = platform::VectorMath::Distance(camera->GetTransform()->Position(), own);
    platform::Vector3 world = camera->ScreenToWorldPoint(screen);
    // Done last, because the projection yields a height of its own.
    world.y = own.y;
    return world;
}

void CursorScreenToWorldTargeter::Reflect(platform::Reflection<CursorScreenToWorldTargeter>& r) { r.Base<Targeter>(); }

}  // namespace quillon

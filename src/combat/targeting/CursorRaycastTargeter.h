#pragma once

#include "combat/targeting/Targeter.h"
#include "platform/content/ReflectionFwd.h"

namespace quillon {

// Pointer aiming on desktop: the point under the pointer on a horizontal plane (at the player's
// height when asked), else where a physics ray through the pointer hits, else the origin.
class CursorRaycastTargeter : public Targeter {
    QUILLON_COMPONENT(CursorRaycastTargeter)

public:
    static void Reflect(platform::Reflection<CursorRaycastTargeter>& r);

    void Awake() override;
    platform::Vector3 Position() override { return GetPosition(); }
    platform::Vector3 GetPosition();

    bool UseYPlane = false;
    float yPlane = 0.0f;
    bool PlayerY = false;
    platform::Ref<platform::Transform> _player;

private:
    void FindPlayer();
};

}  // namespace quillon

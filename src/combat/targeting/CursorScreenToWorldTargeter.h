#pragma once

#include "combat/targeting/Targeter.h"
#include "platform/content/ReflectionFwd.h"

namespace quillon {

// The pointer turned into a world point at the camera's distance to this targeter, at the
// targeter's own height.
class CursorScreenToWorldTargeter : public Targeter {
    QUILLON_COMPONENT(CursorScreenToWorldTargeter)

public:
    static void Reflect(platform::Reflection<CursorScreenToWorldTargeter>& r);

    platform::Vector3 Position() override { return GetPosition(); }
    platform::Vector3 GetPosition();
};

}  // namespace quillon

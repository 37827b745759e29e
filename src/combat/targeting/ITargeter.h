#pragma once

#include "platform/math/MathTypes.h"

namespace quillon::platform {
class Transform;
}

namespace quillon {

// What every aiming component answers: the current target (none when there is none) and the
// point to aim at (the no-target position when there is nothing to aim at).
class ITargeter {
public:
    virtual ~ITargeter() = default;
    virtual platform::Transform* Target() = 0;
    virtual platform::Vector3 Position() = 0;
};

}  // namespace quillon

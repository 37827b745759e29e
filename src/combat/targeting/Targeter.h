#pragma once

#include "combat/targeting/ITargeter.h"
#include "platform/math/VectorMath.h"
#include "platform/object/Behaviour.h"
#include "platform/object/Ref.h"
#include "platform/object/Transform.h"
#include "platform/content/ReflectionFwd.h"

namespace quillon {

// Base of every aiming component: a fixed target, and its position as the aim point.
class Targeter : public platform::Behaviour, public ITargeter {
    QUILLON_COMPONENT(Targeter)

public:
    // The aim point when there is no target: (-inf, -inf, -inf).
    static constexpr platform::Vector3 NO_TARGET = platform::Vector3Const::NEGATIVE_INFINITY;
    // Whether the point can be aimed at (every coordinate finite); false for NO_TARGET.
    static bool IsFinitePoint(const platform::Vector3& point);

    static void Reflect(platform::Reflection<Targeter>& r);

    platform::Transform* Target() override { return _target.Get(); }
    platform::Vector3 Position() override;

    platform::Ref<platform::Transform> _target;
};

}  // namespace quillon

#pragma once

#include "platform/animation/PositionConstraint.h"
#include "platform/content/Reflection.h"
#include "platform/object/Behaviour.h"
#include "platform/object/Ref.h"
#include "platform/object/Transform.h"

namespace quillon {

// The arrows around a building being placed; they follow it through the position constraint on
// their own object.
class MoveOccupierArrows : public platform::Behaviour {
    QUILLON_COMPONENT(MoveOccupierArrows)

public:
    static void Reflect(platform::Reflection<MoveOccupierArrows>& r);

    void Awake() override;
    // Follows `bind` (its only source, weight 1) and shows the arrows.
    void Bind(platform::Transform* bind);
    // Stops following and hides the arrows.
    void UnBind();

private:
    void ClearSources();

    platform::Ref<platform::PositionConstraint> _constraint;
};

}  // namespace quillon

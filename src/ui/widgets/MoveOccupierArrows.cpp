/*
 * Keeps an object with a position constraint attached to one transform at a time. Binding and
 * unbinding both empty the constraint first, so a new target replaces the old one instead of being
 * blended with it, and the object's active state follows the binding.
 */
#include "ui/widgets/MoveOccupierArrows.h"

#include "platform/object/GameObject.h"

namespace quillon {

void MoveOccupierArrows::Reflect(platform::Reflection<MoveOccupierArrows>& r) {
    (void)r;
}

void MoveOccupierArrows::Awake() { _constraint = GetGameObject()->GetComponent<platform::PositionConstraint>(); }

// Removes from the last index down, so no remaining source changes index during the loop.
void MoveOccupierArrows::ClearSources() {
    platform::PositionConstraint* constraint = _constraint.Get();
    if (!constraint) return;
    while (constraint->SourceCount() > 0) constraint->RemoveSource(constraint->SourceCount() - 1);
}

void MoveOccupierArrows::Bind(platform::Transform* bind) {
    ClearSources();
    if (platform::PositionConstraint* constraint = _constraint.Get()) {
        constraint->AddSource({platform::Ref<platform::Transform>(bind), 1.0f});
        constraint->SetConstraintActive(true);
    }
    GetGameObject()->SetActive(true);
}

void MoveOccupierArrows::UnBind() {
    ClearSources();
    GetGameObject()->SetActive(false);
}

}  // namespace quillon

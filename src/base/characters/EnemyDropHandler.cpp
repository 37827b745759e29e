/*
 * Passes collected drops on to subscribers and, frame by frame, starts nearby drops flying to this
 * object.
 */
#include "base/characters/EnemyDropHandler.h"

#include "combat/drops/EnemyDrop.h"
#include "platform/math/VectorMath.h"
#include "platform/object/GameObject.h"

namespace quillon {

void EnemyDropHandler::Reflect(platform::Reflection<EnemyDropHandler>& r) {
    r.Field("PickupRadius", &EnemyDropHandler::PickupRadius);
}

void EnemyDropHandler::Handle(EnemyDrop& drop) { dropCollected_.OnNext(&drop); }

void EnemyDropHandler::Update() {
    // A radius of 0 turns off only the search; Handle still reports drops.
    if (PickupRadius <= 0) return;
    const platform::Vector3 here = GetTransform()->Position();
    const float reach = PickupRadius * PickupRadius;
    // A copy: a collection can end a drop's life while the list is read.
    const std::vector<EnemyDrop*> drops = EnemyDrop::Live();
    for (EnemyDrop* drop : drops) {
        if (drop->IsCollected() || !drop->GetGameObject()->ActiveInHierarchy()) continue;
        const platform::Vector3 offset = drop->GetTransform()->Position() - here;
        // Height is ignored and squares are compared: at radius 5, a drop offset by 3 and 4 gives
        // 25 <= 25 and is taken.
        if (offset.x * offset.x + offset.z * offset.z <= reach) drop->LerpToPosition(GetGameObject());
    }
}

}  // namespace quillon

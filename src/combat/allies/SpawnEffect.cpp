/*
 * Places a temporary marker and gives it the icon of the first troop in a barracks. The icon is
 * read from the troop's template, so no troop is created for it. The marker's removal is already
 * scheduled, so callers need not destroy it.
 */
#include "combat/allies/SpawnEffect.h"

#include "base/buildings/BarracksOccupierModel.h"
#include "combat/enemies/Enemy.h"
#include "platform/content/Reflection.h"
#include "platform/math/QuaternionMath.h"
#include "platform/object/GameObject.h"

namespace quillon {

void SpawnEffect::Reflect(platform::Reflection<SpawnEffect>& r) { r.Field("Icon", &SpawnEffect::Icon); }

platform::GameObject* SpawnEffect::Create(const platform::Template& prefab, const platform::Vector3& position,
                                          const BarracksOccupierModel* barracks) {
    platform::GameObject* marker = platform::Instantiate(prefab, position, platform::QuaternionMath::IDENTITY);
    if (!marker) return nullptr;
    auto* effect = marker->GetComponent<SpawnEffect>();
    if (!effect) {
        // OnEnable of this class cannot schedule the removal when the component is absent, so it
        // is done here.
        platform::Destroy(marker, LIFETIME);
        return marker;
    }
    const platform::Template* troop = barracks && !barracks->Enemies.empty() ? barracks->Enemies.front() : nullptr;
    if (const Enemy* shown = troop ? troop->GetComponent<Enemy>() : nullptr) effect->Populate(*shown);
    return marker;
}

void SpawnEffect::OnEnable() { platform::Destroy(GetGameObject(), LIFETIME); }

void SpawnEffect::Populate(const Enemy& enemy) {
    // If either side has no icon, the marker keeps its authored sprite.
    if (Icon && enemy.Icon) Icon->SetSprite(enemy.Icon);
}

}  // namespace quillon

#include "combat/allies/SpawnEffect.h"

#include "combat/enemies/Enemy.h"
#include "platform/content/Reflection.h"
#include "platform/object/GameObject.h"

namespace quillon {

void SpawnEffect::Reflect(platform::Reflection<SpawnEffect>& r) { r.Field("Icon", &SpawnEffect::Icon); }

void SpawnEffect::OnEnable() { platform::Destroy(GetGameObject(), LIFETIME); }

void SpawnEffect::Populate(const Enemy& enemy) {
    if (Icon && enemy.Icon) Icon->SetSprite(enemy.Icon);
}

}  // namespace quillon

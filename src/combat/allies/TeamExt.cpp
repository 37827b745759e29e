/*
 * Moves an enemy to the player's side by rewriting its tags, layer, targeting and damage, and
 * recolours its fill image. The Enemy overload first turns off its drops and makes it an ally,
 * then hands its object to the general overload, where each part is optional.
 */
#include "combat/allies/TeamExt.h"

#include "combat/ai/ProjectileAttackAI.h"
#include "combat/damage/Damagable.h"
#include "combat/damage/Damager.h"
#include "combat/enemies/Enemy.h"
#include "combat/targeting/TagTargeterRandom.h"
#include "platform/ui/graphics/Image.h"

namespace quillon {

void TeamExt::ConvertToPlayerTeam(Enemy& enemy, platform::Color tint) {
    enemy.ManaDropChance = 0.0f;
    enemy.HPDropChance = 0.0f;
    enemy.MakeAlly();
    ConvertToPlayerTeam(*enemy.GetGameObject(), tint);
}

void TeamExt::ConvertToPlayerTeam(platform::GameObject& object, platform::Color tint) {
    auto* health = object.GetComponentInChildren<Damagable>(true);
    auto* targeter = object.GetComponentInChildren<TagTargeterRandom>(true);
    auto* damager = object.GetComponentInChildren<Damager>(true);
    auto* shooter = object.GetComponentInChildren<ProjectileAttackAI>(true);
    platform::Image* fill = nullptr;
    for (auto* image : object.GetComponentsInChildren<platform::Image>(true)) {
        if (image->GetGameObject()->Name() == FILL_IMAGE) {
            fill = image;
            break;
        }
    }
    object.SetTag(ALLY_TAG);
    object.SetLayer(ALLY_LAYER);
    // Set after the object's own tag, so if the health component sits on that same object,
    // PLAYER_TAG is the one that remains.
    if (health) health->GetGameObject()->SetTag(PLAYER_TAG);
    if (targeter) targeter->Tag = ENEMY_TAG;
    if (damager) damager->Tags = {ENEMY_TAG};
    // Covers shots created from now on; projectiles already in flight keep their tags.
    if (shooter) shooter->OverrideProjectileDamager = ENEMY_TAG;
    if (fill) {
        float tintHue = 0, s = 0, v = 0, ownHue = 0;
        platform::Color::RGBToHSV(tint, tintHue, s, v);
        // The second conversion overwrites s and v on purpose: only the hue comes from the tint,
        // so a dark red bar with a green tint turns dark green.
        platform::Color::RGBToHSV(fill->GetColor(), ownHue, s, v);
        platform::Color coloured = platform::Color::HSVToRGB(tintHue, s, v);
        coloured.a = 1.0f;
        fill->SetColor(coloured);
    }
}

}  // namespace quillon

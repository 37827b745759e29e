/*
 * Instantiates the character's view prefab at scene start and hands the scene's HUD widgets to the
 * components found on the new hero. Data flows one way, from the spawner's fields into the hero's
 * health, mana and action components, and a component that the hero lacks is skipped. Without a
 * character or view it logs an error and leaves Hero() null.
 */
#include "combat/world/HeroSpawner.h"

#include "base/characters/CharacterModel.h"
#include "combat/actions/PlayerActions.h"
#include "combat/damage/Damagable.h"
#include "combat/damage/Mana.h"
#include "platform/ui/controls/FillGlobeView.h"
#include "platform/content/Reflection.h"
#include "platform/log/Log.h"
#include "platform/object/GameObject.h"
#include "ui/widgets/SkillCooldownUI.h"

namespace quillon {

void HeroSpawner::Start() {
    if (!Character || !Character->ViewPrefab) {
        platform::Log::Error("HeroSpawner on '" + GetGameObject()->Name() +
                             "' has no character with a view; the arena starts without a hero. Set its Character.");
        return;
    }
    // The spawner's own transform stands in when no SpawnPoint is set.
    platform::Transform* at = SpawnPoint ? SpawnPoint.Get() : GetTransform();
    hero_ = platform::Instantiate(*Character->ViewPrefab, at->Position(), at->Rotation());
    if (!hero_) return;
    if (auto* health = hero_->GetComponent<Damagable>()) health->HPGlobe = HealthGlobe;
    if (auto* mana = hero_->GetComponent<Mana>()) mana->ManaView = ManaGlobe;
    if (auto* actions = hero_->GetComponent<PlayerActions>()) {
        auto& elements = actions->Elements();
        // Stops at the shorter list: with 4 elements and 3 rings, elements 0 to 2 get a ring and
        // element 3 keeps the SkillUI it had.
        for (std::size_t i = 0; i < elements.size() && i < SkillRings.size(); ++i) elements[i].SkillUI = SkillRings[i];
    }
}

void HeroSpawner::Reflect(platform::Reflection<HeroSpawner>& r) {
    r.Field("Character", &HeroSpawner::Character)
        .Field("SpawnPoint", &HeroSpawner::SpawnPoint)
        .Field("HealthGlobe", &HeroSpawner::HealthGlobe)
        .Field("ManaGlobe", &HeroSpawner::ManaGlobe)
        .Field("SkillRings", &HeroSpawner::SkillRings);
}

}  // namespace quillon

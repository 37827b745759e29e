/*
 * Tells the content loader which combat types exist, in one straight run through the groups:
 * targeting, health, projectiles, abilities, actions, AI, loot, HUD and movement. Behaviours that
 * sit on game objects go to ComponentFields, while the action types go to AssetRegistry. One
 * further call sets up animation events for the relay component. The function keeps no state of
 * its own and returns nothing, so its whole effect lies in the two registries and in that event
 * setup. A new combat type needs its header above and a line in the matching group.
 */
#include "combat/CombatTypes.h"

#include "combat/abilities/ActionAbility.h"
#include "combat/abilities/Attack.h"
#include "combat/abilities/FireAOE.h"
#include "combat/abilities/GroundBreak.h"
#include "combat/abilities/SawAbility.h"
#include "combat/abilities/ShieldAbility.h"
#include "combat/abilities/UpgradeableActionAbillity.h"
#include "combat/abilities/WaterPillars.h"
#include "combat/ai/AIController.h"
#include "combat/allies/FairyAction.h"
#include "combat/allies/SpawnEffect.h"
#include "combat/allies/SummonAbility.h"
#include "combat/ai/FollowAI.h"
#include "combat/ai/ProjectileAttackAI.h"
#include "combat/ai/SimpleAttackAI.h"
#include "combat/ai/SpawnAI.h"
#include "combat/ai/TurretAI.h"
#include "combat/drops/CollectibleReceiver.h"
#include "combat/drops/Drop.h"
#include "combat/drops/DropHandler.h"
#include "combat/drops/DroppableLogic.h"
#include "combat/drops/EnemyDrop.h"
#include "combat/actions/AnimatorEventsRelay.h"
#include "combat/actions/AutoActivateActionIfEnemeyNearby.h"
#include "combat/actions/BaseInteraction.h"
#include "combat/actions/HoldAction.h"
#include "combat/actions/LocalPlayerAction.h"
#include "combat/actions/PlayerAction.h"
#include "combat/actions/PlayerActions.h"
#include "combat/actions/ProjectileAttack.h"
#include "combat/actions/VectorAttack.h"
#include "combat/movement/InputManager.h"
#include "combat/movement/IsometricCharacterController.h"
#include "combat/world/HeroSpawner.h"
#include "combat/world/Interactable.h"
#include "combat/world/WaveSpawner.h"
#include "combat/damage/Damagable.h"
#include "combat/damage/Damager.h"
#include "combat/damage/Mana.h"
#include "combat/damage/UIHPBar.h"
#include "combat/enemies/Enemy.h"
#include "combat/hud/AutoButtonClicker.h"
#include "combat/hud/ImageMutatorByAbility.h"
#include "combat/hud/Minimap.h"
#include "combat/hud/StickMoveToFinger.h"
#include "combat/hud/TextPrompt.h"
#include "combat/hud/VirtualControls.h"
#include "combat/projectiles/BombProjectile.h"
#include "combat/projectiles/MagicMissle.h"
#include "combat/projectiles/PointTargetProjectile.h"
#include "combat/projectiles/SimpleProjectile.h"
#include "combat/targeting/BoxCastTargeter.h"
#include "combat/targeting/CursorRaycastTargeter.h"
#include "combat/targeting/CursorScreenToWorldTargeter.h"
#include "combat/targeting/PickTargeterByPlatform.h"
#include "combat/targeting/RandomPointTargeter.h"
#include "combat/targeting/StaticTagTargeter.h"
#include "combat/targeting/TagOrBoxCastTargeter.h"
#include "combat/targeting/TagTargeterRandom.h"
#include "combat/targeting/TagTargeterRandomForBomb.h"
#include "combat/targeting/Targeter.h"
#include "combat/targeting/TransformForwardTargeter.h"
#include "platform/content/AssetRegistry.h"
#include "platform/content/ComponentFields.h"

namespace quillon {

void RegisterCombatTypes() {
    using platform::AssetRegistry;
    using platform::ComponentFields;
    // Targeting.
    ComponentFields::Register<Targeter>();
    // Attack holds its targeter as a Ref<Targeter>, the type registered first in this group. An
    // ability such as GroundBreak therefore asks for a position without knowing which mechanism
    // answers.
    ComponentFields::Register<StaticTagTargeter>();
    ComponentFields::Register<TagTargeterRandom>();
    ComponentFields::Register<TagTargeterRandomForBomb>();
    ComponentFields::Register<CursorRaycastTargeter>();
    ComponentFields::Register<CursorScreenToWorldTargeter>();
    ComponentFields::Register<TransformForwardTargeter>();
    ComponentFields::Register<BoxCastTargeter>();
    ComponentFields::Register<RandomPointTargeter>();
    ComponentFields::Register<TagOrBoxCastTargeter>();
    ComponentFields::Register<PickTargeterByPlatform>();
    // Health, damage and mana.
    ComponentFields::Register<Damagable>();
    // Several abilities do their harm through a Damager. FireAOE refers to one in its content,
    // while GroundBreak and SawAbility look for one on the objects they instantiate from a
    // template, so those templates need the component.
    ComponentFields::Register<Damager>();
    ComponentFields::Register<Mana>();
    ComponentFields::Register<UIHPBar>();
    // Projectiles.
    ComponentFields::Register<Attack>();
    // Attack, registered just above, is more than a projectile base: its Reflect publishes
    // TargetingMechanism, the reference through which abilities aim as well.
    ComponentFields::Register<MagicMissle>();
    ComponentFields::Register<SimpleProjectile>();
    ComponentFields::Register<BombProjectile>();
    ComponentFields::Register<PointTargetProjectile>();
    // Abilities.
    ComponentFields::Register<ActionAbility>();
    // ActionAbility, just above, has no effect in code. Its Reflect publishes the event `action`
    // and the method Activate, so what it does is decided in content.
    ComponentFields::Register<UpgradeableActionAbillity>();
    // FireAOE, GroundBreak and SawAbility each name UpgradeableAttack as their base in Reflect.
    // That base is described through them and has no registration of its own in this function.
    ComponentFields::Register<FireAOE>();
    ComponentFields::Register<GroundBreak>();
    ComponentFields::Register<WaterPillars>();
    ComponentFields::Register<SawAbility>();
    ComponentFields::Register<ShieldAbility>();
    ComponentFields::Register<SummonAbility>();
    ComponentFields::Register<FairyAction>();
    ComponentFields::Register<SpawnEffect>();
    // Player actions.
    AssetRegistry::Register<PlayerAction>();
    // PlayerAction and the four types from here to VectorAttack are registered as assets, not as
    // components. The choice of registry has to match the kind of type: PlayerActions, despite the
    // similar name, is a component and goes to ComponentFields again.
    AssetRegistry::Register<HoldAction>();
    AssetRegistry::Register<BaseInteraction>();
    AssetRegistry::Register<ProjectileAttack>();
    AssetRegistry::Register<VectorAttack>();
    ComponentFields::Register<PlayerActions>();
    ComponentFields::Register<LocalPlayerAction>();
    ComponentFields::Register<AnimatorEventsRelay>();
    ComponentFields::Register<AutoActivateActionIfEnemeyNearby>();
    // The one call here that registers no type. The relay needs this step besides its component
    // registration, so the two lines belong together when either is moved.
    AnimatorEventsRelay::RegisterAnimationEvents();
    ComponentFields::Register<Interactable>();
    ComponentFields::Register<HeroSpawner>();
    ComponentFields::Register<WaveSpawner>();
    ComponentFields::Register<Enemy>();
    // Enemy AI states.
    ComponentFields::Register<AIController>();
    ComponentFields::Register<SpawnAI>();
    ComponentFields::Register<FollowAI>();
    ComponentFields::Register<SimpleAttackAI>();
    ComponentFields::Register<ProjectileAttackAI>();
    ComponentFields::Register<TurretAI>();
    // Loot and pickups.
    ComponentFields::Register<EnemyDrop>();
    ComponentFields::Register<Drop>();
    ComponentFields::Register<DropHandler>();
    ComponentFields::Register<CollectibleReceiver>();
    ComponentFields::Register<DroppableLogic>();
    // On-screen controls and battle HUD pieces.
    ComponentFields::Register<VirtualControls>();
    ComponentFields::Register<AutoButtonClicker>();
    ComponentFields::Register<StickMoveToFinger>();
    ComponentFields::Register<ImageMutatorByAbility>();
    ComponentFields::Register<TextPrompt>();
    ComponentFields::Register<Minimap>();
    // Hero movement and input.
    ComponentFields::Register<InputManager>();
    ComponentFields::Register<IsometricCharacterController>();
}

}  // namespace quillon

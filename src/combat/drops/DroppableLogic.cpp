/*
 * Gives content a set of drop actions that find their target at the moment of the call. Most go
 * through HeroReceiver, which searches under the hero's view; water pillars go to the hero's
 * PlayerActions, and gold prefers a running battle. Nothing is cached, so a replaced hero is
 * picked up by the next call, and a missing one turns the call into a no-op.
 */
#include "combat/drops/DroppableLogic.h"

#include "base/characters/CharacterInstance.h"
#include "base/characters/CharacterView.h"
#include "combat/actions/PlayerActions.h"
#include "combat/damage/Damagable.h"
#include "combat/drops/CollectibleReceiver.h"
#include "core/model/GameState.h"
#include "platform/content/Reflection.h"
#include "platform/object/GameObject.h"
#include "raids/battle/BattleManager.h"

namespace quillon {

void DroppableLogic::Reflect(platform::Reflection<DroppableLogic>& r) {
    r.Method("AddHP", &DroppableLogic::AddHP)
        .Method("Untouchable", &DroppableLogic::Untouchable)
        .Method("ActivateWaterPillars", &DroppableLogic::ActivateWaterPillars)
        .Method("GoldDrop", &DroppableLogic::GoldDrop);
}

platform::GameObject* DroppableLogic::Hero() {
    Player* player = GameState::CurrentPlayer();
    // The hero is the first avatar of the current player; any missing link on the way to its view
    // yields null.
    if (!player || player->Avatars().empty() || !player->Avatars().front()) return nullptr;
    CharacterView* view = player->Avatars().front()->View();
    return view ? view->GetGameObject() : nullptr;
}

CollectibleReceiver* DroppableLogic::HeroReceiver() {
    platform::GameObject* hero = Hero();
    return hero ? hero->GetComponentInChildren<CollectibleReceiver>(true) : nullptr;
}

void DroppableLogic::AddHP(float amount) {
    if (auto* receiver = HeroReceiver()) receiver->Heal(amount);
}

bool DroppableLogic::CanAddHP() {
    auto* receiver = HeroReceiver();
    // CanHeal only asks for an amount above 0, so 1 tests whether any points are missing.
    return receiver && receiver->CanHeal(1.0f);
}

void DroppableLogic::Untouchable(float seconds) {
    if (auto* receiver = HeroReceiver()) receiver->Untouchable(seconds);
}

void DroppableLogic::ActivateWaterPillars() {
    platform::GameObject* hero = Hero();
    if (!hero) return;
    if (auto* actions = hero->GetComponentInChildren<PlayerActions>(true)) actions->ForceTryStart(WATER_PILLAR_ACTION);
}

void DroppableLogic::GoldDrop(int amount) {
    // A battle keeps the gold in its own extra count, and the return stops the same coins from
    // also reaching the economy. Without a battle, the receiver adds them at once.
    if (auto* battle = platform::FindObjectOfType<BattleManager>()) {
        battle->UpdateExtraGold(amount);
        return;
    }
    if (auto* receiver = HeroReceiver()) receiver->GoldDrop(static_cast<float>(amount));
}

void DroppableLogic::Destroy(platform::GameObject* object) {
    if (object) platform::Object::Destroy(object);
}

}  // namespace quillon

/*
 * Checks shipped combat assets against what the code expects of them. Enemy and pickup templates
 * are read as they are loaded, without being placed in a world. The upgrade test does instantiate
 * the three heroes, then sends each matching upgrade to their abilities, resets them, and compares
 * a snapshot of values taken before with one taken after. Content mistakes such as an empty
 * reference or a misspelled key therefore show up here by path or key.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

#include "combat/abilities/FireAOE.h"
#include "combat/abilities/GroundBreak.h"
#include "combat/abilities/SawAbility.h"
#include "combat/abilities/ShieldAbility.h"
#include "combat/abilities/WaterPillars.h"
#include "combat/actions/PlayerAction.h"
#include "combat/ai/AIController.h"
#include "combat/ai/ProjectileAttackAI.h"
#include "combat/ai/SimpleAttackAI.h"
#include "combat/allies/FairyAction.h"
#include "combat/allies/SummonAbility.h"
#include "combat/damage/Damagable.h"
#include "combat/drops/Drop.h"
#include "combat/drops/EnemyDrop.h"
#include "combat/enemies/Enemy.h"
#include "core/GameTypes.h"
#include "core/upgrades/Upgrade.h"
#include "core/upgrades/UpgradeExt.h"
#include "platform/content/Resources.h"
#include "platform/content/Template.h"
#include "support/EngineFixture.h"

namespace quillon::testing {
namespace {

using platform::Resources;
using platform::Template;

// The shipped enemies, pickups and hero abilities load and are wired as the game needs them.
class CombatContentTest : public EngineFixture {
protected:
    void SetUp() override {
        RegisterGameTypes();
        Resources::SetContentRoot(QUILLON_CONTENT_DIR);
    }
    // The world ends before the assets are unloaded, since the heroes instantiated by a test were
    // made from those assets.
    void TearDown() override {
        Shutdown();
        Resources::UnloadAll();
    }
};

TEST_F(CombatContentTest, EachEnemyKindIsComplete) {
    // One row per enemy: whether its attack state is a SimpleAttackAI, whether its shooter calls
    // other enemies, and whether it drops loot. A new enemy kind needs a row here to be covered.
    struct Kind {
        const char* path;
        bool melee;
        bool spawner;
        bool loot;
    } kinds[] = {{"Enemies/Grunt", true, false, true},
                 {"Enemies/Imp", true, false, false},
                 {"Enemies/Archer", false, false, true},
                 {"Enemies/Shaman", false, true, true}};
    for (const Kind& k : kinds) {
        const Template* t = Resources::Load<Template>(k.path);
        ASSERT_NE(t, nullptr) << k.path;
        const Enemy* e = t->GetComponent<Enemy>();
        ASSERT_NE(e, nullptr) << k.path;
        EXPECT_FALSE(e->EliteFirstName.empty()) << k.path;
        EXPECT_FALSE(e->EliteLastName.empty()) << k.path;
        EXPECT_NE(e->EliteMat, nullptr) << k.path;
        EXPECT_NE(e->AllyMat, nullptr) << k.path;
        EXPECT_NE(e->hitMaterial, nullptr) << k.path;
        // The flag in the content is negative and the table's is positive, so they must differ.
        // The imp is the one row without loot, and for it the drop references are not demanded.
        EXPECT_EQ(e->hasNoLoot, !k.loot) << k.path;
        if (k.loot) {
            EXPECT_NE(e->GoldCoins, nullptr) << k.path;
            EXPECT_NE(e->_eliteDrop, nullptr) << k.path;
        }
        // Looked for in the children too, because the Damagable need not sit on the root as the
        // Enemy does.
        ASSERT_NE(t->GetComponentInChildren<Damagable>(), nullptr) << k.path;
        EXPECT_GT(t->GetComponentInChildren<Damagable>()->MaxHP, 0.0f) << k.path;
        const AIController* ai = t->GetComponent<AIController>();
        ASSERT_NE(ai, nullptr) << k.path;
        EXPECT_TRUE(ai->FollowState && ai->SpawnState && ai->AttackState) << k.path;
        // Compared in both directions: a ranged enemy with a SimpleAttackAI fails just as a melee
        // enemy without one does.
        EXPECT_EQ(dynamic_cast<const SimpleAttackAI*>(ai->AttackState.Get()) != nullptr, k.melee) << k.path;
        const ProjectileAttackAI* shooter = t->GetComponentInChildren<ProjectileAttackAI>();
        ASSERT_NE(shooter, nullptr) << k.path << ": melee swings and shots are fired by a ProjectileAttackAI";
        EXPECT_EQ(shooter->spawner, k.spawner) << k.path;
        // What must be set depends on the mode: the shaman needs an enemyPrefab to call, the
        // others a ProjectilePrefab to fire.
        EXPECT_TRUE(shooter->spawner ? shooter->enemyPrefab != nullptr : shooter->ProjectilePrefab != nullptr) << k.path;
    }
}

TEST_F(CombatContentTest, PickupsAndLootCarryWhatTheReceiversExpect) {
    // The identifier is plain text that has to match exactly; "HP" or "Mana" would fail here.
    EXPECT_EQ(Resources::Load<Template>("Pickups/HealthOrb")->GetComponent<Drop>()->DropIdentifier, "hp");
    EXPECT_EQ(Resources::Load<Template>("Pickups/ManaOrb")->GetComponent<Drop>()->DropIdentifier, "mana");
    EXPECT_EQ(Resources::Load<Template>("Drops/GoldCoins")->GetComponent<EnemyDrop>()->Type, DropType::GoldCoin);
    EXPECT_EQ(Resources::Load<Template>("Drops/XpOrb")->GetComponent<EnemyDrop>()->Type, DropType::XpOrb);
    // Only the order is fixed, so the amounts can be rebalanced as long as elite gold stays worth
    // more than ordinary gold.
    EXPECT_GT(Resources::Load<Template>("Drops/EliteGold")->GetComponent<EnemyDrop>()->Amount(),
              Resources::Load<Template>("Drops/GoldCoins")->GetComponent<EnemyDrop>()->Amount());
}

// Every ability upgrade offered in a raid reaches an ability of a hero, and Reset takes it back.
TEST_F(CombatContentTest, EveryAbilityUpgradeReachesAHeroAbilityAndIsTakenBack) {
    std::vector<platform::GameObject*> heroes;
    // The order matters: index 0, 1 and 2 below mean knight, mage and ranger.
    for (const char* path : {"Heroes/Knight", "Heroes/Mage", "Heroes/Ranger"}) {
        const Template* t = Resources::Load<Template>(path);
        ASSERT_NE(t, nullptr) << path;
        heroes.push_back(platform::Instantiate(*t));
    }
    EXPECT_NE(heroes[0]->GetComponentInChildren<FireAOE>(true), nullptr);
    EXPECT_NE(heroes[0]->GetComponentInChildren<ShieldAbility>(true), nullptr);
    EXPECT_NE(heroes[0]->GetComponentInChildren<SawAbility>(true), nullptr);
    EXPECT_NE(heroes[1]->GetComponentInChildren<GroundBreak>(true), nullptr);
    EXPECT_NE(heroes[1]->GetComponentInChildren<WaterPillars>(true), nullptr);
    EXPECT_NE(heroes[2]->GetComponentInChildren<SummonAbility>(true), nullptr);
    EXPECT_NE(heroes[2]->GetComponentInChildren<FairyAction>(true), nullptr);

    // Flattens the values that upgrades change into one list, hero by hero: attack damages first,
    // then the summon count, fire duration and number of saws where present. Two lists are
    // comparable because the heroes and their components stay the same in between. A new kind of
    // upgraded value has to be added here to be covered.
    auto damages = [&] {
        std::vector<float> out;
        for (auto* hero : heroes) {
            for (auto* a : hero->GetComponentsInChildren<UpgradeableAttack>(true)) out.push_back(a->Damage());
            if (auto* s = hero->GetComponentInChildren<SummonAbility>(true)) out.push_back(static_cast<float>(s->_summonAmount));
            if (auto* f = hero->GetComponentInChildren<FireAOE>(true)) out.push_back(f->Duration);
            if (auto* w = hero->GetComponentInChildren<SawAbility>(true)) out.push_back(static_cast<float>(w->Saws().size()));
        }
        return out;
    };
    const std::vector<float> before = damages();
    int abilityUpgrades = 0;
    for (Upgrade* upgrade : Resources::LoadAll<Upgrade>("Upgrades/PlayerTemp")) {
        const std::string key = upgrade->UpgradeKey();
        const char* abilityActions[] = {"FireCircle_", "Aegis_", "Sawblades_", "Quake_", "Tide_", "CallTroops_", "Fairy_"};
        // The underscore belongs to the prefix, so "Quake_damage" is tested while a key like
        // "Quakes_damage" is passed over. An ability with a new action name needs its prefix in
        // this list.
        if (std::none_of(std::begin(abilityActions), std::end(abilityActions), [&](const char* a) { return key.starts_with(a); })) continue;
        ++abilityUpgrades;
        bool reached = false;
        for (auto* hero : heroes) {
            for (IUpgradable_Old* target : hero->GetComponentsInChildren<IUpgradable_Old>(true)) {
                // The interface does not expose the action, so the two types that carry one are
                // tried in turn. A target that is neither, or has no action set, does not count as
                // a match.
                const auto* attack = dynamic_cast<UpgradeableAttack*>(target);
                const auto* fairy = dynamic_cast<FairyAction*>(target);
                // Takes the output of the match call; nothing here reads it.
                std::string rest;
                const bool matches = (attack && attack->_action && UpgradeExt::TryMatchUpgrade(upgrade->UpgradeKey(), attack->_action->Name(), rest)) ||
                                     (fairy && fairy->_fairyAction && UpgradeExt::TryMatchUpgrade(upgrade->UpgradeKey(), fairy->_fairyAction->Name(), rest));
                if (!matches) continue;
                reached = true;
                target->Upgrade(upgrade->UpgradeKey(), upgrade->Value());
                // Reset follows each upgrade at once, so the next one starts from base values and
                // the final snapshot does not depend on the order of the upgrades.
                target->Reset();
            }
        }
        // One match among all the heroes is enough, but an upgrade whose key fits no action would
        // be offered to the player without effect.
        EXPECT_TRUE(reached) << upgrade->UpgradeKey() << " matches no ability";
    }
    // Guards the loop itself: if the folder were empty or the prefixes stopped matching, nothing
    // would be tested and the other checks would still pass.
    EXPECT_GE(abilityUpgrades, 10);
    // Floats are compared exactly, so a Reset that left even a rounding error behind would fail.
    EXPECT_EQ(damages(), before) << "every upgrade is taken back by Reset";
}

}  // namespace
}  // namespace quillon::testing

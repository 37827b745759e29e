/*
 * Tests the hero's action list from the request for a cast to its effects: cooldown, mana,
 * availability, spawned projectiles, animation events and movement locks. MakeHero wires mana,
 * controller and one list element per action, and the tests then cast through ForceTryStart, which
 * still obeys the gates, or through injected buttons. The action objects are shared state that
 * outlives the hero and carries upgrades, fire point and finish handlers between casts. Results
 * are read from the mana left, the Damagers in the scene and the cast counters in PlayerStats.
 */
#include <gtest/gtest.h>

#include <memory>

#include "base/stats/PlayerStats.h"
#include "combat/CombatTestSupport.h"
#include "combat/actions/AnimatorEventsRelay.h"
#include "combat/actions/PlayerActions.h"
#include "combat/actions/ProjectileAttack.h"
#include "combat/actions/VectorAttack.h"
#include "combat/damage/Damager.h"
#include "combat/damage/Mana.h"
#include "combat/movement/IsometricCharacterController.h"
#include "platform/content/Template.h"
#include "platform/input/InputSystem.h"

namespace quillon::testing {
namespace {

// Stands in for an ability that an action triggers, counting its activations so that the lock test
// can see one per cast.
struct CountingAbility : platform::Behaviour, IActivatable {
    QUILLON_COMPONENT(CountingAbility)
public:
    void Activate() override { ++activations; }
    int activations = 0;
};

class PlayerActionsTest : public CombatFixture {
protected:
    void SetUp() override {
        CombatFixture::SetUp();
        // The counters are static and would carry over from earlier tests, while the tests here
        // expect exact totals.
        PlayerStats::Clear();
        bolt.SetName("Bolt");
        bolt._cooldown = 1.0f;
        bolt._manaCost = 3.0f;
        // The button tests press Left Ctrl for this input and Left Alt for "Fire2".
        bolt.InputName = "Fire1";
        bolt.ButtonInteraction = ButtonInteraction::Down;
        auto root = platform::GameObject::CreateTemplate("BoltShot");
        root->AddComponent<Damager>()->Damage = 10.0f;
        shotTemplate = platform::Template::FromRoot(std::move(root));
        bolt._projectilePrefab = shotTemplate.get();
    }
    // A hero with mana paying `actions` and one element per action.
    PlayerActions* MakeHero(std::vector<PlayerAction*> actions, bool withFirePoint = true) {
        platform::GameObject* hero = platform::Instantiate([&](platform::GameObject& go) {
            go.SetName("Hero");
            go.SetTag("Player");
            auto* mana = go.AddComponent<Mana>();
            mana->Actions = actions;
            // With regeneration off, mana changes only through casts and explicit sets, so the
            // tests can compare exact amounts after stepping time.
            mana->StopRegen();
            platform::GameObject* hand = go.CreateChild("Hand");
            auto* cct = go.AddComponent<IsometricCharacterController>();
            auto* list = go.AddComponent<PlayerActions>();
            list->Mana = mana;
            list->_cct = cct;
            // Elements keep the order of the actions passed in, and that order gives the index
            // used by ForceTryStart and _actions.
            for (PlayerAction* action : actions) {
                PlayerActionMB element;
                element.Action = action;
                // Left unset on request, to test a projectile cast that has nowhere to spawn from.
                if (withFirePoint) element.FirePoint = hand->GetTransform();
                list->_actions.push_back(std::move(element));
            }
        });
        return hero->GetComponent<PlayerActions>();
    }
    ProjectileAttack bolt;
    std::unique_ptr<platform::Template> shotTemplate;
};

TEST_F(PlayerActionsTest, NothingCastsUntilTheFirstCooldownHasPassed) {
    PlayerActions* hero = MakeHero({&bolt});
    StepFrames();
    // A new element starts on cooldown. Despite its name, ForceTryStart does not skip that gate.
    EXPECT_FALSE(hero->ForceTryStart(0));
    StepSeconds(1.0);
    EXPECT_TRUE(hero->ForceTryStart(0));
    // The refused attempt above is not counted. A successful cast raises both the action's own
    // counter and the overall one.
    EXPECT_EQ(PlayerStats::General("Cast_Bolt"), 1);
    EXPECT_EQ(PlayerStats::General("Cast"), 1);
    EXPECT_FALSE(hero->ForceTryStart(0)) << "on cooldown again";
    // An index past the end is refused with a logged error instead of reading outside the list.
    EXPECT_FALSE(hero->ForceTryStart(7));
    EXPECT_TRUE(Logs().Contains(platform::LogLevel::Error, "no action at index 7"));
}

// The mana gate: equal is enough, a cost of 0 never blocks.
struct ManaCase {
    // Also used as the name of the generated test, so it must be unique and made of letters and
    // digits.
    const char* name;
    float mana;
    float cost;
    bool casts;
};
class ManaGate : public PlayerActionsTest, public ::testing::WithParamInterface<ManaCase> {};

TEST_P(ManaGate, GatesByCurrentMana) {
    const ManaCase& c = GetParam();
    // Removes the cooldown, so that mana alone decides whether the cast goes through.
    bolt._cooldown = 0.0f;
    bolt._manaCost = c.cost;
    PlayerActions* hero = MakeHero({&bolt});
    StepFrames();
    hero->Mana->SetCurrentMana(c.mana);
    EXPECT_EQ(hero->ForceTryStart(0), c.casts);
    EXPECT_GE(hero->Mana->CurrentMana(), 0.0f);
    // A cast takes exactly the cost, as in 10 - 3 = 7, and a refused one takes nothing: 2.9 stays
    // 2.9.
    EXPECT_FLOAT_EQ(hero->Mana->CurrentMana(), c.casts ? c.mana - c.cost : c.mana);
}

INSTANTIATE_TEST_SUITE_P(Table, ManaGate,
                         ::testing::Values(ManaCase{"EqualIsEnough", 3, 3, true}, ManaCase{"Short", 2.9f, 3, false},
                                           ManaCase{"FreeAtZero", 0, 0, true}, ManaCase{"Plenty", 10, 3, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PlayerActionsTest, ZeroCooldownCastsEveryFrameWhileTheButtonIsHeld) {
    bolt._cooldown = 0.0f;
    bolt._manaCost = 1.0f;
    bolt.ButtonInteraction = ButtonInteraction::Hold;
    PlayerActions* hero = MakeHero({&bolt});
    StepFrames();
    platform::InputInjector::KeyDown(platform::Key::LeftCtrl);
    // Five frames at 1 mana each give five casts and leave 5 of the starting 10.
    StepFrames(5);
    EXPECT_EQ(PlayerStats::General("Cast_Bolt"), 5);
    EXPECT_FLOAT_EQ(hero->Mana->CurrentMana(), 5.0f);
    platform::InputInjector::KeyUp(platform::Key::LeftCtrl);
}

TEST_F(PlayerActionsTest, ResetOtherActionRestartsItEvenWhenThisCastIsRefused) {
    VectorAttack nova;
    nova.SetName("Nova");
    nova._cooldown = 2.0f;
    nova.InputName = "Fire2";
    PlayerActions* hero = MakeHero({&bolt, &nova});
    // Element 1, nova, points at element 0, the bolt, whose cooldown its button press should
    // restart.
    hero->_actions[1].resetOtherActionIndex = 0;
    hero->_actions[1].Available = false;
    // This is past the bolt's cooldown of 1 second but short of nova's 2, so nova is refused for
    // its cooldown as well as for being unavailable.
    StepSeconds(1.5);
    EXPECT_TRUE(hero->_actions[0].Ready());
    platform::InputInjector::KeyDown(platform::Key::LeftAlt);
    StepFrames();
    platform::InputInjector::KeyUp(platform::Key::LeftAlt);
    EXPECT_FALSE(hero->_actions[0].Ready()) << "the bolt is back at the start of its cooldown";
    EXPECT_EQ(PlayerStats::General("Cast_Nova"), 0);
}

TEST_F(PlayerActionsTest, ProjectileAttackSpawnsWithItsDamageUpgrade) {
    bolt._cooldown = 0.0f;
    bolt.CastCount = 2;
    // The upgrade is added to the template's damage, 10 + 5, and shows up on the spawned shots.
    bolt.Upgrade("Bolt_damage", 5.0f);
    PlayerActions* hero = MakeHero({&bolt});
    StepFrames();
    ASSERT_TRUE(hero->ForceTryStart(0));
    auto shots = platform::FindObjectsOfType<Damager>();
    ASSERT_EQ(shots.size(), 2u);
    EXPECT_FLOAT_EQ(shots[0]->Damage, 15.0f);
    // No projectile is requested, yet the cast still counts as successful and costs the usual 3
    // mana.
    bolt.CastCount = 0;
    const float before = hero->Mana->CurrentMana();
    EXPECT_TRUE(hero->ForceTryStart(0));
    EXPECT_FLOAT_EQ(hero->Mana->CurrentMana(), before - 3.0f) << "a cast of 0 still pays";
    bolt.Reset();
}

TEST_F(PlayerActionsTest, WithoutAFirePointTheCastRestartsItsCooldownAndPaysNothing) {
    bolt._cooldown = 0.5f;
    PlayerActions* hero = MakeHero({&bolt}, false);
    StepSeconds(0.6);
    // The return value reports that the attempt was accepted, not that a projectile appeared: the
    // log and the untouched mana show that the spawn failed.
    EXPECT_TRUE(hero->ForceTryStart(0));
    EXPECT_TRUE(Logs().Contains("Cannot instantiate projectile without a fire point. Make sure to set it via code."));
    EXPECT_FLOAT_EQ(hero->Mana->CurrentMana(), 10.0f);
    EXPECT_FALSE(hero->_actions[0].Ready());
}

TEST_F(PlayerActionsTest, ACastAfterTheHeroViewIsGoneFindsNoFirePoint) {
    bolt._cooldown = 0.0f;
    PlayerActions* hero = MakeHero({&bolt});
    StepFrames();
    platform::Destroy(hero->GetGameObject());
    StepFrames();
    // The action outlives the hero, so its fire point must read as empty once the hand is
    // destroyed. Start is called on the action directly because the hero's list is gone too.
    EXPECT_FALSE(bolt.FirePoint);
    EXPECT_FALSE(bolt.Start());
    EXPECT_TRUE(Logs().Contains("Cannot instantiate projectile without a fire point"));
}

TEST_F(PlayerActionsTest, LevelUpsMultiplyAndOriginalValuesKeepTheFirstRecord) {
    bolt.Upgrade("Bolt_levelup", 1.5f);
    // Level-ups build on each other: 10 * 1.5 = 15, then 15 * 1.5 = 22.5. The original value stays
    // 10 because the second call must not record 15 over it.
    bolt.Upgrade("Bolt_levelup", 1.5f);
    EXPECT_FLOAT_EQ(bolt.Damage(), 22.5f);
    EXPECT_FLOAT_EQ(bolt.OriginalValues().at("damage"), 10.0f);
    // The prefix does not match this action's name, so the key is ignored.
    bolt.Upgrade("Other_damage", 100.0f);
    EXPECT_FLOAT_EQ(bolt.Damage(), 22.5f);
    // Speed is taken off the cooldown: 1 - 5 would be -4, so it stops at 0. The mana cost, 3 - 5,
    // stops at 0 in the same way.
    bolt.Upgrade("Bolt_speed", 5.0f);
    bolt.Upgrade("Bolt_manacost", 5.0f);
    EXPECT_FLOAT_EQ(bolt.Cooldown(), 0.0f) << "never negative";
    EXPECT_FLOAT_EQ(bolt.ManaCost(), 0.0f);
    bolt.Reset();
    EXPECT_FLOAT_EQ(bolt.Damage(), 10.0f);
    // Reset restores the values but keeps the records, unlike the saw ability, whose records are
    // empty after a reset.
    EXPECT_FLOAT_EQ(bolt.OriginalValues().at("speed"), 1.0f);
}

TEST_F(PlayerActionsTest, UnlockKeyMakesOnlyItsElementCastable) {
    VectorAttack nova;
    nova.SetName("Nova");
    PlayerActions* hero = MakeHero({&bolt, &nova});
    hero->_actions[0].Available = false;
    hero->_actions[1].Available = false;
    // The part before the underscore selects the element by its action's name, so the bolt stays
    // unavailable.
    hero->Upgrade("Nova_unlock", 1.0f);
    EXPECT_FALSE(hero->_actions[0].Available);
    EXPECT_TRUE(hero->_actions[1].Available);
}

TEST_F(PlayerActionsTest, AnAnimationEventStartsOnlyAPendingCastAndPaysOnce) {
    // With no cooldown, the repeated events below can only be turned away because no cast is
    // pending.
    bolt._cooldown = 0.0f;
    bolt.WaitForAnimationEvent = "Release";
    bolt.AnimationStates = {{false, "Cast"}};
    PlayerActions* hero = MakeHero({&bolt});
    platform::GameObject* model = hero->GetGameObject()->CreateChild("Model");
    auto* animator = model->AddComponent<platform::Animator>();
    auto* relay = model->AddComponent<AnimatorEventsRelay>();
    // Wire the animation as a hero template would, then initialise again.
    hero->_animator = animator;
    hero->_actions[0]._animator = animator;
    // MakeHero set the element up without an animator, so it has to be initialised again after the
    // wiring. Without this the cast would not be tied to the animator added here.
    hero->_actions[0].Initialize(*hero, hero->Mana.Get(), animator, nullptr, hero->_cct.Get());
    StepFrames();
    // Returns true as soon as the cast is pending. Payment and spawning wait for the event named
    // "Release", and an event with another name leaves the cast waiting.
    ASSERT_TRUE(hero->ForceTryStart(0));
    EXPECT_FLOAT_EQ(hero->Mana->CurrentMana(), 10.0f) << "waiting: nothing paid, nothing spawned";
    EXPECT_TRUE(platform::FindObjectsOfType<Damager>().empty());
    relay->Peek("Other");
    EXPECT_FLOAT_EQ(hero->Mana->CurrentMana(), 10.0f);
    relay->Peek("Release");
    EXPECT_FLOAT_EQ(hero->Mana->CurrentMana(), 7.0f);
    EXPECT_EQ(platform::FindObjectsOfType<Damager>().size(), 1u);
    relay->Peek("Release");
    relay->Peek("Release");
    EXPECT_FLOAT_EQ(hero->Mana->CurrentMana(), 7.0f) << "no cast pending: the event starts nothing";
    EXPECT_FALSE(Logs().Contains(platform::LogLevel::Error, "Player Activated ability without the needed mana"));
}

TEST_F(PlayerActionsTest, LocksAreReleasedOnceWhenTheActionCompletes) {
    VectorAttack nova;
    nova.SetName("Nova");
    nova.LockPosition = true;
    nova.LockRotation = true;
    bolt._cooldown = 0.0f;
    bolt.LockPosition = true;
    // The order differs from the other tests: nova is index 0 and the bolt is index 1.
    PlayerActions* hero = MakeHero({&nova, &bolt});
    auto* counter = hero->GetGameObject()->AddComponent<CountingAbility>();
    hero->_actions[0].RuntimeObject = hero->GetGameObject();
    nova.Activatable = counter;
    StepFrames();
    IsometricCharacterController* cct = hero->_cct.Get();
    // Repeating the casts shows whether handlers build up: one left behind per cast would give a
    // count of 3, above the limit of 1 checked after the loop.
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(hero->ForceTryStart(0));
        EXPECT_TRUE(cct->ToMove && cct->ToLook) << "a vector attack finishes at once";
        ASSERT_TRUE(hero->ForceTryStart(1));
        EXPECT_TRUE(cct->ToMove) << "a projectile cast releases its lock when its start is over";
    }
    EXPECT_EQ(counter->activations, 3);
    EXPECT_LE(nova.OnFinish.Count(), 1u) << "no restore handlers pile up on the shared asset";
    EXPECT_LE(bolt.OnFinish.Count(), 1u);
    // A lock that waits for its event holds until the event, then lets go.
    bolt.WaitForAnimationEvent = "Release";
    // Three bolts at 3 mana have used 9 of the starting 10, too little left for a fourth, so the
    // mana is filled up again.
    hero->Mana->SetCurrentMana(10.0f);
    ASSERT_TRUE(hero->ForceTryStart(1));
    EXPECT_FALSE(cct->ToMove);
    // The event goes straight to the action here, without a relay. Finishing the pending cast is
    // what lets the hero move again.
    bolt.AnimationEventHappened("Release");
    EXPECT_TRUE(cct->ToMove);
}

}  // namespace
}  // namespace quillon::testing

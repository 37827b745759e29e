/*
 * Exercises the ways an action gets started outside the normal button path, and the targeters that
 * supply a position or target. The first tests count OnStart or OnInteract callbacks to see which
 * attempts get through: by direct call, by automatic casting while a targeter has a target, or by
 * interaction. The later ones inject keyboard or mouse input, step a frame so that it takes
 * effect, and read what the targeter reports.
 */
#include <gtest/gtest.h>

#include "combat/CombatTestSupport.h"
#include "combat/actions/AutoActivateActionIfEnemeyNearby.h"
#include "combat/actions/BaseInteraction.h"
#include "combat/actions/LocalPlayerAction.h"
#include "combat/actions/PlayerActions.h"
#include "combat/damage/Mana.h"
#include "combat/targeting/CursorRaycastTargeter.h"
#include "combat/targeting/TagOrBoxCastTargeter.h"
#include "combat/world/Interactable.h"
#include "platform/input/InputSystem.h"
#include "platform/rendering/Camera.h"

namespace quillon::testing {
namespace {

using platform::Vector3;

class CastersTest : public CombatFixture {};

TEST_F(CastersTest, LocalPlayerActionHasItsOwnCooldownAndNoManaTest) {
    PlayerAction action;
    action._cooldown = 1.0f;
    // No Mana component exists in this test, so a caster that checked mana could not be expected
    // to pay this cost; the starts below show it is ignored.
    action._manaCost = 100.0f;
    int starts = 0;
    action.OnStart.Add([&](PlayerAction&) { ++starts; });
    auto* caster = platform::Instantiate([&](platform::GameObject& go) {
                       go.AddComponent<LocalPlayerAction>()->_action = &action;
                   })->GetComponent<LocalPlayerAction>();
    caster->TryStart();
    EXPECT_EQ(starts, 0) << "starts on cooldown";
    StepSeconds(1.0);
    caster->TryStart();
    EXPECT_EQ(starts, 1);
    // The successful start has just restarted the one-second cooldown, so an immediate second try
    // is refused.
    caster->TryStart();
    EXPECT_EQ(starts, 1);
    caster->ForceStart();
    EXPECT_EQ(starts, 2) << "ForceStart skips the gate";
}

TEST_F(CastersTest, AutoActivationCastsWhileTheTargeterHasATarget) {
    PlayerAction action;
    action.SetName("Aura");
    int starts = 0;
    action.OnStart.Add([&](PlayerAction&) { ++starts; });
    auto* aim = MakeWith<Targeter>("Aim");
    auto* hero = platform::Instantiate([&](platform::GameObject& go) {
                     auto* list = go.AddComponent<PlayerActions>();
                     PlayerActionMB element;
                     element.Action = &action;
                     list->_actions.push_back(element);
                     auto* autoCast = go.AddComponent<AutoActivateActionIfEnemeyNearby>();
                     autoCast->PlayerActions = list;
                     // The targeter has no target yet, so the first three frames must pass without
                     // a cast; giving it one later is the only change before casting begins.
                     autoCast->Targeter = aim;
                 })->GetComponent<PlayerActions>();
    (void)hero;
    StepFrames(3);
    EXPECT_EQ(starts, 0);
    aim->_target = Make("Enemy", "Enemy")->GetTransform();
    StepFrames(3);
    EXPECT_EQ(starts, 3) << "a zero cooldown casts every frame";
}

TEST_F(CastersTest, BaseInteractionNeedsAnInteractableInReach) {
    BaseInteraction talk;
    // With no interactable assigned the attempt is refused and simply returns false.
    EXPECT_FALSE(talk.TryStart());
    auto* door = MakeWith<Interactable>("Door");
    int opened = 0;
    door->OnInteract.AddListener([&] { ++opened; });
    talk.Interactable = door;
    EXPECT_TRUE(talk.TryStart());
    EXPECT_EQ(opened, 1);
    // The door is still assigned, so this refusal comes from the flag alone, and the listener must
    // not run again.
    talk.Available = false;
    EXPECT_FALSE(talk.TryStart());
    EXPECT_EQ(opened, 1);
}

TEST_F(CastersTest, TagOrBoxCastFollowsTheDiscernAction) {
    auto* first = MakeWith<Targeter>("First");
    // The two targets sit at x = 1 and x = 2, so the reported position tells which targeter was
    // chosen.
    first->_target = Make("A", "Enemy", {1, 0, 0})->GetTransform();
    auto* second = MakeWith<Targeter>("Second");
    second->_target = Make("B", "Enemy", {2, 0, 0})->GetTransform();
    auto* pick = platform::Instantiate([&](platform::GameObject& go) {
                     auto* t = go.AddComponent<TagOrBoxCastTargeter>();
                     t->Discern = InputActionField{"Discern", true, {"<Keyboard>/q"}};
                     t->Targeter1 = first;
                     t->Targeter2 = second;
                 })->GetComponent<TagOrBoxCastTargeter>();
    // While the Discern key is up the second targeter answers; holding Q switches to the first,
    // and releasing it switches back.
    EXPECT_EQ(pick->Position(), Vector3(2, 0, 0));
    platform::InputInjector::KeyDown(platform::Key::Q);
    StepFrames();
    EXPECT_EQ(pick->Position(), Vector3(1, 0, 0));
    platform::InputInjector::KeyUp(platform::Key::Q);
    StepFrames();
    EXPECT_EQ(pick->Target(), second->Target());
}

TEST_F(CastersTest, CursorAimMeetsThePlayersPlaneElseTheOrigin) {
    platform::GameObject* cameraObject = Make("Camera", "MainCamera", {0, 10, 0});
    cameraObject->GetTransform()->SetEulerAngles({90, 0, 0});  // looking straight down
    cameraObject->AddComponent<platform::Camera>();
    Make("Hero", "Player", {0, 2, 0});
    auto* aim = MakeWith<CursorRaycastTargeter>("Aim");
    aim->UseYPlane = true;
    aim->PlayerY = true;
    platform::Camera* camera = cameraObject->GetComponent<platform::Camera>();
    // The centre of the view looks along the camera's axis, so the ray drops from (0, 10, 0)
    // straight down and meets the plane at the hero's height, y = 2, after 8 units.
    platform::InputInjector::MoveMouse({camera->PixelWidth() / 2.0f, camera->PixelHeight() / 2.0f});
    StepFrames();
    const Vector3 p = aim->Position();
    EXPECT_NEAR(p.x, 0.0f, 1e-3f);
    EXPECT_NEAR(p.y, 2.0f, 1e-3f) << "on the player's height";
    EXPECT_NEAR(p.z, 0.0f, 1e-3f);
    // Without the plane the aim depends on hitting something in the scene. There is nothing to
    // hit, so the position falls back to the origin.
    aim->UseYPlane = false;
    EXPECT_EQ(aim->Position(), Vector3(0.0f)) << "nothing under the pointer to hit";
}

}  // namespace
}  // namespace quillon::testing

/*
 * Drives a hero with simulated keys and stick values and checks the speed, facing and animation
 * that result, along with card picking, input descriptions and the on-screen controls of phones.
 * In most movement tests the InputManager is made before the hero, then input is injected and
 * frames are stepped, since CurrentMovement and the transform are read after those frames. The
 * speed rules are checked by direct calls, with no frame in between. Injected input, the mobile
 * flag and the analytics counts are reached through static calls rather than the fixture, so
 * set-up or the tests themselves put them back.
 */
#include <gtest/gtest.h>

#include "combat/CombatTestSupport.h"
#include "combat/movement/InputManager.h"
#include "combat/movement/IsometricCharacterController.h"
#include "core/analytics/Analytics.h"
#include "platform/input/Input.h"
#include "platform/input/InputInjector.h"
#include "platform/input/InputSystem.h"
#include "platform/math/VectorMath.h"
#include "shared/CrossPlatform.h"

namespace quillon::testing {
namespace {

using platform::Vector3;

class MovementTest : public CombatFixture {
protected:
    void SetUp() override {
        // The base fixture comes first, then the analytics counts are cleared:
        // OnPhonesEveryLockRegistersControlsEnabled expects an exact number of events, and
        // leftovers from an earlier test would add to it.
        CombatFixture::SetUp();
        Analytics::ResetState();
    }
    InputManager* MakeInput() { return MakeWith<InputManager>("Input"); }
    IsometricCharacterController* MakeHero(bool touch = true) {
        platform::GameObject* hero = platform::Instantiate([touch](platform::GameObject& go) {
            go.SetName("Hero");
            go.SetTag("Player");
            go.AddComponent<platform::CharacterController>();
            go.AddComponent<platform::Animator>();
            auto* c = go.AddComponent<IsometricCharacterController>();
            c->EnableTouchControls = touch;
            // Relies on the Animator added above. AFrozenHeroNeitherTurnsNorMoves reads the Move
            // flag through this pointer.
            c->_animator = go.GetComponent<platform::Animator>();
        });
        return hero->GetComponent<IsometricCharacterController>();
    }
};

TEST_F(MovementTest, SpeedRules) {
    MakeInput();
    IsometricCharacterController* c = MakeHero();
    // Upgrade names match whatever their case and surrounding blanks, while "speed" is not a known
    // name and changes nothing. Starting from 4, the two accepted calls bring _movementSpeed to 4
    // + 1 + 1 = 6 and _movementSpeedUpgrade to 2. The effective speed adds both, 6 + 2 = 8, and
    // the stored original stays 4.
    c->Upgrade(" Add_Speed ", 1.0f);
    c->Upgrade("add_speed", 1.0f);
    c->Upgrade("speed", 9.0f);
    EXPECT_FLOAT_EQ(c->_movementSpeed, 6.0f);
    EXPECT_FLOAT_EQ(c->_movementSpeedUpgrade, 2.0f);
    EXPECT_FLOAT_EQ(c->EffectiveMovementSpeed(), 8.0f);
    EXPECT_FLOAT_EQ(c->OriginalValues().at("add_speed"), 4.0f);
    c->Reset();
    EXPECT_FLOAT_EQ(c->_movementSpeed, 4.0f);
    EXPECT_FLOAT_EQ(c->_movementSpeedUpgrade, 0.0f);
    c->Haste();
    // Haste contributes 2.5 on top of the base, 4 + 0 + 2.5 = 6.5.
    EXPECT_FLOAT_EQ(c->EffectiveMovementSpeed(), 6.5f);
    EXPECT_FLOAT_EQ(c->OriginalMovementSpeed(), 4.0f) << "haste is its own term";
    c->Reset();
    EXPECT_FLOAT_EQ(c->_movementSpeed, 4.0f) << "a reset after a haste leaves the speed exact";
}

TEST_F(MovementTest, WithoutAnInputManagerTheControllerSaysSo) {
    IsometricCharacterController* c = MakeHero();
    // No frame has been stepped yet, so the error has to be logged while MakeHero runs.
    EXPECT_TRUE(Logs().Contains(platform::LogLevel::Error, "found no InputManager"));
    StepFrames(3);
    EXPECT_EQ(c->CurrentMovement, Vector3(0.0f));
}

// Deflection and clamping: the speed is full when clamped, else follows the stick up to full.
struct StickCase {
    const char* name;
    platform::Vector2 stick;
    bool clamp;
    float expectedSpeed;
};
class Stick : public MovementTest, public ::testing::WithParamInterface<StickCase> {};

TEST_P(Stick, MovesAtTheExpectedSpeed) {
    const StickCase& k = GetParam();
    MakeInput();
    IsometricCharacterController* c = MakeHero();
    c->ClampMovementSpeed = k.clamp;
    platform::InputInjector::ConnectGamepad();
    platform::InputInjector::SetLeftStick(k.stick);
    StepFrames(2);
    // CurrentMovement carries the direction and the share of full speed, so it is multiplied by
    // the effective speed of 4: a stick at 0.5 gives 2 unclamped and 4 clamped.
    EXPECT_NEAR(platform::VectorMath::Magnitude(c->CurrentMovement) * c->EffectiveMovementSpeed(), k.expectedSpeed,
                1e-3f);
    if (k.stick.x == 0.0f) {  // straight ahead: the hero keeps its facing, so the distance tells too
        const Vector3 start = c->GetTransform()->Position();
        // The distance is compared with a speed directly, which works because 60 frames amount to
        // about one second.
        StepFrames(60);
        Vector3 moved = c->GetTransform()->Position() - start;
        // Height is dropped so that a vertical shift of the hero does not count as walking.
        moved.y = 0.0f;
        EXPECT_NEAR(platform::VectorMath::Magnitude(moved), k.expectedSpeed, 0.15f);
    }
}

// A stick at (1, 1) has length 1.41 and would give about 5.66 if passed on unchanged; the last row
// expects 4. The names become part of the test names, so they must be unique and hold only letters
// and digits.
INSTANTIATE_TEST_SUITE_P(Table, Stick,
                         ::testing::Values(StickCase{"HalfClampedIsFull", {0.0f, 0.5f}, true, 4.0f},
                                           StickCase{"HalfUnclampedIsHalf", {0.0f, 0.5f}, false, 2.0f},
                                           StickCase{"DiagonalNeverExceedsFull", {1.0f, 1.0f}, false, 4.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MovementTest, DiagonalKeysNeverExceedFullSpeed) {
    MakeInput();
    IsometricCharacterController* c = MakeHero();
    c->ClampMovementSpeed = false;
    // Two keys at right angles would add up to a vector of length 1.41; the sum has to be brought
    // back to at most 1.
    platform::InputInjector::KeyDown(platform::Key::W);
    platform::InputInjector::KeyDown(platform::Key::D);
    StepFrames(2);
    EXPECT_LE(platform::VectorMath::Magnitude(c->CurrentMovement), 1.0f + 1e-4f);
    platform::InputInjector::ReleaseAll();
}

TEST_F(MovementTest, AFrozenHeroNeitherTurnsNorMoves) {
    MakeInput();
    IsometricCharacterController* c = MakeHero();
    c->Freeze();
    platform::InputInjector::ConnectGamepad();
    platform::InputInjector::SetLeftStick({1.0f, 0.0f});
    StepFrames(10);
    EXPECT_EQ(c->CurrentMovement, Vector3(0.0f));
    EXPECT_FALSE(c->_animator->GetBool("Move"));
    // The stick is still held, so movement has to come back without any new input.
    c->Unfreeze();
    StepFrames(2);
    EXPECT_GT(platform::VectorMath::Magnitude(c->CurrentMovement), 0.5f);
}

TEST_F(MovementTest, KeyboardAxesFaceTheMovementAndKeepTheFacing) {
    MakeInput();
    // With touch controls off, the hero is steered by the named axis defined below, where d is the
    // positive button.
    IsometricCharacterController* c = MakeHero(false);
    platform::InputAxis lateral;
    lateral.Name = "Lateral";
    lateral.NegativeButton = "a";
    lateral.PositiveButton = "d";
    platform::Input::DefineAxis(lateral);
    platform::InputInjector::KeyDown(platform::Key::D);
    StepSeconds(0.5);
    platform::InputInjector::KeyUp(platform::Key::D);
    StepSeconds(0.5);
    // The positive side of the axis is +x, a yaw of 90 degrees. The key has been up for half a
    // second by now, so this also shows that the hero does not turn back when input ends.
    EXPECT_NEAR(c->GetTransform()->EulerAngles().y, 90.0f, 1.0f);
}

TEST_F(MovementTest, PickUpgradeReadsTheNumberKey) {
    InputManager* input = MakeInput();
    platform::InputInjector::KeyDown(platform::Key::Digit3);
    StepFrames();
    EXPECT_FLOAT_EQ(input->Ingame().PickUpgrade().ReadValue<float>(), 3.0f);
    // The old key is released before the next one goes down, so that a single digit is held when
    // the action is read again.
    platform::InputInjector::KeyUp(platform::Key::Digit3);
    platform::InputInjector::KeyDown(platform::Key::Digit1);
    StepFrames();
    EXPECT_FLOAT_EQ(input->Ingame().PickUpgrade().ReadValue<float>(), 1.0f);
    EXPECT_EQ(input->Map->KeyboardScheme().Name, "Keyboard");
    // A well-formed description with an empty list of maps is rejected too.
    EXPECT_THROW(GlimmerholdInputs("{\"name\": \"x\", \"maps\": []}"), std::exception);
    try {
        // The text breaks off inside the array, so parsing fails. The second argument names the
        // source, and the error must repeat it so that a bad file can be found.
        GlimmerholdInputs("{\"maps\": [", "input description 'broken.json'");
        ADD_FAILURE() << "a broken description was accepted";
    } catch (const std::exception& e) {
        EXPECT_NE(std::string(e.what()).find("broken.json"), std::string::npos) << e.what();
    }
}

// A gamepad picks the level-up cards with the face buttons laid out like the cards: X, Y, B.
TEST_F(MovementTest, PickUpgradeReadsTheGamepadFaceButtons) {
    InputManager* input = MakeInput();
    platform::InputInjector::ConnectGamepad(true);
    struct Case {
        platform::GamepadButton Button;
        float Card;
    };
    for (const Case& c : {Case{platform::GamepadButton::West, 1.0f}, Case{platform::GamepadButton::North, 2.0f},
                          Case{platform::GamepadButton::East, 3.0f}}) {
        SCOPED_TRACE(c.Card);
        int performed = 0;
        float value = 0.0f;
        // The counters belong to this pass of the loop, and so does the subscription that writes
        // to them.
        auto subscription = input->Ingame().PickUpgrade().Performed.Subscribe(
            [&](const platform::InputAction::CallbackContext& context) {
                ++performed;
                value = context.ReadValue<float>();
            });
        platform::InputInjector::GamepadButtonDown(c.Button);
        StepFrames();
        platform::InputInjector::GamepadButtonUp(c.Button);
        StepFrames();
        // The callback holds references to performed and value, which end with this pass; left
        // subscribed, it would write to dead variables on the next press.
        subscription->Dispose();
        EXPECT_EQ(performed, 1);
        EXPECT_FLOAT_EQ(value, c.Card);
    }
    platform::InputInjector::ConnectGamepad(false);
}

TEST_F(MovementTest, OnPhonesEveryLockRegistersControlsEnabled) {
    // Set before the InputManager is made, so that it is created as on a phone and hides the
    // controls.
    CrossPlatform::SetMobile(true);
    platform::GameObject* controls = Make("Controls");
    InputManager* input = platform::Instantiate([controls](platform::GameObject& go) {
                              go.AddComponent<InputManager>()->_ingameVirtualControls = controls;
                          })->GetComponent<InputManager>();
    EXPECT_FALSE(controls->ActiveSelf()) << "the controls start hidden";
    Lock a = input->IngameVirtualControlsShown.Take();
    EXPECT_TRUE(controls->ActiveSelf());
    a.Dispose();
    Lock b = input->IngameVirtualControlsShown.Take();
    // The first part of the entry is the count: a and b were taken one after the other, giving 2.
    EXPECT_EQ(Analytics::Events().at(AnalyticEvent{"Controls_Enabled"}).first, 2);
    // The flag is static and would otherwise carry over into later tests.
    CrossPlatform::SetMobile(false);
}

}  // namespace
}  // namespace quillon::testing

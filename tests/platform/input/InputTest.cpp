/*
 * Checks the input layer from injected device events up to what game code reads. The tests inject
 * keys, sticks, mouse moves or touches and step frames, because an injected event becomes visible
 * to actions, axes and touch lists when a frame processes it. They then look at action values and
 * callbacks, at named axes or at touch phases. Several tests share the JSON description, which has
 * a Move vector fed by a stick and by WASD, and a PickUpgrade button fed by number keys. The last
 * test parses control paths alone and needs no engine.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/input/Input.h"
#include "platform/input/InputAction.h"
#include "platform/input/InputInjector.h"
#include "platform/input/OnScreenControls.h"
#include "platform/input/Touch.h"
#include "support/EngineFixture.h"

using namespace quillon::platform;
using quillon::testing::EngineFixture;

namespace {

// An input description in the engine's JSON format: one map with a vector and a button action.
constexpr const char* DESCRIPTION = R"json({
  "name": "TestInputs",
  "maps": [{
    "name": "Ingame", "id": "m1",
    "actions": [
      {"name": "Move", "type": "Value", "id": "a1", "expectedControlType": "Vector2", "processors": "", "interactions": "", "initialStateCheck": true},
      {"name": "PickUpgrade", "type": "Button", "id": "a2", "expectedControlType": "Button", "processors": "", "interactions": "", "initialStateCheck": false}
    ],
    "bindings": [
      {"name": "", "id": "b1", "path": "<Gamepad>/leftStick", "interactions": "", "processors": "", "groups": "Gamepad", "action": "Move", "isComposite": false, "isPartOfComposite": false},
      {"name": "WASD", "id": "b2", "path": "2DVector", "interactions": "", "processors": "", "groups": "", "action": "Move", "isComposite": true, "isPartOfComposite": false},
      {"name": "up", "id": "b3", "path": "<Keyboard>/w", "interactions": "", "processors": "", "groups": "Keyboard", "action": "Move", "isComposite": false, "isPartOfComposite": true},
      {"name": "down", "id": "b4", "path": "<Keyboard>/s", "interactions": "", "processors": "", "groups": "Keyboard", "action": "Move", "isComposite": false, "isPartOfComposite": true},
      {"name": "left", "id": "b5", "path": "<Keyboard>/a", "interactions": "", "processors": "", "groups": "Keyboard", "action": "Move", "isComposite": false, "isPartOfComposite": true},
      {"name": "right", "id": "b6", "path": "<Keyboard>/d", "interactions": "", "processors": "", "groups": "Keyboard", "action": "Move", "isComposite": false, "isPartOfComposite": true},
      {"name": "", "id": "b7", "path": "<Keyboard>/1", "interactions": "", "processors": "Scale", "groups": "Keyboard", "action": "PickUpgrade", "isComposite": false, "isPartOfComposite": false},
      {"name": "", "id": "b8", "path": "<Keyboard>/3", "interactions": "", "processors": "Scale(factor=3)", "groups": "Keyboard", "action": "PickUpgrade", "isComposite": false, "isPartOfComposite": false}
    ]
  }],
  "controlSchemes": [
    {"name": "Keyboard", "bindingGroup": "Keyboard", "devices": [{"devicePath": "<Keyboard>", "isOptional": false, "isOR": false}]},
    {"name": "Gamepad", "bindingGroup": "Gamepad", "devices": [{"devicePath": "<Gamepad>", "isOptional": false, "isOR": false}]}
  ]
})json";

class InputTest : public EngineFixture {
protected:
    // Hands the caller an enabled asset that it owns. The action pointers found through it belong
    // to the asset, so a test keeps the asset alive for as long as it uses them. The check is
    // EXPECT because gtest's ASSERT macros work only in functions returning void.
    std::unique_ptr<InputActionAsset> LoadAsset() {
        auto asset = InputActionAsset::FromJson(DESCRIPTION);
        EXPECT_NE(asset, nullptr);
        asset->Enable();
        return asset;
    }
};

TEST_F(InputTest, DescriptionGivesMapsActionsBindingsAndSchemes) {
    auto asset = LoadAsset();
    InputActionMap* map = asset->FindActionMap("Ingame", true);
    ASSERT_NE(map, nullptr);
    InputAction* move = map->FindAction("Move", true);
    EXPECT_EQ(move->Type(), InputActionType::Value);
    // The composite counts as a binding of its own: one stick, the WASD header and its four parts
    // make 6.
    EXPECT_EQ(move->Bindings().size(), 6u);
    EXPECT_TRUE(asset->Contains(move));
    EXPECT_EQ(asset->FindAction("Ingame/PickUpgrade"), map->FindAction("PickUpgrade"));
    // Passing true turns a failed lookup into an exception, so the caller needs no null check.
    EXPECT_THROW(map->FindAction("Jump", true), std::invalid_argument);
    EXPECT_THROW(asset->FindActionMap("Menu", true), std::invalid_argument);
    EXPECT_EQ(asset->FindControlSchemeIndex("Gamepad"), 1);
    EXPECT_EQ(asset->FindControlSchemeIndex("Touch"), -1);
    InputAction* found = nullptr;
    // The result is the binding's index within its action, and the action itself comes back
    // through found. The stick is Move's first binding, hence 0.
    EXPECT_EQ(asset->FindBinding(InputBinding::MaskByGroup("Gamepad"), found), 0);
    EXPECT_EQ(found, move);
    EXPECT_TRUE(asset->Enabled());
    asset->Disable();
    // Disabling the asset reaches the actions inside it, not just the asset's own flag.
    EXPECT_FALSE(move->Enabled());
}

TEST_F(InputTest, UnreadableDescriptionIsLoggedAndGivesNothing) {
    // Each text is refused whole, with a reason, and never crashes the reader: 100,000 nested
    // brackets would overflow the stack of a recursive parser.
    const std::string deep = std::string(100000, '[') + std::string(100000, ']');
    // The reason is a substring expected in the message. An empty reason matches at position 0, so
    // those cases require just some non-empty message. The text is a std::string because one case
    // contains a NUL byte, which is kept by giving the length 5; a plain C string would end after
    // the first pair of braces.
    const struct {
        std::string text;
        const char* reason;
    } cases[] = {
        {"{ not json", ""},
        {"[1, 2]", "not a JSON object"},
        {"{\"maps\": " + deep + "}", "deep"},
        {std::string("{}\0{}", 5), ""},
        {"{} {}", ""},
        {"{\"maps\": [1e999]}", ""},
    };
    for (const auto& c : cases) {
        std::string why;
        // The excerpt is cut to 40 characters because the nested case is more than 200,000
        // characters long and would flood the failure output.
        EXPECT_EQ(InputActionAsset::FromJson(c.text, &why), nullptr) << c.text.substr(0, 40);
        EXPECT_FALSE(why.empty());
        EXPECT_NE(why.find(c.reason), std::string::npos) << why;
    }
    EXPECT_TRUE(Logs().Contains(LogLevel::Error, "Input actions"));
}

TEST_F(InputTest, CompositeReadsKeysNormalisedAndScaleGivesTheKeyNumber) {
    auto asset = LoadAsset();
    InputAction* move = asset->FindAction("Move");
    InputAction* pick = asset->FindAction("PickUpgrade");
    InputInjector::KeyDown(Key::W);
    StepFrames(1);
    EXPECT_EQ(move->ReadValue<Vector2>(), Vector2(0, 1));
    InputInjector::KeyDown(Key::D);
    StepFrames(1);
    // W and D together would give (1, 1) with a length of about 1.414. Normalising brings both
    // parts to about 0.707, which is why x is compared with 0.7.
    const Vector2 diagonal = move->ReadValue<Vector2>();
    EXPECT_NEAR(glm::length(diagonal), 1.0f, 1e-5f);
    EXPECT_GT(diagonal.x, 0.7f);

    InputInjector::KeyDown(Key::Digit3);
    StepFrames(1);
    // A pressed key reads 1 and this binding multiplies it by 3, so the value tells which number
    // key was pressed.
    EXPECT_FLOAT_EQ(pick->ReadValue<float>(), 3.0f);
    InputInjector::KeyUp(Key::Digit3);
    InputInjector::KeyDown(Key::Digit1);
    StepFrames(1);
    // The binding for key 1 names Scale without a factor and the value stays 1. The release of 3
    // in the same frame must be handled too, or the larger value could win.
    EXPECT_FLOAT_EQ(pick->ReadValue<float>(), 1.0f);
}

TEST_F(InputTest, ProcessorScalesACompositeInCode) {
    InputAction move("Move", InputActionType::Value);
    // The processor sits on the composite, so it acts on the combined vector: A gives (-1, 0), and
    // doubling makes it (-2, 0).
    move.AddCompositeBinding("2DVector", "", "Scale(factor=2)")
        .With("Up", "<Keyboard>/w")
        .With("Down", "<Keyboard>/s")
        .With("Left", "<Keyboard>/a")
        .With("Right", "<Keyboard>/d");
    move.Enable();
    InputInjector::KeyDown(Key::A);
    StepFrames(1);
    EXPECT_EQ(move.ReadValue<Vector2>(), Vector2(-2, 0));
    // Read as a float, a vector gives its length, so the result is 2 and the direction is lost.
    EXPECT_FLOAT_EQ(move.ReadValue<float>(), 2.0f);
}

TEST_F(InputTest, ButtonStartsPerformsAndCancelsInOrder) {
    InputAction fire("Fire", InputActionType::Button, "<Keyboard>/space");
    std::vector<std::string> calls;
    // The question mark marks a callback whose context reports the wrong phase, so a mismatch
    // shows up in the comparison of the list and needs no check of its own.
    fire.Started.Add([&](const InputAction::CallbackContext& c) { calls.push_back(c.Started() ? "started" : "?"); });
    fire.Performed.Add([&](const InputAction::CallbackContext& c) {
        calls.push_back("performed " + std::to_string(static_cast<int>(c.ReadValue<float>())));
    });
    fire.Canceled.Add([&](const InputAction::CallbackContext& c) { calls.push_back(c.Canceled() ? "canceled" : "?"); });
    fire.Enable();

    InputInjector::KeyDown(Key::Space);
    StepFrames(1);
    EXPECT_TRUE(fire.Triggered());
    EXPECT_TRUE(fire.WasPressedThisFrame());
    EXPECT_TRUE(fire.IsPressed());
    EXPECT_TRUE(fire.IsInProgress());
    // The key is still held over these frames. Triggered belongs to the frame of the press,
    // whereas IsPressed lasts until the release.
    StepFrames(2);
    EXPECT_FALSE(fire.Triggered());
    EXPECT_TRUE(fire.IsPressed());
    InputInjector::KeyUp(Key::Space);
    StepFrames(1);
    EXPECT_TRUE(fire.WasReleasedThisFrame());
    EXPECT_FALSE(fire.IsPressed());
    EXPECT_EQ(fire.Phase(), InputActionPhase::Waiting);
    EXPECT_EQ(calls, (std::vector<std::string>{"started", "performed 1", "canceled"}));

    // A press and release between two frames still counts once.
    calls.clear();
    InputInjector::KeyDown(Key::Space);
    InputInjector::KeyUp(Key::Space);
    StepFrames(2);
    // The list was cleared before this press, so an equal sequence means that the short press ran
    // in full, with no step lost or doubled.
    EXPECT_EQ(calls, (std::vector<std::string>{"started", "performed 1", "canceled"}));
}

TEST_F(InputTest, ButtonHeldBeforeEnableWaitsForARelease) {
    InputInjector::KeyDown(Key::Space);
    StepFrames(1);
    InputAction fire("Fire", InputActionType::Button, "<Keyboard>/space");
    int performed = 0;
    fire.Performed.Add([&](const auto&) { ++performed; });
    // The key is already down when the action starts listening. That must not count as a press, or
    // a key held while a screen opens would fire an action on it at once.
    fire.Enable();
    StepFrames(2);
    EXPECT_EQ(performed, 0);
    InputInjector::KeyUp(Key::Space);
    StepFrames(1);
    InputInjector::KeyDown(Key::Space);
    StepFrames(1);
    // The release re-arms the action, and the new press is the first to be performed, so the count
    // is exactly 1.
    EXPECT_EQ(performed, 1);
}

TEST_F(InputTest, ThrowingListenerIsLoggedAndOthersStillRun) {
    InputAction fire("Fire", InputActionType::Button, "<Keyboard>/space");
    int later = 0;
    // The exception must stay inside the event dispatch: if it escaped through StepFrames, the
    // test would end here and the release would never reach the Canceled listener.
    fire.Performed.Add([](const auto&) { throw std::runtime_error("listener broke"); });
    fire.Canceled.Add([&](const auto&) { ++later; });
    fire.Enable();
    InputInjector::KeyDown(Key::Space);
    StepFrames(1);
    InputInjector::KeyUp(Key::Space);
    StepFrames(1);
    EXPECT_EQ(later, 1);
    EXPECT_TRUE(Logs().Contains(LogLevel::Exception, "listener broke"));
}

TEST_F(InputTest, ListenerMayDestroyItsOwnAction) {
    // A "Back" press that closes the screen owning the action, from the action's own callbacks.
    auto back = std::make_unique<InputAction>("Back", InputActionType::Button, "<Keyboard>/escape");
    int started = 0;
    // The lambda holds back by reference and resets it, so the action and its listener list are
    // destroyed while that list is being called. After a callback returns, the dispatching code
    // must not touch the action without knowing that it still exists.
    back->Started.Add([&](const auto&) {
        ++started;
        back.reset();
    });
    back->Enable();
    InputInjector::KeyDown(Key::Escape);
    // The second frame runs with the action gone, so the input system must have dropped it from
    // whatever it updates.
    StepFrames(2);
    EXPECT_EQ(started, 1);
    EXPECT_EQ(back, nullptr);

    auto cancel = std::make_unique<InputAction>("Cancel", InputActionType::Button, "<Keyboard>/escape");
    int canceled = 0;
    cancel->Canceled.Add([&](const auto&) {
        ++canceled;
        cancel.reset();
    });
    // Escape is still held from the first half. It is released before the new action is enabled,
    // because a key held at that moment would not count as a press.
    InputInjector::KeyUp(Key::Escape);
    StepFrames(1);
    cancel->Enable();
    InputInjector::KeyDown(Key::Escape);
    StepFrames(1);
    // The action must have a press in progress, otherwise Disable would have nothing to cancel and
    // the listener would not run.
    ASSERT_TRUE(cancel->IsInProgress());
    cancel->Disable();  // cancels the press: the listener destroys the action
    EXPECT_EQ(canceled, 1);
    EXPECT_EQ(cancel, nullptr);
    StepFrames(1);
}

TEST_F(InputTest, ControlSchemeMasksTheOtherDevicesBindings) {
    auto asset = LoadAsset();
    InputAction* move = asset->FindAction("Move");
    const auto& gamepadScheme = asset->ControlSchemes()[1];
    // The scheme asks for a gamepad that is not optional, so it cannot be satisfied before one is
    // connected.
    EXPECT_FALSE(gamepadScheme.IsSatisfiedBy(*InputSystem::Current()));
    InputInjector::ConnectGamepad();
    StepFrames(1);
    EXPECT_TRUE(gamepadScheme.IsSatisfiedBy(*InputSystem::Current()));
    ASSERT_NE(Gamepad::Current(), nullptr);
    EXPECT_TRUE(gamepadScheme.SupportsDevice(*Gamepad::Current()));

    ASSERT_TRUE(asset->SelectControlScheme("Gamepad"));
    InputInjector::KeyDown(Key::W);
    StepFrames(1);
    // W is down, but its binding belongs to the Keyboard group, which the selected scheme masks
    // out.
    EXPECT_EQ(move->ReadValue<Vector2>(), Vector2(0, 0));
    InputInjector::SetLeftStick(Vector2(0.5f, 0));
    StepFrames(1);
    // A half-pushed stick keeps its length of 0.5; it is not stretched to 1.
    EXPECT_EQ(move->ReadValue<Vector2>(), Vector2(0.5f, 0));

    asset->SetBindingMask(InputBinding::MaskByGroup("Keyboard"));
    // Passing nullopt lifts the limit on devices, so the Keyboard mask set just before is what
    // decides which bindings are read.
    asset->SetDevices(std::nullopt);
    StepFrames(1);
    // W has been held since the gamepad scheme was active and reads (0, 1) as soon as its group is
    // let through, without a new press.
    EXPECT_EQ(move->ReadValue<Vector2>(), Vector2(0, 1));
}

TEST_F(InputTest, ValueActionStartsPerformsOnChangeAndCancelsAtZero) {
    InputAction move("Move", InputActionType::Value, "<Gamepad>/leftStick");
    std::vector<std::string> calls;
    move.Started.Add([&](const auto&) { calls.push_back("started"); });
    move.Performed.Add([&](const auto&) { calls.push_back("performed"); });
    move.Canceled.Add([&](const auto&) { calls.push_back("canceled"); });
    move.Enable();
    InputInjector::SetLeftStick(Vector2(0.2f, 0));
    // The stick keeps its value in the second of these frames, which adds no call: performed
    // follows a change of value, not the passing of a frame. The 0.2 and 0.4 positions therefore
    // give one performed each.
    StepFrames(2);
    InputInjector::SetLeftStick(Vector2(0.4f, 0));
    StepFrames(1);
    InputInjector::SetLeftStick(Vector2(0, 0));
    StepFrames(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"started", "performed", "performed", "canceled"}));
}

TEST_F(InputTest, TouchesReportPhasesAndPerFrameDeltas) {
    // There is no touchscreen device until the first touch has been processed.
    EXPECT_EQ(Touchscreen::Current(), nullptr);
    // The Touch lists stay empty without this call, as TouchListsNeedEnhancedSupport shows.
    EnhancedTouchSupport::Enable();
    InputInjector::BeginTouch(7, Vector2(100, 100));
    StepFrames(1);
    ASSERT_NE(Touchscreen::Current(), nullptr);
    ASSERT_EQ(Touch::ActiveTouches().size(), 1u);
    EXPECT_EQ(Touch::ActiveTouches()[0].Phase, TouchPhase::Began);
    EXPECT_EQ(Touch::ActiveFingers().size(), 1u);

    InputInjector::MoveTouch(7, Vector2(110, 95));
    InputInjector::BeginTouch(8, Vector2(300, 300));
    StepFrames(1);
    ASSERT_EQ(Touch::ActiveTouches().size(), 2u);
    EXPECT_EQ(Touch::ActiveTouches()[0].Phase, TouchPhase::Moved);
    // The delta is the movement since the last frame: (110 - 100, 95 - 100) gives (10, -5).
    EXPECT_EQ(Touch::ActiveTouches()[0].Delta, Vector2(10, -5));
    EXPECT_EQ(Touchscreen::Current()->PrimaryTouch().Delta, Vector2(10, -5));
    EXPECT_EQ(Touchscreen::Current()->PrimaryTouch().TouchId, 7);
    EXPECT_EQ(Touch::ActiveFingers().size(), 2u);
    EXPECT_NE(Touch::ActiveTouches()[0].Finger, Touch::ActiveTouches()[1].Finger);

    StepFrames(1);
    EXPECT_EQ(Touch::ActiveTouches()[0].Phase, TouchPhase::Stationary);
    // A frame without new events must clear the delta, or code that adds up deltas would go on
    // moving under a resting finger.
    EXPECT_EQ(Touch::ActiveTouches()[0].Delta, Vector2(0, 0));

    InputInjector::EndTouch(7);
    StepFrames(1);
    // An ended touch stays in the touch list for one more frame so that readers can see its Ended
    // phase, while its finger leaves the finger list at once. That gives 2 touches but 1 finger.
    ASSERT_EQ(Touch::ActiveTouches().size(), 2u);
    EXPECT_EQ(Touch::ActiveTouches()[0].Phase, TouchPhase::Ended);
    EXPECT_EQ(Touch::ActiveFingers().size(), 1u);
    StepFrames(1);
    ASSERT_EQ(Touch::ActiveTouches().size(), 1u);
    // Touch 8 moves up to index 0 once touch 7 is dropped. Code that follows a touch over several
    // frames has to go by its id and not by its index. The primary slot is not handed on to touch
    // 8.
    EXPECT_EQ(Touch::ActiveTouches()[0].TouchId, 8);
    EXPECT_EQ(Touchscreen::Current()->PrimaryTouch().Phase, TouchPhase::None);  // the primary lifted
    EXPECT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).TouchId, 8);

    // A tap within one frame begins in one frame and ends in the next.
    InputInjector::BeginTouch(9, Vector2(5, 5));
    InputInjector::EndTouch(9);
    StepFrames(1);
    // The new touch is appended behind touch 8, which is still down, so it is read from the back
    // of the list.
    EXPECT_EQ(Touch::ActiveTouches().back().Phase, TouchPhase::Began);
    StepFrames(1);
    EXPECT_EQ(Touch::ActiveTouches().back().Phase, TouchPhase::Ended);
}

TEST_F(InputTest, TouchListsNeedEnhancedSupport) {
    InputInjector::BeginTouch(1, Vector2(1, 1));
    StepFrames(1);
    EXPECT_TRUE(Touch::ActiveTouches().empty());
    EXPECT_TRUE(Touch::ActiveFingers().empty());
    // Both lists were asked for, yet the hint is logged once, so polling them on every frame would
    // not fill the log.
    EXPECT_EQ(Logs().Count("EnhancedTouchSupport"), 1u);
}

TEST_F(InputTest, NamedAxesSmoothKeysAndReadSticksAndMouse) {
    InputInjector::KeyDown(Key::D);
    StepFrames(1);
    EXPECT_FLOAT_EQ(Input::GetAxisRaw("Horizontal"), 1.0f);
    // The raw axis jumps to 1, while the smoothed one climbs by 3 per second. One frame of 1/60 s
    // gives 3/60 = 0.05.
    EXPECT_NEAR(Input::GetAxis("Horizontal"), 3.0f / 60.0f, 1e-4f);
    // At 0.05 per frame the axis needs 20 frames to reach 1, so these 30 also show that it stops
    // there.
    StepFrames(30);
    EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), 1.0f);
    // Snap: the other side starts again from 0.
    InputInjector::KeyUp(Key::D);
    InputInjector::KeyDown(Key::LeftArrow);
    StepFrames(1);
    // Without the snap the axis would fall from 1 to about 0.95. Starting again from 0 gives -0.05
    // after one frame.
    EXPECT_NEAR(Input::GetAxis("Horizontal"), -3.0f / 60.0f, 1e-4f);
    InputInjector::KeyUp(Key::LeftArrow);

    InputInjector::SetLeftStick(Vector2(0.1f, -0.6f));
    StepFrames(1);
    EXPECT_FLOAT_EQ(Input::GetAxisRaw("Vertical"), -0.6f);

    InputInjector::MoveMouse(Vector2(10, 20));
    // This frame settles the starting position, so that the next move is measured from (10, 20)
    // and not from wherever the mouse was before.
    StepFrames(1);
    InputInjector::MoveMouse(Vector2(30, 20));
    InputInjector::Scroll(Vector2(0, 2));
    StepFrames(1);
    // The mouse axes are scaled by 0.1: 20 pixels of movement read as 2, and a scroll of 2 reads
    // as 0.2.
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 2.0f);
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse ScrollWheel"), 0.2f);
    EXPECT_EQ(Input::MousePosition(), Vector3(30, 20, 0));
    StepFrames(1);
    // The mouse axis holds one frame's movement, so it falls back to 0 when the mouse rests,
    // without the gradual return of a key axis.
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 0.0f);
}

TEST_F(InputTest, GameAxesButtonsAndKeys) {
    InputAxis lateral;
    lateral.Name = "Lateral";
    lateral.NegativeButton = "a";
    lateral.PositiveButton = "d";
    // High enough to reach the end in one frame: 1000 / 60 is about 16.7, which is clamped to a
    // full -1.
    lateral.Sensitivity = 1000.0f;
    Input::DefineAxis(lateral);
    InputInjector::KeyDown(Key::A);
    InputInjector::KeyDown(Key::Space);
    StepFrames(1);
    EXPECT_FLOAT_EQ(Input::GetAxis("Lateral"), -1.0f);
    // Jump is not defined in this test, so it has to be among the axes that exist beforehand.
    EXPECT_TRUE(Input::GetButtonDown("Jump"));
    EXPECT_TRUE(Input::GetButton("Jump"));
    EXPECT_TRUE(Input::GetKeyDown(Key::Space));
    EXPECT_TRUE(Input::GetKey("space"));
    StepFrames(1);
    EXPECT_FALSE(Input::GetButtonDown("Jump"));
    InputInjector::KeyUp(Key::Space);
    StepFrames(1);
    EXPECT_TRUE(Input::GetButtonUp("Jump"));
    EXPECT_TRUE(Input::GetKeyUp(Key::Space));

    EXPECT_FLOAT_EQ(Input::GetAxis("Forward"), 0.0f);
    // The second read is there for the log check below: an unknown axis gives 0 both times but is
    // reported once.
    EXPECT_FLOAT_EQ(Input::GetAxis("Forward"), 0.0f);
    EXPECT_EQ(Logs().Count("Input axis Forward is not set up"), 1u);
}

// Stands in for an on-screen button that repeats its value from Update, which brings out the delay
// between sending a value and an action reading it.
class HeldButton : public OnScreenControl {
    QUILLON_COMPONENT(HeldButton)

public:
    bool Released = false;
    void Update() override {
        if (!Released) SendValueToControl(1.0f);
    }
    // Sends a single 0. The next Update sends 1 again, so the release lasts for one frame of
    // input.
    void PointerUp() {
        Released = false;
        SendValueToControl(0.0f);
    }
};

TEST_F(InputTest, OnScreenControlsFeedTheirControlPath) {
    auto asset = LoadAsset();
    InputAction* move = asset->FindAction("Move");
    auto* go = GameObject::Create("stick");
    auto* stick = go->AddComponent<OnScreenStick>();
    stick->SetControlPath("<Gamepad>/leftStick");
    stick->OnPointerDown(Vector2(100, 100));
    stick->OnDrag(Vector2(200, 100));  // beyond the range: clamped
    // The finger went 100 units to the right, but the handle stops at 50. That limit is also what
    // counts as a full push, hence the (1, 0) read below.
    EXPECT_EQ(go->GetTransform()->LocalPosition(), Vector3(50, 0, 0));
    StepFrames(1);
    EXPECT_EQ(move->ReadValue<Vector2>(), Vector2(1, 0));
    // The offset is measured from the point of the press at (100, 100), not from the last drag: 25
    // up out of a range of 50 gives 0.5.
    stick->OnDrag(Vector2(100, 125));
    StepFrames(1);
    EXPECT_EQ(move->ReadValue<Vector2>(), Vector2(0, 0.5f));
    // A stick disabled in the middle of a drag has to let go of its control, otherwise Move would
    // hold its last value with nobody touching it.
    stick->SetEnabled(false);
    StepFrames(1);
    EXPECT_EQ(move->ReadValue<Vector2>(), Vector2(0, 0));
    stick->SetEnabled(true);
    stick->OnPointerUp();
    StepFrames(1);
    EXPECT_EQ(move->ReadValue<Vector2>(), Vector2(0, 0));
    EXPECT_EQ(go->GetTransform()->LocalPosition(), Vector3(0, 0, 0));

    // A control sending 1 every frame reads pressed from the next frame on, and 0 for one
    // frame after a pointer-up.
    InputAction jump("Jump", InputActionType::Button, "<Gamepad>/buttonSouth");
    jump.Enable();
    auto* button = GameObject::Create("button")->AddComponent<HeldButton>();
    button->SetControlPath("<Gamepad>/buttonSouth");
    StepFrames(1);
    // The first Update sends 1 after this frame's input has been read, so the action sees the
    // press one frame later.
    EXPECT_FALSE(jump.IsPressed());
    StepFrames(1);
    EXPECT_TRUE(jump.IsPressed());
    button->PointerUp();
    StepFrames(1);
    EXPECT_FALSE(jump.IsPressed());
    StepFrames(1);
    EXPECT_TRUE(jump.IsPressed());
    // Destroying the sender must release the control as well. Two frames leave time for the object
    // to go and for the action to read the release.
    Destroy(button->GetGameObject());
    StepFrames(2);
    EXPECT_FALSE(jump.IsPressed());
}

TEST_F(InputTest, UnknownPathsAreLoggedAndReadNothing) {
    InputAction odd("Odd", InputActionType::Button, "<Keyboard>/nosuchkey");
    // The first two bindings name a key and a device that do not exist, and the third has an
    // unknown processor. The E press still gets through, so one bad binding does not disable its
    // neighbours and an unknown processor leaves the value usable.
    odd.AddBinding("<Toaster>/lever").AddBinding("<Keyboard>/e", "", "Wobble(x=1)");
    odd.Enable();
    InputInjector::KeyDown(Key::E);
    StepFrames(1);
    EXPECT_TRUE(odd.IsPressed());
    EXPECT_TRUE(Logs().Contains(LogLevel::Warning, "nosuchkey"));
    EXPECT_TRUE(Logs().Contains(LogLevel::Warning, "Wobble"));
}

// A plain TEST without the engine fixture, since the paths are parsed from text alone and no
// device has to be present.
TEST(ControlPathTest, PathsResolveToControls) {
    struct Case {
        const char* path;
        bool valid;
        DeviceKind device;
        ControlRef::Kind kind;
    };
    // The rows cover several rules. The device name ignores case, a trailing x turns a vector into
    // an axis, and a trigger is an axis rather than a button. A path is refused when it lacks the
    // angle brackets, names no control or asks for a component that the stick does not have.
    const Case cases[] = {
        {"<Keyboard>/w", true, DeviceKind::Keyboard, ControlRef::Kind::Button},
        {"<Keyboard>/upArrow", true, DeviceKind::Keyboard, ControlRef::Kind::Button},
        {"<keyboard>/1", true, DeviceKind::Keyboard, ControlRef::Kind::Button},
        {"<Gamepad>/leftStick", true, DeviceKind::Gamepad, ControlRef::Kind::Vector2},
        {"<Gamepad>/leftStick/x", true, DeviceKind::Gamepad, ControlRef::Kind::Axis},
        {"<Gamepad>/dpad/up", true, DeviceKind::Gamepad, ControlRef::Kind::Button},
        {"<Gamepad>/rightTrigger", true, DeviceKind::Gamepad, ControlRef::Kind::Axis},
        {"<Mouse>/position", true, DeviceKind::Mouse, ControlRef::Kind::Vector2},
        {"<Mouse>/leftButton", true, DeviceKind::Mouse, ControlRef::Kind::Button},
        {"<Touchscreen>/primaryTouch/delta", true, DeviceKind::Touchscreen, ControlRef::Kind::Vector2},
        {"<Touchscreen>/touch1/position/x", true, DeviceKind::Touchscreen, ControlRef::Kind::Axis},
        {"<Pointer>/position", true, DeviceKind::Pointer, ControlRef::Kind::Vector2},
        {"<Keyboard>/", false, DeviceKind::None, ControlRef::Kind::Button},
        {"Keyboard/w", false, DeviceKind::None, ControlRef::Kind::Button},
        {"<Gamepad>/leftStick/z", false, DeviceKind::None, ControlRef::Kind::Button},
        {"", false, DeviceKind::None, ControlRef::Kind::Button},
    };
    for (const auto& c : cases) {
        const ControlRef r = ControlRef::Parse(c.path);
        EXPECT_EQ(r.Valid(), c.valid) << c.path;
        // For refused paths the device and kind columns are mere fillers, so they are not
        // compared.
        if (!c.valid) continue;
        EXPECT_EQ(r.Device, c.device) << c.path;
        EXPECT_EQ(r.ValueKind, c.kind) << c.path;
    }
}

}  // namespace

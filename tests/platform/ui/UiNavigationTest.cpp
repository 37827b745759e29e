/*
 * Checks how gamepad, keyboard and pointer move, press and cancel the UI selection. The fixture
 * lays nine buttons on one canvas; the tests send input through InputInjector or PointerInput,
 * step frames so the event system can act on it, and then read the name of the selected object.
 * The tests also tell apart a selection made by navigation, which arrow keys and submit act on,
 * and one made by a pointer click, which those keys leave to the game.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/input/InputSystem.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/UiTestSupport.h"
#include "platform/ui/controls/Toggle.h"
#include "platform/ui/events/EventHandlers.h"
#include "platform/ui/events/PointerInput.h"

using namespace quillon::platform;
using quillon::testing::UiFixture;

namespace {

// Takes cancel events for its object and counts them.
class CancelCounter final : public Behaviour, public ICancelHandler {
    QUILLON_COMPONENT(CancelCounter)

public:
    void OnCancel(BaseEventData& eventData) override {
        (void)eventData;
        ++Cancels;
    }
    int Cancels = 0;
};

// A 3 x 3 grid of buttons "r0c0" (top left) to "r2c2", 300 px apart, and the devices fed
// through the injection interface only.
class UiNavigationTest : public UiFixture {
protected:
    UiNavigationTest() {
        system_ = MakeEventSystem();
        canvas_ = MakeCanvas("Hud");
        for (int row = 0; row < 3; ++row) {
            for (int col = 0; col < 3; ++col) {
                const std::string name = "r" + std::to_string(row) + "c" + std::to_string(col);
                // y grows upwards, so r0c0 is at (-300, 200), r1c1 at (0, 0) and r2c2 at (300,
                // -200). At 200 x 80 px each, the buttons leave gaps of 100 px across and 120 px
                // down, and none covers another.
                buttons_[name] = MakeButton(canvas_, name, {(col - 1) * 300.0f, (1 - row) * 200.0f});
            }
        }
        InputInjector::ConnectGamepad();
        StepFrames(1);
    }
    // Injected input is set through static calls and is not tied to this object. Letting go here
    // keeps a held stick, such as the one the repeat test ends with, from reaching the next test.
    ~UiNavigationTest() override { InputInjector::ReleaseAll(); }

    // Press and release get a frame each, so two calls in a row with the same button count as two
    // presses and not as one long hold.
    void Pad(GamepadButton button) {
        InputInjector::GamepadButtonDown(button);
        StepFrames(1);
        InputInjector::GamepadButtonUp(button);
        StepFrames(1);
    }
    // The modifier goes down before the frame that sees the key, so Shift+Tab cannot be read as a
    // plain Tab.
    void Key1(Key key, Key modifier = Key::None) {
        if (modifier != Key::None) InputInjector::KeyDown(modifier);
        InputInjector::KeyDown(key);
        StepFrames(1);
        InputInjector::KeyUp(key);
        if (modifier != Key::None) InputInjector::KeyUp(modifier);
        StepFrames(1);
    }
    std::string Selected() const {
        GameObject* go = system_->CurrentSelectedGameObject();
        return go ? go->Name() : "nothing";
    }
    // at() throws for a name outside the grid, so a mistyped name fails the test, where operator[]
    // would add a null button.
    Button* B(const std::string& name) { return buttons_.at(name); }

    EventSystem* system_ = nullptr;
    GameObject* canvas_ = nullptr;
    std::map<std::string, Button*> buttons_;
};

TEST_F(UiNavigationTest, TheDpadMovesToTheNearestReachableControlInItsDirection) {
    struct Case {
        const char* Name;
        std::function<void()> Arrange;
        const char* From;
        GamepadButton Press;
        const char* To;
    };
    // A control in line goes before a nearer one off the line: with r1c1 out of play, right from
    // r1c0 gives r1c2 at 600 px, not r0c1 at about 361 px on the diagonal. In the last case r0c2
    // and r2c2 are equally far from r1c1, and the upper one is expected. The sticker spans 250 x
    // 120 px round the centre, so it hides all of r1c1 and touches no other button.
    const std::vector<Case> cases = {
        {"right", nullptr, "r1c1", GamepadButton::DpadRight, "r1c2"},
        {"left", nullptr, "r1c1", GamepadButton::DpadLeft, "r1c0"},
        {"up", nullptr, "r1c1", GamepadButton::DpadUp, "r0c1"},
        {"down", nullptr, "r1c1", GamepadButton::DpadDown, "r2c1"},
        {"the straight neighbour before the diagonal one", nullptr, "r0c0", GamepadButton::DpadRight, "r0c1"},
        {"right edge: stays", nullptr, "r1c2", GamepadButton::DpadRight, "r1c2"},
        {"top edge: stays", nullptr, "r0c0", GamepadButton::DpadUp, "r0c0"},
        {"bottom edge: stays", nullptr, "r2c1", GamepadButton::DpadDown, "r2c1"},
        {"not interactable: skipped", [this] { B("r1c1")->SetInteractable(false); }, "r1c0",
         GamepadButton::DpadRight, "r1c2"},
        {"inactive: skipped", [this] { B("r1c1")->GetGameObject()->SetActive(false); }, "r0c1",
         GamepadButton::DpadDown, "r2c1"},
        {"disabled by its canvas group: skipped",
         [this] { B("r0c1")->GetGameObject()->AddComponent<CanvasGroup>()->Interactable = false; },
         "r0c0", GamepadButton::DpadRight, "r0c2"},
        {"navigation None: skipped",
         [this] { B("r2c1")->Navigation = Selectable::NavigationMode::None; }, "r2c0",
         GamepadButton::DpadRight, "r2c2"},
        {"covered by another element: skipped",
         [this] { MakeImage(canvas_, "Sticker", {0, 0}, {250, 120}); }, "r1c0",
         GamepadButton::DpadRight, "r1c2"},
        {"nothing in line: the nearest ahead", [this] { B("r1c2")->SetInteractable(false); },
         "r1c1", GamepadButton::DpadRight, "r0c2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        if (c.Arrange) c.Arrange();
        // The cases share one fixture, so the start is selected anew and does not depend on where
        // the case before ended.
        B(c.From)->Select();
        Pad(c.Press);
        EXPECT_EQ(Selected(), c.To);
        // Undo the arrangement for the next case.
        for (auto& [name, button] : buttons_) {
            // Every button is reset, whichever one the case changed. A new case needs no undo code
            // of its own as long as it alters only these settings, adds a CanvasGroup to a button
            // or makes an image named Sticker.
            button->SetInteractable(true);
            button->GetGameObject()->SetActive(true);
            button->Navigation = Selectable::NavigationMode::Automatic;
            if (auto* group = button->GetComponent<CanvasGroup>()) DestroyImmediate(group);
        }
        if (GameObject* sticker = GameObject::Find("Hud/Sticker")) DestroyImmediate(sticker);
    }
}

TEST_F(UiNavigationTest, ADialogOverTheHudKeepsNavigationInsideIt) {
    int behind = 0;
    B("r1c1")->OnClick.AddListener([&] { ++behind; });
    auto* cancel = canvas_->AddComponent<CancelCounter>();
    B("r1c1")->Select();
    // Order 10 puts the dialog above the Hud at 0, and the backdrop fills the 1280 x 720 screen,
    // so the whole grid is covered, as r1c1 was by the sticker.
    GameObject* dialog = MakeCanvas("Dialog", 10);
    MakeImage(dialog, "Backdrop", {0, 0}, {1280, 720});
    MakeButton(dialog, "Stay", {-150, 0});
    MakeButton(dialog, "Leave", {150, 0});

    // The selection behind the backdrop cannot be pressed or cancelled: submit starts over in
    // the dialog, and so does a move.
    Pad(GamepadButton::East);
    Key1(Key::Escape);
    // The counter sits on the Hud canvas, the parent of r1c1, so it would have counted both
    // presses if the covered selection still took part.
    EXPECT_EQ(cancel->Cancels, 0);
    Pad(GamepadButton::South);
    EXPECT_EQ(behind, 0);
    EXPECT_EQ(Selected(), "Stay");
    // Puts the selection back behind the backdrop to try a move in place of submit. The first move
    // only enters the dialog at its first control, hence Stay although the press was to the right;
    // the second goes on to Leave.
    B("r1c1")->Select();
    Pad(GamepadButton::DpadRight);
    EXPECT_EQ(Selected(), "Stay");
    Pad(GamepadButton::DpadRight);
    EXPECT_EQ(Selected(), "Leave");
    // r1c2 is further right than Leave (x = 300 against 150), and the outer rows lie above and
    // below, so a search that ignored the backdrop would find a target each time.
    for (GamepadButton away : {GamepadButton::DpadUp, GamepadButton::DpadDown, GamepadButton::DpadRight}) {
        Pad(away);
        EXPECT_EQ(Selected(), "Leave") << "nothing behind the backdrop is reachable";
    }
    Key1(Key::Tab);
    EXPECT_EQ(Selected(), "Stay") << "Tab cycles within what is reachable";

    // Without a backdrop the controls of the top-most canvas come first.
    Destroy(dialog);
    GameObject* popup = MakeCanvas("Popup", 10);
    // Ok sits below the grid and covers none of it, so the Hud buttons stay reachable. It is still
    // chosen before r0c0, because canvas order counts before the place on screen.
    MakeButton(popup, "Ok", {0, -300});
    StepFrames(1);
    system_->ClearSelection();
    Pad(GamepadButton::DpadDown);
    EXPECT_EQ(Selected(), "Ok");
}

TEST_F(UiNavigationTest, SubmitClicksOnceAndFlipsTogglesAndCancelGoesToTheSelection) {
    int clicks = 0;
    B("r0c0")->OnClick.AddListener([&] { ++clicks; });
    // Nothing selected: South selects the first control (top left) and clicks nothing.
    Pad(GamepadButton::South);
    EXPECT_EQ(Selected(), "r0c0");
    EXPECT_EQ(clicks, 0);
    // This press acts on the selection the first one made; had the first also clicked, the count
    // would be 2.
    Pad(GamepadButton::South);
    EXPECT_EQ(clicks, 1) << "one click per press";
    Key1(Key::Enter);
    Key1(Key::Space);
    EXPECT_EQ(clicks, 3);

    // A toggle flips once per submit.
    GameObject* toggleGo = MakeImage(canvas_, "Sound", {0, 320}, {100, 60})->GetGameObject();
    auto* toggle = toggleGo->AddComponent<Toggle>();
    std::vector<bool> values;
    toggle->OnValueChanged.AddListener([&](bool on) { values.push_back(on); });
    toggle->Select();
    Pad(GamepadButton::South);
    // A single false shows that the toggle began on and flipped once. Acting on both press and
    // release would give false, then true.
    EXPECT_EQ(values, (std::vector<bool>{false}));

    // Cancel: East or Escape reaches a handler on the selection or above it.
    auto* cancel = canvas_->AddComponent<CancelCounter>();
    // The counter is on the canvas, so each cancel has to climb from r2c2 to its parent to be
    // counted.
    B("r2c2")->Select();
    Pad(GamepadButton::East);
    Key1(Key::Escape);
    EXPECT_EQ(cancel->Cancels, 2);
    EXPECT_EQ(Selected(), "r2c2") << "cancel leaves the selection to its handler";
}

TEST_F(UiNavigationTest, KeyboardTabCyclesAndArrowsMoveOnlyASelectionNavigationMade) {
    int clicks = 0;
    B("r1c1")->OnClick.AddListener([&] { ++clicks; });
    // Arrows and Enter do nothing without a selection: they belong to the game then.
    Key1(Key::RightArrow);
    Key1(Key::Enter);
    EXPECT_EQ(Selected(), "nothing");

    // Unlike the arrows, Tab may start a selection from nothing, and it takes the first control.
    Key1(Key::Tab);
    EXPECT_EQ(Selected(), "r0c0");
    Key1(Key::Tab);
    EXPECT_EQ(Selected(), "r0c1");
    // From r0c1 the first step back reaches r0c0 and the second wraps to the last button, so the
    // wrap needs both.
    Key1(Key::Tab, Key::LeftShift);
    Key1(Key::Tab, Key::LeftShift);
    EXPECT_EQ(Selected(), "r2c2") << "Shift+Tab goes back and wraps";
    Key1(Key::Tab);
    EXPECT_EQ(Selected(), "r0c0") << "Tab wraps";
    Key1(Key::DownArrow);
    Key1(Key::RightArrow);
    EXPECT_EQ(Selected(), "r1c1");
    Key1(Key::Enter);
    EXPECT_EQ(clicks, 1);

    // A press by the pointer selects too, but the keys stay the game's: no move, no click.
    PointerInput::Current().PointerDown(0, Centre());
    // The screen centre is the middle of r1c1, so the click lands on the button already selected.
    // The name stays the same, and it is NavigationSelection that shows the pointer has taken the
    // selection over.
    PointerInput::Current().PointerUp(0, Centre());
    StepFrames(1);
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(Selected(), "r1c1");
    EXPECT_FALSE(system_->NavigationSelection());
    EXPECT_NE(B("r1c1")->CurrentSelectionState(), Selectable::SelectionState::Selected)
        << "no selection tint after a click";
    Key1(Key::Space);
    Key1(Key::LeftArrow);
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(Selected(), "r1c1");
    // Tab takes it over for the keyboard.
    Key1(Key::Tab);
    // Tab goes on from the clicked button in reading order and does not start again at r0c0.
    EXPECT_EQ(Selected(), "r1c2");
    EXPECT_EQ(B("r1c2")->CurrentSelectionState(), Selectable::SelectionState::Selected);
}

TEST_F(UiNavigationTest, TheSelectedControlShowsItsSelectedTint) {
    Button* button = B("r1c1");
    button->Colors.SelectedColor = Color(1.0f, 0.5f, 0.0f, 1.0f);
    Graphic* graphic = button->TargetGraphic.Get();
    ASSERT_NE(graphic, nullptr);
    EXPECT_EQ(graphic->TintColor(), button->Colors.NormalColor);
    B("r1c0")->Select();
    Pad(GamepadButton::DpadRight);
    ASSERT_EQ(Selected(), "r1c1");
    EXPECT_EQ(button->CurrentSelectionState(), Selectable::SelectionState::Selected);
    EXPECT_EQ(graphic->TintColor(), button->Colors.SelectedColor);
    // The tint multiplies the graphic's own colour and does not replace it.
    EXPECT_EQ(graphic->DrawColor(), graphic->GetColor() * button->Colors.SelectedColor);
    Pad(GamepadButton::DpadRight);
    EXPECT_EQ(graphic->TintColor(), button->Colors.NormalColor) << "the tint goes with the selection";
}

TEST_F(UiNavigationTest, ADestroyedOrHiddenSelectionClearsAndTheNextPressStartsAtTheFirst) {
    const std::vector<std::pair<const char*, std::function<void(Button*)>>> endings = {
        {"destroyed", [](Button* b) { Destroy(b->GetGameObject()); }},
        {"hidden", [](Button* b) { b->GetGameObject()->SetActive(false); }},
        {"disabled", [](Button* b) { b->SetEnabled(false); }},
        {"made not interactable", [](Button* b) { b->SetInteractable(false); }},
    };
    // Paired with the endings by index, so the two lists must grow together. Each ending gets a
    // fresh button because the one before stays unusable, and r0c0 is left out because it has to
    // remain the first control.
    const char* victims[] = {"r2c0", "r2c1", "r2c2", "r1c2"};
    for (std::size_t i = 0; i < endings.size(); ++i) {
        SCOPED_TRACE(endings[i].first);
        B(victims[i])->Select();
        endings[i].second(B(victims[i]));
        StepFrames(1);
        EXPECT_EQ(Selected(), "nothing");
        Pad(GamepadButton::DpadDown);
        EXPECT_EQ(Selected(), "r0c0") << "a press with nothing selected selects the first control";
        system_->ClearSelection();
    }
}

TEST_F(UiNavigationTest, AHeldStickRepeatsAfterTheDelayAndOnlyMovesANavigatedSelection) {
    // A stick with nothing selected is the game's (it moves the hero).
    InputInjector::SetLeftStick({1.0f, 0.0f});
    StepFrames(10);
    EXPECT_EQ(Selected(), "nothing");
    InputInjector::SetLeftStick({0.0f, 0.0f});
    StepFrames(1);

    Pad(GamepadButton::DpadLeft);  // selects r0c0
    ASSERT_EQ(Selected(), "r0c0");
    InputInjector::SetLeftStick({0.3f, 0.0f});
    StepFrames(10);
    EXPECT_EQ(Selected(), "r0c0") << "under the threshold";
    // Both axes are off centre, but x is the larger, so the move goes right to r0c1 and not down
    // to r1c0.
    InputInjector::SetLeftStick({0.9f, -0.2f});
    StepFrames(1);
    EXPECT_EQ(Selected(), "r0c1") << "the first move at once";
    StepFrames(20);
    EXPECT_EQ(Selected(), "r0c1") << "held: nothing more before the repeat delay";
    // This makes 36 frames since the push, against 21 at the check before, so the repeat delay has
    // to end between the two. r0c2 is the right edge, where further repeats would change nothing.
    StepFrames(15);
    EXPECT_EQ(Selected(), "r0c2") << "then it repeats";
    InputInjector::SetLeftStick({0.0f, 0.0f});
    StepFrames(1);
    // The stick was centred for a frame first, so this counts as a new push and does not wait for
    // the repeat delay.
    InputInjector::SetLeftStick({0.0f, -1.0f});
    StepFrames(1);
    EXPECT_EQ(Selected(), "r1c2") << "a new direction moves at once";
}

}  // namespace

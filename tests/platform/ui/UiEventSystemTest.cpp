/*
 * Drives buttons, sliders, toggles, scroll views and event triggers through an EventSystem and
 * checks which object receives what, and in which order. Input goes in two ways: events queued in
 * PointerInput are handled when a frame is stepped, while ClickAt and SendPointerClick act at
 * once. Positions are offsets from the centre of a 1280 x 720 screen, so hits can be worked out
 * from the rectangles given. Objects passed to Destroy live until the frame ends, so tests step a
 * frame before they expect them to be gone.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/UiTestSupport.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/events/EventTrigger.h"
#include "platform/ui/events/ExecuteEvents.h"
#include "platform/ui/graphics/Mask.h"
#include "platform/ui/events/PointerInput.h"
#include "platform/ui/controls/ScrollRect.h"
#include "platform/ui/controls/Slider.h"
#include "platform/ui/graphics/TextLabel.h"
#include "platform/ui/controls/Toggle.h"
#include "support/CallRecorder.h"

using namespace quillon::platform;
using quillon::testing::UiFixture;

namespace {

class UiEventSystemTest : public UiFixture {
protected:
    // The event system exists before a test body starts. A test that destroys it must not use
    // system_ afterwards.
    UiEventSystemTest() { system_ = MakeEventSystem(); }

    // A tap through the shared pointer input, taken in the next frame's input phase.
    void Tap(Vector2 at, int finger = 0) {
        PointerInput::Current().PointerDown(finger, at);
        PointerInput::Current().PointerUp(finger, at);
        // Press and release are both queued before this step, so they are handled in order within
        // a single frame. A Tap therefore also advances the game by one frame.
        StepFrames(1);
    }

    // Names of what lies under a point, topmost first. The list includes objects covered by
    // others, although a press goes to the front one.
    std::vector<std::string> TopNames(Vector2 at) {
        std::vector<std::string> names;
        for (const RaycastResult& r : system_->RaycastAll(at)) names.push_back(r.GetGameObject()->Name());
        return names;
    }

    EventSystem* system_ = nullptr;
};

TEST_F(UiEventSystemTest, ClickRunsListenersInOrderAndADestroyedDialogLetsTheRestRun) {
    GameObject* canvas = MakeCanvas("Canvas");
    GameObject* dialog = CreateUiObject("Dialog", canvas);
    Button* ok = MakeButton(dialog, "OK", {0, 0});
    std::vector<std::string> calls;
    // Stands in for a listener that comes from content: it runs ahead of those added in code and
    // survives RemoveAllListeners.
    ok->OnClick.AddAuthoredListener([&] { calls.push_back("authored"); }, "Dialog.Close");
    ok->OnClick.AddListener([&] {
        calls.push_back("destroy dialog");
        Destroy(dialog);
    });
    Ref<GameObject> dialogRef = dialog;
    ok->OnClick.AddListener([&] {
        // Still true while the click is handled, because Destroy waits for the end of the frame.
        // It turns false before Tap returns.
        calls.push_back(dialogRef ? "dialog still there" : "dialog gone");
    });

    Tap(Centre());
    EXPECT_EQ(calls, (std::vector<std::string>{"authored", "destroy dialog", "dialog still there"}));
    EXPECT_FALSE(dialogRef) << "destroyed at the end of the frame";

    // Removing all listeners keeps the authored ones.
    GameObject* other = CreateUiObject("Other", canvas);
    Button* button = MakeButton(other, "B", {0, 0});
    calls.clear();
    button->OnClick.AddAuthoredListener([&] { calls.push_back("authored"); });
    button->OnClick.AddListener([&] { calls.push_back("code"); });
    button->OnClick.RemoveAllListeners();
    // Added after the removal, so it must survive: "code" is gone, and the authored listener still
    // runs before "new".
    button->OnClick.AddListener([&] { calls.push_back("new"); });
    Tap(Centre());
    EXPECT_EQ(calls, (std::vector<std::string>{"authored", "new"}));

    // Not interactable (itself or by a canvas group): no click.
    calls.clear();
    button->SetInteractable(false);
    Tap(Centre());
    // Switched back on so that the next tap is stopped by the canvas group alone. Otherwise the
    // button's own flag would hide a fault in the group check.
    button->SetInteractable(true);
    other->AddComponent<CanvasGroup>()->Interactable = false;
    Tap(Centre());
    EXPECT_TRUE(calls.empty());
}

TEST_F(UiEventSystemTest, OverlaysAndCanvasGroupsDecideWhatThePointerHits) {
    GameObject* hud = MakeCanvas("Hud", 0);
    Button* attack = MakeButton(hud, "Attack", {0, 0});
    // Placed 200 below the centre, clear of Attack, so that it can later show whether the rest of
    // the HUD is covered.
    Button* build = MakeButton(hud, "Build", {0, -200});
    int attacks = 0, builds = 0;
    attack->OnClick.AddListener([&] { ++attacks; });
    build->OnClick.AddListener([&] { ++builds; });

    // A hint overlay canvas above the HUD covers the whole screen.
    GameObject* hint = MakeCanvas("Hint", 100);
    Image* shade = MakeImage(hint, "Shade", {0, 0}, {1280, 720});
    // The ray reports Attack beneath the shade too, but the press goes to the first entry only,
    // hence no attack from the tap below.
    EXPECT_EQ(TopNames(Centre()), (std::vector<std::string>{"Shade", "Attack"}));
    Tap(Centre());
    EXPECT_EQ(attacks, 0) << "the overlay takes the press";

    // The emphasised control: its own canvas that overrides sorting above the hint, with a hit-test
    // component, is drawn and pressed above the overlay.
    GameObject* attackGo = attack->GetGameObject();
    auto* emphasis = attackGo->AddComponent<Canvas>();
    // A canvas nested in another needs this flag for its own order to count. With it the effective
    // order is 2500, above the hint's 100.
    emphasis->OverrideSorting = true;
    emphasis->SortingOrder = 2500;
    emphasis->AdditionalShaderChannels = SHADER_CHANNELS_TEX_COORD1 | SHADER_CHANNELS_NORMAL | SHADER_CHANNELS_TANGENT;
    EXPECT_EQ(emphasis->EffectiveSortingOrder(), 2500);
    Tap(Centre());
    EXPECT_EQ(attacks, 0) << "without a hit-test component its own canvas catches nothing";
    // With its own hit tester Attack moves ahead of Shade. Build still belongs to the HUD canvas
    // at order 0 and stays covered.
    auto* raycaster = attackGo->AddComponent<GraphicRaycaster>();
    EXPECT_EQ(TopNames(Centre()), (std::vector<std::string>{"Attack", "Shade"}));
    Tap(Centre());
    EXPECT_EQ(attacks, 1);
    Tap(Centre(Vector2(0, -200)));
    EXPECT_EQ(builds, 0) << "the rest of the HUD stays under the overlay";

    // The emphasis removed again: the overlay covers the button once more.
    Destroy(raycaster);
    Destroy(emphasis);
    // Needed before the tap: input is taken early in a frame and destruction happens at its end,
    // so without this step the tap would still meet the raised canvas.
    StepFrames(1);
    Tap(Centre());
    EXPECT_EQ(attacks, 1);

    // A canvas group that stops blocking lets the pointer through the overlay.
    hint->AddComponent<CanvasGroup>()->BlocksRaycasts = false;
    Tap(Centre(Vector2(0, -200)));
    EXPECT_EQ(builds, 1);
    // ...and a group under the hint that ignores its parents blocks again.
    shade->GetGameObject()->AddComponent<CanvasGroup>()->IgnoreParentGroups = true;
    Tap(Centre(Vector2(0, -200)));
    EXPECT_EQ(builds, 1);
}

TEST_F(UiEventSystemTest, RaycastAllListsHitsTopmostFirstAndSkipsWhatCannotBeHit) {
    GameObject* low = MakeCanvas("Low", -5);
    GameObject* high = MakeCanvas("High", 5);
    MakeImage(low, "Back", {0, 0}, {400, 400});
    Image* front = MakeImage(low, "Front", {0, 0}, {100, 100});
    MakeImage(front->GetGameObject(), "FrontChild", {0, 0}, {50, 50});
    MakeImage(high, "Top", {0, 0}, {20, 20});
    // This image and the next three must stay out of the results, for a different reason each: not
    // a raycast target, component disabled, object inactive, and too far to the side.
    MakeImage(low, "NoTarget", {0, 0}, {400, 400})->RaycastTarget = false;
    MakeImage(low, "Disabled", {0, 0}, {400, 400})->SetEnabled(false);
    MakeImage(low, "Inactive", {0, 0}, {400, 400})->GetGameObject()->SetActive(false);
    MakeImage(high, "Elsewhere", {300, 0}, {20, 20});
    // The false leaves out the hit-test component. At order 50 this canvas would otherwise come
    // first in the lists below.
    GameObject* noRaycaster = MakeCanvas("Plain", 50, false);
    MakeImage(noRaycaster, "Unhittable", {0, 0}, {400, 400});

    // Canvas order comes first, so Top leads. Within Low a child lies above its parent, and a
    // later sibling above an earlier one.
    EXPECT_EQ(TopNames(Centre()), (std::vector<std::string>{"Top", "FrontChild", "Front", "Back"}));
    // At 40 to the right, Top (reaching 10) and FrontChild (reaching 25) are missed, while Front
    // (50) and Back (200) are still hit.
    EXPECT_EQ(TopNames(Centre(Vector2(40, 0))), (std::vector<std::string>{"Front", "Back"}));

    // Sibling order decides within a canvas; a mask clips what lies outside it.
    front->GetTransform()->SetAsFirstSibling();
    EXPECT_EQ(TopNames(Centre()), (std::vector<std::string>{"Top", "Back", "FrontChild", "Front"}));
    front->GetGameObject()->AddComponent<RectMask2D>();
    front->GetGameObject()->GetComponent<RectTransform>()->SetSizeDelta({30, 30});
    // FrontChild reaches 25 and would be hit at 20, but the mask on its parent ends at 15.
    EXPECT_EQ(TopNames(Centre(Vector2(20, 0))), (std::vector<std::string>{"Back"})) << "child clipped by its mask";
}

TEST_F(UiEventSystemTest, SelectionSendsSelectAndDeselectAndAPressElsewhereClearsIt) {
    GameObject* canvas = MakeCanvas("Canvas");
    Button* a = MakeButton(canvas, "A", {-300, 0});
    Button* b = MakeButton(canvas, "B", {300, 0});
    MakeImage(canvas, "Background", {0, -300}, {1280, 100});
    std::vector<std::string> events;
    BaseEventData* lastData = nullptr;
    for (Button* button : {a, b}) {
        // The button pointer is captured by value because the loop variable ends with each pass,
        // while events and lastData outlive the loop.
        button->OnSelected.AddListener([&events, &lastData, button](BaseEventData& d) {
            events.push_back("select " + button->Name());
            // Kept only to show that a listener was given event data. Later code compares it with
            // null and does not read through it.
            lastData = &d;
        });
        button->OnDeselected.AddListener([&events, button](BaseEventData&) { events.push_back("deselect " + button->Name()); });
    }
    EXPECT_EQ(system_->CurrentSelectedGameObject(), nullptr);

    system_->SetSelectedGameObject(a->GetGameObject());
    EXPECT_EQ(system_->CurrentSelectedGameObject(), a->GetGameObject());
    EXPECT_TRUE(a->HasSelection());
    system_->SetSelectedGameObject(a->GetGameObject());  // the same again: nothing
    // The old selection is told first, so this tap records "deselect A" and then "select B".
    Tap(Centre(Vector2(300, 0)));                        // pressing B selects it
    EXPECT_EQ(system_->CurrentSelectedGameObject(), b->GetGameObject());
    ASSERT_NE(lastData, nullptr);
    Tap(Centre(Vector2(0, -300)));  // the background cannot be selected
    EXPECT_EQ(system_->CurrentSelectedGameObject(), nullptr);
    system_->SetSelectedGameObject(a->GetGameObject());
    system_->ClearSelection();
    EXPECT_EQ(events, (std::vector<std::string>{"select A", "deselect A", "select B", "deselect B", "select A",
                                                "deselect A"}));

    // Navigation None: a press does not select. A destroyed selection reads as none.
    b->Navigation = Selectable::NavigationMode::None;
    Tap(Centre(Vector2(300, 0)));
    EXPECT_EQ(system_->CurrentSelectedGameObject(), nullptr);
    // Selected by code, since a press no longer selects it. Destroying it then has to leave no
    // stale pointer in the event system.
    system_->SetSelectedGameObject(b->GetGameObject());
    Destroy(b->GetGameObject());
    StepFrames(1);
    EXPECT_EQ(system_->CurrentSelectedGameObject(), nullptr);

    // Selecting from inside a selection change is refused with an error.
    a->OnSelected.AddListener([&](BaseEventData&) { system_->SetSelectedGameObject(nullptr); });
    system_->SetSelectedGameObject(a->GetGameObject());
    EXPECT_EQ(system_->CurrentSelectedGameObject(), a->GetGameObject());
    EXPECT_TRUE(Logs().Contains("while already selecting an object."));
}

TEST_F(UiEventSystemTest, NoEventSystemMeansNoneCurrentAndInputIsDropped) {
    Destroy(system_->GetGameObject());
    // Destruction takes effect at the end of this frame. From here on system_ dangles, and the
    // rest of the test goes through Tap, which does not use it.
    StepFrames(1);
    EXPECT_EQ(EventSystem::Current(), nullptr);
    GameObject* canvas = MakeCanvas("Canvas");
    int clicks = 0;
    MakeButton(canvas, "B", {0, 0})->OnClick.AddListener([&] { ++clicks; });
    Tap(Centre());
    EXPECT_EQ(clicks, 0);
    MakeEventSystem();
    Tap(Centre());
    // A count of 1 also shows that the first tap was dropped and not kept for the new event
    // system, which would have made it 2.
    EXPECT_EQ(clicks, 1) << "only input after the event system exists is taken";
}

// Records every event an object gets.
class Recorder : public Behaviour,
                 public IPointerEnterHandler,
                 public IPointerExitHandler,
                 public IPointerDownHandler,
                 public IPointerUpHandler,
                 public IPointerClickHandler,
                 public IBeginDragHandler,
                 public IDragHandler,
                 public IEndDragHandler {
    QUILLON_COMPONENT(Recorder)

public:
    // Must be set before the first event arrives, since Note uses it unchecked. The log belongs to
    // the test and has to outlive the events.
    quillon::testing::CallRecorder* Log = nullptr;
    void OnPointerEnter(PointerEventData&) override { Note("enter"); }
    void OnPointerExit(PointerEventData&) override { Note("exit"); }
    void OnPointerDown(PointerEventData&) override { Note("down"); }
    void OnPointerUp(PointerEventData&) override { Note("up"); }
    void OnPointerClick(PointerEventData&) override { Note("click"); }
    void OnBeginDrag(PointerEventData&) override { Note("begin drag"); }
    void OnDrag(PointerEventData&) override { Note("drag"); }
    void OnEndDrag(PointerEventData&) override { Note("end drag"); }

private:
    // The object's name leads the entry, for example "Panel enter", so one log could tell several
    // recorders apart.
    void Note(const char* what) { Log->Note(Name() + " " + what); }
};

TEST_F(UiEventSystemTest, PointerEventsBubbleToTheNearestHandlerAndADragEndsThePress) {
    GameObject* canvas = MakeCanvas("Canvas");
    Image* panel = MakeImage(canvas, "Panel", {0, 0}, {600, 400});
    quillon::testing::CallRecorder log;
    panel->GetGameObject()->AddComponent<Recorder>()->Log = &log;
    // Lies on top at the centre and takes the hit. The events then climb to Panel, the nearest
    // parent that handles them.
    MakeImage(panel->GetGameObject(), "Icon", {0, 0}, {50, 50});  // no handlers of its own

    PointerInput& input = PointerInput::Current();
    input.PointerMove(PointerInput::MOUSE, Centre());
    input.PointerDown(PointerInput::MOUSE, Centre());
    input.PointerUp(PointerInput::MOUSE, Centre());
    StepFrames(1);
    EXPECT_EQ(log.Take(), (std::vector<std::string>{"Panel enter", "Panel down", "Panel up", "Panel click"}));

    input.PointerDown(PointerInput::MOUSE, Centre());
    // Leaves no entry in the log: a drag begins only with the longer move to 40.
    input.PointerMove(PointerInput::MOUSE, Centre(Vector2(5, 0)));   // inside the drag threshold
    input.PointerMove(PointerInput::MOUSE, Centre(Vector2(40, 0)));
    input.PointerUp(PointerInput::MOUSE, Centre(Vector2(40, 0)));
    // 1000 to the right of the centre is x = 1640, outside the panel, which yields the final
    // "Panel exit". No new "enter" was recorded, since the mouse had never left.
    input.PointerMove(PointerInput::MOUSE, Centre(Vector2(1000, 0)));
    StepFrames(1);
    // Pressed and dragged by the same object: the release still clicks it.
    EXPECT_EQ(log.Take(), (std::vector<std::string>{"Panel down", "Panel begin drag", "Panel drag", "Panel up",
                                                    "Panel click", "Panel end drag", "Panel exit"}));

    // A button inside a dragged scroll view loses its click to the drag.
    Button* button = MakeButton(panel->GetGameObject(), "Button", {0, 100});
    int clicks = 0;
    button->OnClick.AddListener([&] { ++clicks; });
    input.PointerDown(0, Centre(Vector2(0, 100)));
    input.PointerMove(0, Centre(Vector2(0, 150)));
    input.PointerUp(0, Centre(Vector2(0, 150)));
    StepFrames(1);
    EXPECT_EQ(clicks, 0);
    // The button took the press, so Panel logs no "down" and, once the drag has ended that press,
    // no "up" or "click". The finger is still over the panel at 150, so the exit comes from
    // lifting it.
    EXPECT_EQ(log.Take(), (std::vector<std::string>{"Panel enter", "Panel begin drag", "Panel drag", "Panel end drag",
                                                    "Panel exit"}));
}

TEST_F(UiEventSystemTest, EventTriggerEntriesAndSyntheticClicks) {
    GameObject* canvas = MakeCanvas("Canvas");
    Image* melee = MakeImage(canvas, "Melee", {0, 0}, {100, 100});
    auto* trigger = melee->GetGameObject()->AddComponent<EventTrigger>();
    std::vector<std::string> calls;
    trigger->AddEntry(EventTriggerType::PointerDown).Callback.AddListener([&](PointerEventData& d) {
        calls.push_back("down at " + std::to_string(static_cast<int>(d.Position.x)));
    });
    trigger->AddEntry(EventTriggerType::PointerClick).Callback.AddListener([&](PointerEventData&) { calls.push_back("click"); });
    // A second entry of the same type is kept beside the first. On a press both run, in the order
    // they were added.
    trigger->AddEntry(EventTriggerType::PointerDown).Callback.AddListener([&](PointerEventData&) { calls.push_back("down 2"); });
    trigger->AddEntry(EventTriggerType::Select).Callback.AddListener([&](PointerEventData&) { calls.push_back("select"); });

    // Handled at once, without stepping a frame. The centre of a 1280 wide screen gives the "down
    // at 640".
    system_->ClickAt(Centre());
    EXPECT_EQ(calls, (std::vector<std::string>{"down at 640", "down 2", "click"}));

    calls.clear();
    // Sends just the click to the given object, so neither pointer-down entry runs.
    system_->SendPointerClick(melee->GetGameObject(), Centre());
    system_->SetSelectedGameObject(melee->GetGameObject());
    EXPECT_EQ(calls, (std::vector<std::string>{"click", "select"}));

    // A pointer-down entry that clicks another button at its own position.
    Button* target = MakeButton(canvas, "Target", {300, 0});
    int clicks = 0;
    target->OnClick.AddListener([&] { ++clicks; });
    trigger->FindEntry(EventTriggerType::PointerDown)->Callback.AddListener([&](PointerEventData& d) {
        // The position is that of the press on Melee, 300 away from Target. The click still
        // arrives because it is sent to the object directly, without a hit test.
        system_->SendPointerClick(target->GetGameObject(), d.Position);
    });
    Tap(Centre());
    EXPECT_EQ(clicks, 1);
}

TEST_F(UiEventSystemTest, ASyntheticClickFromAClickHandlerRunsOnceEach) {
    // A tutorial step that, when the player taps, taps the same spot for them once more.
    GameObject* canvas = MakeCanvas("Canvas");
    Button* button = MakeButton(canvas, "Next", {0, 0});
    int clicks = 0;
    button->OnClick.AddListener([&] {
        // The count rises before the nested call, which is what ends the recursion: clicks go 1,
        // 2, 3 and the third sends no more. The later click makes 4, already past the limit.
        if (++clicks < 3) system_->ClickAt(Centre());
    });
    system_->ClickAt(Centre());
    EXPECT_EQ(clicks, 3);
    system_->ClickAt(Centre());
    EXPECT_EQ(clicks, 4) << "the pointer is in order afterwards";
}

TEST_F(UiEventSystemTest, HidingOrDisablingTheSelectedControlDeselectsIt) {
    GameObject* canvas = MakeCanvas("Canvas");
    const bool hideObject[] = {true, false};
    for (bool hide : hideObject) {
        SCOPED_TRACE(hide ? "object hidden" : "component disabled");
        Button* button = MakeButton(canvas, hide ? "Hidden" : "Disabled", {0, 0});
        int deselected = 0;
        button->OnDeselected.AddListener([&](BaseEventData&) { ++deselected; });
        button->Select();
        ASSERT_EQ(system_->CurrentSelectedGameObject(), button->GetGameObject());
        ASSERT_TRUE(button->HasSelection());

        if (hide) button->GetGameObject()->SetActive(false);
        else button->SetEnabled(false);
        // Checked without stepping a frame: hiding or disabling clears the selection immediately
        // and sends one deselect.
        EXPECT_EQ(system_->CurrentSelectedGameObject(), nullptr);
        EXPECT_FALSE(button->HasSelection());
        EXPECT_EQ(deselected, 1);

        if (hide) button->GetGameObject()->SetActive(true);
        else button->SetEnabled(true);
        // Coming back does not restore the selection, and the button must not keep the look of a
        // selected one.
        EXPECT_EQ(button->CurrentSelectionState(), Selectable::SelectionState::Normal);
        EXPECT_EQ(deselected, 1);
    }

    // Destroying the selected control raises nothing: its listeners may be gone with it.
    Button* doomed = MakeButton(canvas, "Doomed", {0, 0});
    int deselected = 0;
    doomed->OnDeselected.AddListener([&](BaseEventData&) { ++deselected; });
    doomed->Select();
    Destroy(doomed->GetGameObject());
    StepFrames(1);
    EXPECT_EQ(system_->CurrentSelectedGameObject(), nullptr);
    EXPECT_EQ(deselected, 0);
}

TEST_F(UiEventSystemTest, SliderClampsRoundsAndFollowsTheDrag) {
    GameObject* canvas = MakeCanvas("Canvas");
    Image* back = MakeImage(canvas, "Slider", {0, 0}, {400, 40});  // x 440..840
    auto* slider = back->GetGameObject()->AddComponent<Slider>();
    GameObject* fillArea = CreateUiObject("Fill Area", back->GetGameObject());
    // The fill is anchored inside this area, so the area has to span the whole slider for anchors
    // to match the slider's value.
    fillArea->GetComponent<RectTransform>()->StretchToParent();
    RectTransform* fill = MakeRect(fillArea, "Fill", {0, 0}, {0, 0});
    slider->FillRect = fill;
    std::vector<float> values;
    slider->OnValueChanged.AddListener([&](float v) { values.push_back(v); });

    slider->SetValue(0.25f);
    EXPECT_EQ(fill->AnchorMax().x, 0.25f);
    // The range is still 0 to 1, so 3 is clamped to 1, and the event carries the clamped value.
    slider->SetValue(3.0f);
    EXPECT_EQ(slider->Value(), 1.0f);
    slider->SetValue(1.0f);  // unchanged: no event
    // Neither the new maximum nor the whole-number setting changes the value of 1, so no event is
    // recorded for them.
    slider->SetMaxValue(10.0f);
    slider->SetWholeNumbers(true);
    slider->SetValue(2.6f);
    EXPECT_EQ(slider->Value(), 3.0f);
    EXPECT_FLOAT_EQ(slider->NormalizedValue(), 0.3f);
    // Moves the value to 5 silently, which is why the list below ends at 3.
    slider->SetValueWithoutNotify(5);
    EXPECT_EQ(values, (std::vector<float>{0.25f, 1.0f, 3.0f}));

    values.clear();
    // Pressing already sets the value, before any move: 100 of 400 pixels is 0.25, or 2.5 of 10,
    // which rounds to 3. The move to 360 of 400 gives 9.
    PointerInput::Current().PointerDown(0, {440 + 100, 360});
    PointerInput::Current().PointerMove(0, {440 + 360, 360});
    PointerInput::Current().PointerUp(0, {440 + 360, 360});
    StepFrames(1);
    EXPECT_EQ(values, (std::vector<float>{3.0f, 9.0f}));
}

TEST_F(UiEventSystemTest, WholeNumberSliderStaysInsideAFractionalRange) {
    GameObject* canvas = MakeCanvas("Canvas");
    auto* slider = MakeImage(canvas, "Slider", {0, 0}, {400, 40})->GetGameObject()->AddComponent<Slider>();
    slider->SetWholeNumbers(true);
    struct Case {
        float min, max, set, expected;
    };
    const Case cases[] = {
        {0.4f, 5.0f, 0.0f, 1.0f},    // the minimum rounds down below itself: the first whole number above
        {0.4f, 5.0f, 0.45f, 1.0f},
        {-2.7f, -0.3f, 0.0f, -1.0f}, // the maximum rounds up above itself
        {-2.7f, 4.0f, -9.0f, -2.0f},
        {0.5f, 3.0f, 2.4f, 2.0f},
        {0.2f, 0.8f, 0.6f, 0.6f},    // no whole number in the range: left unrounded
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.min << ".." << c.max << " set " << c.set);
        // Widened first so that the limits of the case before cannot interfere while the new ones
        // are set.
        slider->SetMinValue(-100.0f);
        slider->SetMaxValue(100.0f);
        slider->SetMinValue(c.min);
        slider->SetMaxValue(c.max);
        slider->SetValue(c.set);
        // Exact comparison is fine here: whole numbers are exact as floats, and the unrounded 0.6
        // is expected back unchanged. For 0.45 the nearest whole number is 0, below 0.4, so the
        // answer is 1.
        EXPECT_EQ(slider->Value(), c.expected);
        EXPECT_GE(slider->Value(), c.min);
        EXPECT_LE(slider->Value(), c.max);
    }
}

TEST_F(UiEventSystemTest, TogglesInAGroupKeepOneOn) {
    GameObject* canvas = MakeCanvas("Canvas");
    GameObject* groupGo = CreateUiObject("Tabs", canvas);
    auto* group = groupGo->AddComponent<ToggleGroup>();
    std::vector<Toggle*> toggles;
    std::vector<std::string> changes;
    for (int i = 0; i < 3; ++i) {
        Image* image = MakeImage(groupGo, "T" + std::to_string(i), {static_cast<float>(i * 200 - 200), 0}, {100, 100});
        auto* t = image->GetGameObject()->AddComponent<Toggle>();
        // Set silently, and before the toggle joins the group or has a listener, so the setup
        // leaves changes empty with T0 as the one that is on.
        t->SetIsOnWithoutNotify(i == 0);
        t->SetGroup(group);
        t->OnValueChanged.AddListener([&changes, i](bool on) { changes.push_back(std::to_string(i) + (on ? " on" : " off")); });
        toggles.push_back(t);
    }
    StepFrames(1);
    Tap(Centre(Vector2(200, 0)));
    // T2 sits at 2 * 200 - 200 = 200. The group turns the old toggle off, and its event comes
    // before the "on" of the new one.
    EXPECT_EQ(changes, (std::vector<std::string>{"0 off", "2 on"}));
    EXPECT_EQ(group->GetFirstActiveToggle(), toggles[2]);

    changes.clear();
    Tap(Centre(Vector2(200, 0)));  // the only one on stays on: no event
    EXPECT_TRUE(toggles[2]->IsOn());
    EXPECT_TRUE(changes.empty());

    // The same tap that had no effect a moment ago may now turn off the last active toggle.
    group->AllowSwitchOff = true;
    Tap(Centre(Vector2(200, 0)));
    EXPECT_FALSE(group->AnyTogglesOn());
    EXPECT_EQ(changes, (std::vector<std::string>{"2 off"}));
}

TEST_F(UiEventSystemTest, ScrollViewReportsDragsAndNormalisedPosition) {
    GameObject* canvas = MakeCanvas("Canvas");
    Image* view = MakeImage(canvas, "Scroll View", {0, 0}, {300, 200});  // y 260..460
    view->GetGameObject()->AddComponent<RectMask2D>();
    auto* scroll = view->GetGameObject()->AddComponent<ScrollRect>();
    scroll->Horizontal = false;
    scroll->Movement = ScrollRect::MovementType::Clamped;
    // Without inertia the content stays where the drag leaves it, so positions can be compared
    // with exact numbers.
    scroll->Inertia = false;
    RectTransform* content = MakeRect(view->GetGameObject(), "Content", {0, 0}, {0, 600});
    // Anchored and pivoted at the top edge, the content is as wide as the view and shows its top
    // at y = 0. A larger y moves it up and reveals lower rows.
    content->SetAnchors({0, 1}, {1, 1});
    content->SetPivot({0.5f, 1});
    content->SetAnchoredPosition({0, 0});
    MakeImage(content->GetGameObject(), "Row", {0, -50}, {300, 100});
    scroll->Content = content;
    StepFrames(1);
    EXPECT_FLOAT_EQ(scroll->VerticalNormalizedPosition(), 1.0f) << "at the top";

    std::vector<std::string> drags;
    scroll->OnDragStarted.AddListener([&](PointerEventData&) { drags.push_back("begin"); });
    scroll->OnDragEnded.AddListener([&](PointerEventData&) { drags.push_back("end"); });
    std::vector<Vector2> positions;
    scroll->OnValueChanged.AddListener([&](Vector2 p) { positions.push_back(p); });

    PointerInput::Current().PointerDown(0, Centre());
    PointerInput::Current().PointerMove(0, Centre(Vector2(0, 200)));
    PointerInput::Current().PointerUp(0, Centre(Vector2(0, 200)));
    StepFrames(1);
    EXPECT_EQ(drags, (std::vector<std::string>{"begin", "end"}));
    // Content of 600 in a view of 200 can scroll 400. Dragging up by 200 covers half of that, and
    // the position counts down from 1 at the top to 0.5.
    EXPECT_NEAR(scroll->VerticalNormalizedPosition(), 0.5f, 1e-4f);
    ASSERT_FALSE(positions.empty());

    // Clamped: dragging far past the end stops at the bottom.
    PointerInput::Current().PointerDown(0, Centre());
    // Far more than the 200 still left to scroll, so clamping has to hold the content at the
    // bottom.
    PointerInput::Current().PointerMove(0, Centre(Vector2(0, 2000)));
    PointerInput::Current().PointerUp(0, Centre(Vector2(0, 2000)));
    StepFrames(1);
    EXPECT_NEAR(scroll->VerticalNormalizedPosition(), 0.0f, 1e-4f);

    scroll->SetVerticalNormalizedPosition(0.75f);
    // 0.75 means a quarter of the 400 has been scrolled, so the content stands at y = 100.
    EXPECT_NEAR(content->AnchoredPosition().y, 100.0f, 1e-3f);
}

TEST_F(UiEventSystemTest, ScrollViewHiddenMidDragSpringsBackWhenShownAgain) {
    GameObject* canvas = MakeCanvas("Canvas");
    Image* view = MakeImage(canvas, "Scroll View", {0, 0}, {300, 200});
    auto* scroll = view->GetGameObject()->AddComponent<ScrollRect>();
    scroll->Horizontal = false;
    scroll->Movement = ScrollRect::MovementType::Elastic;
    RectTransform* content = MakeRect(view->GetGameObject(), "Content", {0, 0}, {0, 600});
    content->SetAnchors({0, 1}, {1, 1});
    content->SetPivot({0.5f, 1});
    content->SetAnchoredPosition({0, 0});
    scroll->Content = content;
    StepFrames(1);

    PointerInput::Current().PointerDown(0, Centre());
    PointerInput::Current().PointerMove(0, Centre(Vector2(0, -150)));  // pulls the top down past the edge
    // No release has been queued, so the drag is still running when the view is hidden below.
    StepFrames(1);
    ASSERT_TRUE(scroll->IsDragging());
    // Elastic movement lets the content go below 0, where the clamped kind would hold it. Without
    // this overshoot the spring back would prove nothing.
    ASSERT_LT(content->AnchoredPosition().y, -1.0f);
    view->GetGameObject()->SetActive(false);
    // The release comes while the view is hidden. The drag must nevertheless be over once it is
    // shown again, or the content would stay held away from its edge.
    PointerInput::Current().PointerUp(0, Centre(Vector2(0, -150)));
    StepFrames(1);
    view->GetGameObject()->SetActive(true);
    // Gives the spring time to settle. It approaches the edge gradually, hence the wider tolerance
    // of 0.5 below.
    StepSeconds(2.0);
    EXPECT_FALSE(scroll->IsDragging());
    EXPECT_NEAR(content->AnchoredPosition().y, 0.0f, 0.5f) << "the elastic edge pulls it back";
}

}  // namespace

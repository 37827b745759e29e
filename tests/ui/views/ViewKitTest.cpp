/*
 * Checks the shared view classes: panels that open and close with delays, modal dialogs, a button
 * pair that follows a world object, and the populate step of the base view. Objects are assembled
 * in code instead of being loaded from content, then driven by presses, calls and stepped time.
 * Closing and destruction are told apart throughout: events and callbacks are counted at once,
 * while removal of the object is read through a Ref after a frame has passed. Timed behaviour is
 * bracketed by one check just before the limit and one just after it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/app/Screen.h"
#include "platform/math/Color.h"
#include "platform/object/GameObject.h"
#include "platform/rendering/Camera.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/events/ExecuteEvents.h"
#include "platform/ui/graphics/Image.h"
#include "platform/ui/graphics/TextLabel.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/layout/RectTransform.h"
#include "support/EngineFixture.h"
#include "ui/views/ApproveCancelModal.h"
#include "ui/views/BaseView.h"
#include "ui/views/MessagePanel.h"
#include "ui/views/Modal.h"
#include "ui/views/PanelView.h"
#include "ui/views/UIView_Panel.h"

using namespace quillon;
using namespace quillon::platform;
using quillon::testing::EngineFixture;

namespace {

class ViewKitTest : public EngineFixture {
protected:
    // The time scale is global and one test sets it to 0, so it is restored on both sides of each
    // test. A paused scale left behind would stall the delays of the tests that follow.
    ViewKitTest() { Time::SetTimeScale(1.0f); }
    ~ViewKitTest() override { Time::SetTimeScale(1.0f); }
};

TEST_F(ViewKitTest, ClosePanelClosesAtOnceOrAfterItsDelayAndOnlyWhenOpenAndShown) {
    // ClosedAtOnce is the state right after the call and still at 1.9 s, and ClosedLater is the
    // state at 2.1 s. For a delay of 2 s the first is false and the second true.
    struct Case {
        const char* Name;
        float CloseAfter;
        bool Hidden;
        bool AlreadyClosed;
        bool ClosedAtOnce;
        bool ClosedLater;
    };
    const Case cases[] = {
        {"at once with -1", -1.0f, false, false, true, true},
        {"at once with 0", 0.0f, false, false, true, true},
        {"after 2 s", 2.0f, false, false, false, true},
        {"hidden panel", 0.0f, true, false, false, false},
        {"already closed", 0.0f, false, true, false, false},
    };
    for (const Case& c : cases) {
        GameObject* go = GameObject::Create(c.Name);
        auto* panel = go->AddComponent<PanelView>();
        panel->CloseAfter = c.CloseAfter;
        int closes = 0;
        panel->OnClose.AddListener([&] { ++closes; });
        if (c.AlreadyClosed) {
            // This close raises OnClose as well, so the counter goes back to zero and only the
            // call under test is counted.
            panel->ClosePanelAbsolute();
            closes = 0;
            go->SetActive(true);  // shown but still marked closed
        }
        if (c.Hidden) go->SetActive(false);
        panel->ClosePanel();
        EXPECT_EQ(closes == 1, c.ClosedAtOnce) << c.Name;
        // 1.9 s and then 0.2 s more put one check on each side of the 2 s delay.
        StepSeconds(1.9);
        EXPECT_EQ(closes == 1, c.ClosedAtOnce) << c.Name;
        StepSeconds(0.2);
        EXPECT_EQ(closes, c.ClosedLater ? 1 : 0) << c.Name;
        // A panel closed beforehand keeps its closed mark although this call raised no event. A
        // hidden panel ends up with neither.
        EXPECT_EQ(panel->Closed(), c.ClosedLater || c.AlreadyClosed) << c.Name;
    }
}

TEST_F(ViewKitTest, HidingAPanelCancelsItsPendingCloseAndAPausedGameHoldsIt) {
    auto* panel = GameObject::Create("Panel")->AddComponent<PanelView>();
    panel->CloseAfter = 1.0f;
    // Starts a close that is due in 1 s. The scale drops to 0 before that, so the following 5 s
    // must not use up any of the delay.
    panel->ClosePanel();
    Time::SetTimeScale(0.0f);
    StepSeconds(5.0);
    EXPECT_FALSE(panel->Closed()) << "the delay runs on scaled time";
    Time::SetTimeScale(1.0f);
    // Hiding has to drop the pending close altogether. The 2 s that follow are longer than the 1 s
    // delay, so a close that had survived would show.
    panel->GetGameObject()->SetActive(false);
    StepSeconds(2.0);
    EXPECT_FALSE(panel->Closed()) << "hidden before the delay ended";

    int opens = 0;
    panel->OnOpen.AddListener([&] { ++opens; });
    // The panel was hidden above, so the first call must also make its object active again.
    panel->OpenPanel();
    panel->OpenPanel();
    EXPECT_EQ(opens, 2) << "opening an open panel raises the event again";
    EXPECT_TRUE(panel->GetGameObject()->ActiveSelf());
}

TEST_F(ViewKitTest, MessagePanelShowsTheOutcomeAndClosesItselfAfterItsDuration) {
    GameObject* go = GameObject::Create("Message");
    auto* panel = go->AddComponent<MessagePanel>();
    panel->Message = go->CreateChild("Text")->AddComponent<TextLabel>();
    panel->Win = go->CreateChild("Win");
    panel->Lost = go->CreateChild("Lost");
    int closes = 0;
    panel->OnClose.AddListener([&] { ++closes; });
    // No duration is set here, so the panel runs on its default, which the steps to 4.9 s and 5.1
    // s bracket.
    panel->OpenPanel();
    panel->Populate(false, "Your base was raided");
    EXPECT_EQ(panel->Message->Text(), "Your base was raided");
    EXPECT_FALSE(panel->Win->ActiveSelf());
    EXPECT_TRUE(panel->Lost->ActiveSelf());
    StepSeconds(4.9);
    EXPECT_EQ(closes, 0);
    StepSeconds(0.2);
    EXPECT_EQ(closes, 1);
    EXPECT_FALSE(go->ActiveSelf());
}

// Raw pointers to the pieces of one test dialog. They stay usable after a test clears the
// references inside the Modal, but only until the dialog object itself is destroyed.
struct ModalParts {
    Modal* Dialog;
    Button* Cancel;
    Button* Approve;
    Button* Close;
    TextLabel* ApproveLabel;
    Image* ApproveImage;
};

ModalParts MakeModal() {
    GameObject* go = GameObject::Create("Modal");
    // The object stays inactive while it is wired so that Awake runs at the final activation, with
    // the buttons already assigned. Added to an active object, the Modal would wake with empty
    // button references.
    go->SetActive(false);
    auto* modal = go->AddComponent<Modal>();
    auto button = [&](const char* name) { return go->CreateChild(name)->AddComponent<Button>(); };
    // The initializers follow the field order of ModalParts and run from left to right. The label
    // and image start as null because both hang on the Approve button, which has to exist first.
    ModalParts parts{modal, button("Cancel"), button("Approve"), button("Close"), nullptr, nullptr};
    parts.ApproveImage = parts.Approve->GetGameObject()->AddComponent<Image>();
    // A colour unlike white, so a later test can tell a kept template colour from one that was
    // written.
    parts.ApproveImage->SetColor(Color(0.1f, 0.2f, 0.3f, 1.0f));
    parts.ApproveLabel = parts.Approve->GetGameObject()->CreateChild("Label")->AddComponent<TextLabel>();
    parts.ApproveLabel->SetText("OK");
    modal->Text = go->CreateChild("Text")->AddComponent<TextLabel>();
    modal->Cancel = parts.Cancel;
    modal->Approve = parts.Approve;
    modal->Close = parts.Close;
    go->SetActive(true);  // Awake
    return parts;
}

TEST_F(ViewKitTest, EveryButtonOfAFreshDialogClosesIt) {
    // Initialize is not called here, so the closing must already be in place once the dialog is
    // awake. Each round needs a new dialog because the press destroys the previous one.
    for (int which = 0; which < 3; ++which) {
        ModalParts parts = MakeModal();
        // The Ref reads as null once its object is destroyed, which a raw pointer could not
        // report.
        Ref<GameObject> dialog(parts.Dialog->GetGameObject());
        Button* buttons[] = {parts.Cancel, parts.Approve, parts.Close};
        buttons[which]->Press();
        EXPECT_TRUE(dialog.Get()) << "destroyed at the end of the frame";
        StepFrames(1);
        EXPECT_FALSE(dialog.Get()) << which;
    }
}

TEST_F(ViewKitTest, BoundActionsRunOnceAfterTheCloseWhileTheDialogStillExists) {
    ModalParts parts = MakeModal();
    Ref<GameObject> dialog(parts.Dialog->GetGameObject());
    int approved = 0;
    bool existedDuringAction = false;
    // The first callback belongs to Approve and the second to Cancel. The lambda records whether
    // the dialog is still there while it runs, because an action may still need to read from it.
    parts.Dialog->Initialize([&] {
        ++approved;
        existedDuringAction = dialog.Get() != nullptr;
    }, nullptr);
    parts.Approve->Press();
    EXPECT_EQ(approved, 1);
    EXPECT_TRUE(existedDuringAction);
    StepFrames(1);
    EXPECT_FALSE(dialog.Get());
    // Counted again after the frame in which the dialog is destroyed, since its removal must not
    // run the action a second time.
    EXPECT_EQ(approved, 1);

    ModalParts cancelOnly = MakeModal();
    Ref<GameObject> second(cancelOnly.Dialog->GetGameObject());
    cancelOnly.Dialog->Initialize(nullptr, nullptr);
    cancelOnly.Cancel->Press();
    StepFrames(1);
    EXPECT_FALSE(second.Get()) << "a cancel without an action only closes";
}

TEST_F(ViewKitTest, ACancelOnAControlOfTheDialogPressesCloseElseCancelAndNeverApprove) {
    // Sent to the Approve button (the selected control) and passed up to the dialog.
    auto cancelOn = [](Button* control) {
        BaseEventData data;
        ExecuteEvents::ExecuteHierarchy<ICancelHandler>(control->GetGameObject(), [&](ICancelHandler& h) { h.OnCancel(data); });
        return data.Used;
    };
    struct Case {
        const char* name;
        bool withClose, withCancel, cancelInteractable;
        int cancelled;
        bool closes;
    };
    for (const Case& c : {Case{"close and cancel: close", true, true, true, 0, true},
                          Case{"cancel only", false, true, true, 1, true},
                          Case{"cancel not interactable", false, true, false, 0, false},
                          Case{"approve only", false, false, true, 0, false}}) {
        ModalParts parts = MakeModal();
        Ref<GameObject> dialog(parts.Dialog->GetGameObject());
        int approved = 0, cancelled = 0;
        parts.Dialog->Initialize([&] { ++approved; }, [&] { ++cancelled; });
        // The references are cleared after Initialize, so the callbacks are bound but the dialog
        // can no longer find that button. With Close present the cancel callback stays at 0,
        // because Close is pressed in preference to Cancel.
        if (!c.withClose) parts.Dialog->Close = nullptr;
        if (!c.withCancel) parts.Dialog->Cancel = nullptr;
        // Goes through parts because the dialog's own Cancel reference may just have been cleared.
        parts.Cancel->SetInteractable(c.cancelInteractable);
        EXPECT_EQ(cancelOn(parts.Approve), c.closes) << c.name;
        StepFrames(1);
        EXPECT_EQ(approved, 0) << c.name;
        EXPECT_EQ(cancelled, c.cancelled) << c.name;
        EXPECT_EQ(dialog.Get() == nullptr, c.closes) << c.name;
        // Dialogs expected to stay open are removed by hand, so they do not pile up across the
        // cases.
        if (GameObject* go = dialog.Get()) Destroy(go);
    }
}

TEST_F(ViewKitTest, DialogFromParametersWritesTextsAndColoursOnlyWhereGiven) {
    ModalParts parts = MakeModal();
    int cancelled = 0;
    ModalParameters parameters;
    parameters.Text = "Sell this building?";
    // The first entry describes Cancel and a second one Approve, each with its text, action and
    // optional colour. Pressing Cancel below therefore runs this action.
    parameters.Buttons.push_back({"No", [&] { ++cancelled; }, std::nullopt});
    parts.Dialog->Initialize(parameters);
    EXPECT_EQ(parts.Dialog->Text->Text(), "Sell this building?");
    EXPECT_EQ(parts.ApproveLabel->Text(), "OK") << "a single entry leaves Approve as it was";
    parts.Cancel->Press();
    EXPECT_EQ(cancelled, 1);

    ModalParts coloured = MakeModal();
    ModalParameters two;
    // Text and colour differ when left out: an empty text is written over the label, while a
    // missing colour leaves the image untouched.
    two.Buttons.push_back({"", nullptr, std::nullopt});
    two.Buttons.push_back({"", nullptr, std::nullopt});
    coloured.Dialog->Initialize(two);
    EXPECT_EQ(coloured.ApproveLabel->Text(), "") << "an absent text empties the label";
    EXPECT_EQ(coloured.ApproveImage->GetColor(), Color(0.1f, 0.2f, 0.3f, 1.0f)) << "no colour: the template's";
    two.Buttons[1].Color = Color::WHITE;
    coloured.Dialog->Initialize(two);
    EXPECT_EQ(coloured.ApproveImage->GetColor(), Color::WHITE);
}

TEST_F(ViewKitTest, DeactivatedPanelStaysActiveForItsWaitAndRaisesOnDeactivateOnce) {
    GameObject* go = GameObject::Create("Panel");
    // Starts inactive so that the listener below can tell whether OnActivate comes before or after
    // the object is shown.
    go->SetActive(false);
    auto* panel = go->AddComponent<UIView_Panel>();
    std::vector<bool> activeAtActivate;
    panel->OnActivate.AddListener([&] { activeAtActivate.push_back(go->ActiveSelf()); });
    int deactivations = 0;
    panel->OnDeactivate.AddListener([&] { ++deactivations; });
    panel->Activate();
    EXPECT_EQ(activeAtActivate, std::vector<bool>{false}) << "raised before the object is shown";
    EXPECT_TRUE(go->ActiveSelf());
    Ref<GameObject> ref(go);

    panel->Deactivate();
    panel->Deactivate();  // a second call in the same frame
    // The wait is still running at 2.9 s. The loop then goes frame by frame and stops in the very
    // frame that raises the event, because the object must still exist there and be gone shortly
    // after.
    StepSeconds(2.9);
    EXPECT_TRUE(panel->ActivationState());
    for (int frame = 0; frame < 12 && deactivations == 0; ++frame) StepFrames(1);
    ASSERT_EQ(deactivations, 1);
    ASSERT_TRUE(ref.Get()) << "removed one frame after the event";
    EXPECT_FALSE(panel->ActivationState());
    // Further frames would expose a second event from the repeated Deactivate call, and they give
    // the object time to be removed.
    StepFrames(2);
    EXPECT_EQ(deactivations, 1);
    EXPECT_FALSE(ref.Get());
}

TEST_F(ViewKitTest, ApproveCancelPairFollowsItsTargetOnScreen) {
    GameObject* cameraObject = GameObject::Create("Camera");
    // Bind takes no camera, so the tag marks this one as the main camera for the pair to use.
    cameraObject->SetTag("MainCamera");
    auto* camera = cameraObject->AddComponent<Camera>();
    camera->Orthographic = true;
    cameraObject->GetTransform()->SetPosition({0, 0, -10});

    GameObject* go = GameObject::Create("Pair");
    auto* pair = go->AddComponent<ApproveCancelModal>();
    pair->Cancel = go->CreateChild("Cancel")->AddComponent<Button>();
    pair->Approve = go->CreateChild("Approve")->AddComponent<Button>();
    pair->Offset = {0, 40, 0};
    GameObject* building = GameObject::Create("Building");
    building->GetTransform()->SetPosition({1, 2, 0});

    int cancels = 0, approves = 0;
    pair->Bind([&] { ++cancels; }, [&] { ++approves; }, building->GetTransform(), Quaternion(1, 0, 0, 0));
    StepFrames(1);
    // The target is projected to the screen first and the offset added afterwards, so the 40 is in
    // screen pixels. Spacing is not set here, and its default puts the buttons 25 apart, 12.5 to
    // each side of that point.
    Vector3 p = camera->WorldToScreenPoint({1, 2, 0}) + Vector3(0, 40, 0);
    EXPECT_EQ(pair->Cancel->GetTransform()->Position(), p - Vector3(12.5f, 0, 0));
    EXPECT_EQ(pair->Approve->GetTransform()->Position(), p + Vector3(12.5f, 0, 0));

    // Only the camera moves. The building keeps its place, so a pair that reacted to target
    // movement alone would stay behind.
    cameraObject->GetTransform()->SetPosition({3, 0, -10});
    StepFrames(1);
    p = camera->WorldToScreenPoint({1, 2, 0}) + Vector3(0, 40, 0);
    EXPECT_EQ(pair->Approve->GetTransform()->Position(), p + Vector3(12.5f, 0, 0)) << "recomputed as the camera moves";

    pair->Approve->Press();
    pair->Cancel->Press();
    EXPECT_EQ(approves, 1);
    EXPECT_EQ(cancels, 1);
    pair->Unbind();
    EXPECT_FALSE(go->ActiveSelf());
    // Shows the pair again so that the missing call comes from the removed binding and not from a
    // hidden button.
    go->SetActive(true);
    pair->Approve->Press();
    EXPECT_EQ(approves, 1) << "unbound";
}

TEST_F(ViewKitTest, ApproveCancelPairStaysWholeOnTheScreenAtItsEdges) {
    Screen::SetSize(540, 960);
    GameObject* cameraObject = GameObject::Create("Camera");
    cameraObject->SetTag("MainCamera");
    auto* camera = cameraObject->AddComponent<Camera>();
    camera->Orthographic = true;
    // The view is 20 units high on 960 pixels, which makes 48 pixels per unit.
    camera->OrthographicSize = 10;
    cameraObject->GetTransform()->SetPosition({0, 0, -10});

    GameObject* canvas = CreateUiObject("HUD");
    canvas->AddComponent<Canvas>();
    GameObject* root = CreateUiObject("Pair", canvas);
    auto* pair = root->AddComponent<ApproveCancelModal>();
    for (const char* name : {"Cancel", "Approve"}) {
        GameObject* button = CreateUiObject(name, root);
        button->GetComponent<RectTransform>()->SetSizeDelta({100, 100});
        (std::string(name) == "Cancel" ? pair->Cancel : pair->Approve) = button->AddComponent<Button>();
    }
    // Button centres lie 65 pixels from the middle of the pair and the buttons are 100 wide, so
    // the pair reaches 115 pixels to each side.
    pair->Spacing = 130;
    pair->Offset = {0, 90, 0};
    GameObject* building = GameObject::Create("Building");
    pair->Bind([] {}, [] {}, building->GetTransform(), Quaternion(1, 0, 0, 0));

    struct Case {
        Vector3 World;
        // Tells whether the pair must leave its ruled place to stay on screen. At x = -5.5 the
        // target projects to 270 - 264 = 6, so Cancel would be centred at -59 and has to move. At
        // y = -9.9 the height is 4.8 + 90 = 94.8 and the lower edge 44.8, so nothing moves, while
        // at y = 9.9 the offset pushes the pair over the top.
        bool Moved;
    };
    // Half the screen is 10 world units high and 5.6 wide.
    const Case cases[] = {{{0, 0, 0}, false}, {{-5.5f, 0, 0}, true}, {{5.5f, 0, 0}, true},
                          {{0, 9.9f, 0}, true},  {{0, -9.9f, 0}, false}, {{-20, -20, 0}, true}};
    for (const Case& c : cases) {
        // Both coordinates are attached to a failure, since the cases have no names.
        SCOPED_TRACE(c.World.x);
        SCOPED_TRACE(c.World.y);
        building->GetTransform()->SetPosition(c.World);
        StepFrames(1);
        const Vector3 p = camera->WorldToScreenPoint(c.World) + pair->Offset;
        const Vector3 cancel = pair->Cancel->GetTransform()->Position();
        const Vector3 approve = pair->Approve->GetTransform()->Position();
        // Both buttons must shift by the same amount. Holding each one at the edge separately
        // would push them together.
        EXPECT_FLOAT_EQ(approve.x - cancel.x, 130.0f) << "the spacing stays";
        const Vector3 asRuled = p - Vector3(65, 0, 0);
        EXPECT_EQ(std::abs(cancel.x - asRuled.x) > 0.01f || std::abs(cancel.y - asRuled.y) > 0.01f, c.Moved)
            << cancel.x << "," << cancel.y << " where the rule puts " << asRuled.x << "," << asRuled.y;
        // Checks the whole rectangle of each button and not just its centre, with a hundredth of a
        // pixel allowed for rounding.
        for (Button* button : {pair->Cancel.Get(), pair->Approve.Get()}) {
            const Rect r = button->GetGameObject()->GetComponent<RectTransform>()->ScreenRect();
            EXPECT_GE(r.X, -0.01f);
            EXPECT_GE(r.Y, -0.01f);
            EXPECT_LE(r.X + r.Width, 540.01f);
            EXPECT_LE(r.Y + r.Height, 960.01f);
        }
    }
}

// Joins the stored data and the argument at the moment the view fills itself, which makes the
// order visible. Storing the data too late would give "|Knight" instead of "Knight|Knight".
struct NameView : BaseView<std::string> {
    QUILLON_COMPONENT(NameView)
public:
    std::string SeenData;

protected:
    void PopulateInternal(const std::string& data) override { SeenData = Data() + "|" + data; }
};

TEST_F(ViewKitTest, PopulateStoresTheDataBeforeTheViewFillsItself) {
    auto* view = GameObject::Create("View")->AddComponent<NameView>();
    view->Populate("Knight");
    EXPECT_EQ(view->SeenData, "Knight|Knight");
    EXPECT_EQ(view->Data(), "Knight");
}

}  // namespace

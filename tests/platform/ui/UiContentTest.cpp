/*
 * Loads dialog and widget templates from JSON fixtures, instantiates them and checks that what was
 * authored arrives in the copies: field values, references between objects, and listeners bound by
 * name to DialogProbe methods. SetUp has to register the engine types and the probe's methods and
 * point the content root at the fixtures before a test loads anything. The dialog tests mostly
 * place two copies apart, click by screen position, and read the probes and titles to learn which
 * copy answered. Load failures are checked through the captured log.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/content/ComponentFields.h"
#include "platform/content/Resources.h"
#include "platform/content/Template.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/layout/ContentSizeFitter.h"
#include "platform/ui/layout/LayoutElement.h"
#include "platform/ui/layout/LayoutGroup.h"
#include "platform/ui/controls/PageCarousel.h"
#include "platform/ui/graphics/RawImage.h"
#include "platform/ui/controls/ScrollRect.h"
#include "platform/ui/controls/Slider.h"
#include "platform/ui/graphics/TextLabel.h"
#include "platform/ui/controls/Toggle.h"
#include "platform/content/EngineTypes.h"
#include "platform/ui/UiTestSupport.h"

namespace quillon::testing::uicontent {

using namespace quillon::platform;

// Another component of the dialog that its buttons call.
class DialogProbe : public Behaviour {
    QUILLON_COMPONENT(DialogProbe)

public:
    int Clicks = 0;
    // Starts outside the values the tests send, so a Level of 3 shows that SetLevel was really
    // called.
    float Level = -1.0f;
    int Page = -1;
    void Click() { ++Clicks; }
    // The destruction is deferred: the dialog stays usable for the rest of the frame, which is
    // what lets listeners placed after Close still run on it.
    void Close() { Object::Destroy(GetGameObject()); }
    void SetLevel(float v) { Level = v; }
    void SetPage(int p) { Page = p; }
};

namespace {

class UiContentTest : public UiFixture {
protected:
    void SetUp() override {
        RegisterEngineTypes();
        // The content names its listeners as text, such as "DialogProbe.Click". These
        // registrations tie that text to member functions, so the strings must match the fixture
        // files.
        ComponentFields::Methods<DialogProbe>()
            .Method("Click", &DialogProbe::Click)
            .Method("Close", &DialogProbe::Close)
            .Method("SetLevel", &DialogProbe::SetLevel)
            .Method("SetPage", &DialogProbe::SetPage);
        // Derived from this source file's own path, so the fixtures are found whatever the working
        // directory. The root is static state, which is why TearDown puts the normal content
        // directory back for later tests.
        Resources::SetContentRoot(std::filesystem::path(__FILE__).parent_path() / "fixtures" / "content");
        canvas_ = MakeCanvas("Canvas");
        MakeEventSystem();
    }
    void TearDown() override { Resources::SetContentRoot(QUILLON_CONTENT_DIR); }

    // A dialog copy under the canvas, its centre moved by `offset` from the screen centre.
    GameObject* OpenDialog(Vector2 offset) {
        const Template* dialog = Resources::Load<Template>("Views/Dialog");
        // An ASSERT cannot be used in a function that returns a value, so a failed load is
        // recorded here and null is returned. Callers assert on the result before they use it.
        EXPECT_NE(dialog, nullptr);
        if (!dialog) return nullptr;
        GameObject* copy = Instantiate(*dialog, canvas_->GetTransform());
        copy->GetComponent<RectTransform>()->SetAnchoredPosition(offset);
        return copy;
    }
    static Button* ButtonOf(GameObject* dialog, const char* name) {
        // Nothing is checked on the way: the name must exist in the dialog, or the chain
        // dereferences null.
        return dialog->GetTransform()->Find(name)->GetGameObject()->GetComponent<Button>();
    }
    static TextLabel* TitleOf(GameObject* dialog) {
        return dialog->GetTransform()->Find("Title")->GetGameObject()->GetComponent<TextLabel>();
    }

    GameObject* canvas_ = nullptr;
};

TEST_F(UiContentTest, EachDialogCopysButtonCallsItsOwnCopy) {
    GameObject* a = OpenDialog({0, 0});
    GameObject* b = OpenDialog({0, 200});
    ASSERT_TRUE(a && b);
    StepFrames(1);  // rectangles placed
    auto* probeA = a->GetComponent<DialogProbe>();
    auto* probeB = b->GetComponent<DialogProbe>();

    // Ok sits at (-100, -80) from its dialog's centre. Copy b is 200 higher, so its Ok is at -80 +
    // 200 = 120.
    EventSystem::Current()->ClickAt(Centre({-100, -80}));  // a's Ok
    EXPECT_EQ(probeA->Clicks, 1);
    // Ok has two authored effects, the probe's count and the title text, so both are checked to
    // have stayed within the copy that was clicked.
    EXPECT_EQ(TitleOf(a)->Text(), "Clicked");
    EXPECT_EQ(probeB->Clicks, 0);
    EXPECT_EQ(TitleOf(b)->Text(), "Hello");

    EventSystem::Current()->ClickAt(Centre({-100, 120}));  // b's Ok
    EXPECT_EQ(probeA->Clicks, 1);
    EXPECT_EQ(probeB->Clicks, 1);
    EXPECT_EQ(TitleOf(b)->Text(), "Clicked");

    // The template itself is never touched.
    const Template* dialog = Resources::Load<Template>("Views/Dialog");
    EXPECT_EQ(dialog->GetComponent<DialogProbe>()->Clicks, 0);
    EXPECT_EQ(dialog->Root()->GetTransform()->Find("Title")->GetGameObject()->GetComponent<TextLabel>()->Text(), "Hello");
    EXPECT_EQ(Logs().Count(LogLevel::Error), 0u);
}

TEST_F(UiContentTest, RemoveAllListenersKeepsTheAuthoredOnes) {
    GameObject* a = OpenDialog({0, 0});
    ASSERT_NE(a, nullptr);
    Button* ok = ButtonOf(a, "Ok");
    EXPECT_EQ(ok->OnClick.GetPersistentEventCount(), 2);
    EXPECT_EQ(ok->OnClick.GetPersistentTarget(0), "DialogProbe.Click");
    int runtime = 0;
    ok->OnClick.AddListener([&] { ++runtime; });
    // Drops the listener added in code just above, while the two authored ones stay. The press
    // below therefore leaves runtime at 0 but still raises Clicks to 1.
    ok->OnClick.RemoveAllListeners();
    ok->Press();
    EXPECT_EQ(runtime, 0);
    EXPECT_EQ(a->GetComponent<DialogProbe>()->Clicks, 1);
    EXPECT_EQ(ok->OnClick.ListenerCount(), 2u);
}

TEST_F(UiContentTest, AListenerThatClosesItsDialogLetsTheOthersRun) {
    GameObject* a = OpenDialog({0, 0});
    GameObject* b = OpenDialog({0, 200});
    ASSERT_TRUE(a && b);
    StepFrames(1);
    // A Ref can be asked whether its object still exists, where the raw pointer would dangle once
    // the frame ends.
    Ref<GameObject> refA(a);
    auto* probeA = a->GetComponent<DialogProbe>();
    std::vector<std::string> order;
    ButtonOf(a, "Close")->OnClick.AddListener([&] { order.push_back("runtime"); });

    EventSystem::Current()->ClickAt(Centre({100, -80}));  // a's Close
    EXPECT_EQ(order, (std::vector<std::string>{"runtime"}));
    EXPECT_EQ(probeA->Clicks, 1) << "the authored listener after Close still ran";
    EXPECT_EQ(TitleOf(a)->Text(), "Closing");
    // The request is pending but the object is still there, so reading probeA and the title up to
    // this point is valid. After the next step neither a nor probeA may be touched.
    EXPECT_TRUE(a->IsDestroyRequested());
    StepFrames(1);
    EXPECT_FALSE(refA.IsAlive());
    ASSERT_TRUE(b->GetComponent<DialogProbe>());
    EXPECT_EQ(b->GetComponent<DialogProbe>()->Clicks, 0);

    // A run-time listener may close the dialog too, before the authored ones of another button.
    Ref<GameObject> refB(b);
    Button* okB = ButtonOf(b, "Ok");
    int after = 0;
    okB->OnClick.AddListener([b] { Object::Destroy(b); });
    okB->OnClick.AddListener([&] { ++after; });
    // Press goes straight to the button without pointer or hit test, so b's position plays no
    // part.
    okB->Press();
    EXPECT_EQ(after, 1);
    EXPECT_EQ(b->GetComponent<DialogProbe>()->Clicks, 1);
    StepFrames(1);
    EXPECT_FALSE(refB.IsAlive());
    EXPECT_EQ(Logs().Count(LogLevel::Error), 0u);
}

TEST_F(UiContentTest, AClickThatDestroysItsDialogAtOnceLeavesTheEventSystemSound) {
    GameObject* a = OpenDialog({0, 0});
    GameObject* b = OpenDialog({0, 200});
    ASSERT_TRUE(a && b);
    StepFrames(1);
    Ref<GameObject> refA(a);
    int after = 0;
    Button* ok = ButtonOf(a, "Ok");
    // Unlike Destroy, this frees the dialog inside the click, together with the button whose
    // listeners are being run. Neither a nor ok may be used after the click below.
    ok->OnClick.AddListener([a] { Object::DestroyImmediate(a); });
    ok->OnClick.AddListener([&] { ++after; });
    EventSystem::Current()->ClickAt(Centre({-100, -80}));  // the sanitizers catch a touch of the freed dialog
    EXPECT_FALSE(refA.IsAlive());
    // The listener after the destroying one still has to run, so the calls in progress cannot
    // depend on the button staying alive. It touches just the local counter, which outlives the
    // dialog.
    EXPECT_EQ(after, 1);
    // The pointer goes on working on what is left.
    EventSystem::Current()->ClickAt(Centre({-100, 120}));
    EXPECT_EQ(b->GetComponent<DialogProbe>()->Clicks, 1);
    // Further frames give any reference to the freed dialog that was left behind a chance to be
    // used while the test is still watching.
    StepFrames(2);
}

TEST_F(UiContentTest, AuthoredUiFieldsReachEachCopy) {
    const Template* widgets = Resources::Load<Template>("Views/Widgets");
    ASSERT_NE(widgets, nullptr);
    // Read in the template, before any copy runs its life cycle.
    EXPECT_FLOAT_EQ(widgets->Root()->GetTransform()->Find("Volume/Fill")->GetGameObject()->GetComponent<Image>()->FillAmount(),
                    0.25f);
    // No parent is passed, because this template carries its own Canvas and CanvasScaler on its
    // root.
    GameObject* hud = Instantiate(*widgets);
    ASSERT_NE(hud, nullptr);
    StepFrames(1);
    // Slashes in the path step down through children. A wrong path dereferences null instead of
    // failing an expectation.
    auto find = [hud](const char* path) { return hud->GetTransform()->Find(path)->GetGameObject(); };

    auto* rect = hud->GetComponent<RectTransform>();
    EXPECT_EQ(rect->AnchorMax(), Vector2(1, 1));
    auto* canvas = hud->GetComponent<Canvas>();
    EXPECT_EQ(canvas->SortingOrder, 5);
    auto* scaler = hud->GetComponent<CanvasScaler>();
    EXPECT_EQ(scaler->UiScaleMode, CanvasScaler::ScaleMode::ScaleWithScreenSize);
    EXPECT_EQ(scaler->ReferenceResolution, Vector2(1920, 1080));
    auto* group = hud->GetComponent<CanvasGroup>();
    EXPECT_FLOAT_EQ(group->Alpha, 0.5f);
    EXPECT_FALSE(group->BlocksRaycasts);

    // The value comes before the range in the file and is still kept.
    auto* slider = find("Volume")->GetComponent<Slider>();
    // A slider's range ends at 1 until told otherwise, so a 7 applied on its own before the
    // maximum of 10 would be cut to 1.
    EXPECT_FLOAT_EQ(slider->Value(), 7.0f);
    EXPECT_FLOAT_EQ(slider->MaxValue(), 10.0f);
    EXPECT_TRUE(slider->WholeNumbers());
    EXPECT_EQ(slider->Dir, Slider::Direction::BottomToTop);
    EXPECT_FALSE(slider->Interactable());
    EXPECT_EQ(slider->Colors.PressedColor, Color(1, 0, 0, 1));
    EXPECT_FLOAT_EQ(slider->Colors.FadeDuration, 0.2f);
    EXPECT_EQ(find("Volume")->GetComponent<RectTransform>()->Pivot(), Vector2(0, 0.5f));
    RectTransform* fill = find("Volume/Fill")->GetComponent<RectTransform>();
    // The reference must lead to the fill inside this copy, not to the template's.
    EXPECT_EQ(slider->FillRect.Get(), fill);
    // The file authors 0.25 for this fill, as read from the template above. In the copy the slider
    // replaces it with 7 / 10 = 0.7.
    EXPECT_FLOAT_EQ(fill->GetGameObject()->GetComponent<Image>()->FillAmount(), 0.7f) << "the copy's slider drives its fill";
    // Goes through an authored listener that passes the new value on, so it also proves that a
    // float argument reaches SetLevel.
    slider->SetValue(3.0f);
    EXPECT_FLOAT_EQ(hud->GetComponent<DialogProbe>()->Level, 3.0f);

    auto* row = find("Tabs")->GetComponent<HorizontalLayoutGroup>();
    EXPECT_FLOAT_EQ(row->Padding.Left, 4.0f);
    EXPECT_FLOAT_EQ(row->Padding.Top, 2.0f);
    EXPECT_FLOAT_EQ(row->Spacing, 8.0f);
    EXPECT_EQ(row->ChildAlignment, TextAnchor::MiddleCenter);
    EXPECT_FALSE(row->ChildForceExpandWidth);
    EXPECT_EQ(find("Tabs")->GetComponent<ContentSizeFitter>()->HorizontalFit, ContentSizeFitter::FitMode::PreferredSize);
    auto* tabs = find("Tabs")->GetComponent<ToggleGroup>();
    EXPECT_TRUE(tabs->AllowSwitchOff);
    auto* tab1 = find("Tabs/Tab1")->GetComponent<Toggle>();
    auto* tab2 = find("Tabs/Tab2")->GetComponent<Toggle>();
    EXPECT_EQ(tab1->Group(), tabs);
    EXPECT_EQ(tab2->Group(), tabs);
    EXPECT_FALSE(tab1->IsOn());
    EXPECT_TRUE(tab2->IsOn());
    EXPECT_EQ(tab1->Checkmark.Get(), find("Tabs/Tab1")->GetComponent<Image>());
    EXPECT_FLOAT_EQ(find("Tabs/Tab1")->GetComponent<LayoutElement>()->PreferredWidth, 120.0f);
    const Rect uv = find("Tabs/Tab2")->GetComponent<RawImage>()->UvRect;
    EXPECT_FLOAT_EQ(uv.X, 0.5f);
    EXPECT_FLOAT_EQ(uv.Width, 0.5f);
    // Switching tab1 on turns tab2 off only if both joined the same group. AllowSwitchOff is set
    // here, yet it does not permit two to be on together.
    tab1->SetIsOn(true);
    EXPECT_FALSE(tab2->IsOn()) << "the copies share the copy's group";

    auto* scroll = find("List")->GetComponent<ScrollRect>();
    EXPECT_EQ(scroll->Content.Get(), find("List/Content")->GetComponent<RectTransform>());
    EXPECT_FALSE(scroll->Horizontal);
    EXPECT_EQ(scroll->Movement, ScrollRect::MovementType::Clamped);
    EXPECT_FLOAT_EQ(find("List")->GetComponent<VerticalLayoutGroup>()->Spacing, 4.0f);
    auto* grid = find("List/Content")->GetComponent<GridLayoutGroup>();
    EXPECT_EQ(grid->CellSize, Vector2(64, 64));
    EXPECT_EQ(grid->Constraint, GridLayoutGroup::ConstraintKind::FixedColumnCount);
    EXPECT_EQ(grid->ConstraintCount, 3);

    auto* pages = find("Pages")->GetComponent<PageCarousel>();
    EXPECT_EQ(pages->StartingPage, 1);
    EXPECT_FLOAT_EQ(pages->TransitionSeconds, 0.5f);
    EXPECT_EQ(pages->OnPageSelected.GetPersistentEventCount(), 1);
    EXPECT_EQ(Logs().Count(LogLevel::Error), 0u);
}

TEST_F(UiContentTest, AMistakeInAUiFieldNamesTheFileAndTheField) {
    struct Case {
        const char* Path;
        const char* Message;
    };
    const Case cases[] = {
        {"Bad/MisspeltField", "unknown field 'Colour' of Image"},
        {"Bad/UnknownEnumName", "unknown name 'Sideways'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Path);
        // Without clearing, the error of the case before could satisfy the checks of this one.
        Logs().Clear();
        EXPECT_EQ(Resources::Load<Template>(c.Path), nullptr);
        // The log has to name the whole file, for example "assets/Bad/MisspeltField.json", as well
        // as the mistake itself, so that an author can find it.
        EXPECT_TRUE(Logs().Contains(LogLevel::Error, std::string("assets/") + c.Path + ".json")) << c.Path;
        EXPECT_TRUE(Logs().Contains(LogLevel::Error, c.Message));
    }
}

}  // namespace
}  // namespace quillon::testing::uicontent

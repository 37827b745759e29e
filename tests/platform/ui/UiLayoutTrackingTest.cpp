/*
 * Checks when the UI system lays canvases out, by counting its layout passes as well as looking at
 * the result. Tests build a scene, let it settle, make a change and read how far the pass counter
 * moves over the next frame: a changed layout input costs its canvas a pass, and other changes
 * cost none. Placement snapshots then confirm that the frame's update gives the same positions and
 * rectangles as rebuilding the whole subtree. The counter covers the canvases together, so objects
 * left over from an earlier scene would distort the counts.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/object/Transform.h"
#include "platform/tween/UiTweens.h"
#include "platform/ui/UiSystem.h"
#include "platform/ui/UiTestSupport.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/graphics/Sprite.h"
#include "platform/ui/graphics/TextLabel.h"
#include "platform/ui/layout/ContentSizeFitter.h"
#include "platform/ui/layout/LayoutElement.h"
#include "platform/ui/layout/LayoutGroup.h"
#include "platform/ui/layout/LayoutRebuilder.h"

using namespace quillon::platform;
using quillon::testing::UiFixture;

namespace {

// A HUD canvas (a panel with a corner badge, a row group, a fitted label, a loose element), a
// second canvas, and a world object carrying a world-space canvas (a health bar).
struct Hud {
    // These pointers own nothing. Once a case destroys an object, such as A's, the matching
    // pointer must not be used again.
    GameObject* Main = nullptr;
    RectTransform* Panel = nullptr;
    RectTransform* Badge = nullptr;
    TextLabel* PanelText = nullptr;
    HorizontalLayoutGroup* Row = nullptr;
    LayoutElement* A = nullptr;
    Image* B = nullptr;
    TextLabel* RowLabel = nullptr;
    ContentSizeFitter* Fitter = nullptr;
    TextLabel* Fitted = nullptr;
    RectTransform* Loose = nullptr;
    Button* Play = nullptr;
    GameObject* Other = nullptr;
    GameObject* Mover = nullptr;
    GameObject* Bar = nullptr;
};

class UiLayoutTrackingTest : public UiFixture {
protected:
    // Ends by stepping a frame, so the first layout of the new canvases is already counted when a
    // test starts measuring.
    Hud Build() {
        Hud h;
        h.Main = MakeCanvas("Hud");
        h.Panel = MakeRect(h.Main, "Panel", {-300, 100}, {400, 300});
        h.Badge = MakeRect(h.Panel->GetGameObject(), "Badge", {-5, -5}, {40, 30});
        h.Badge->SetAnchors({1, 1}, {1, 1});
        GameObject* text = CreateUiObject("Timer", h.Panel->GetGameObject());
        // Stretches over the panel, which has no layout group or fitter, so nothing in this scene
        // sizes itself by the text. The test of non-layout changes relies on that.
        text->GetComponent<RectTransform>()->StretchToParent();
        h.PanelText = text->AddComponent<TextLabel>();
        h.PanelText->SetText("0:30");

        RectTransform* row = MakeRect(h.Main, "Row", {0, -200}, {600, 100});
        h.Row = row->GetGameObject()->AddComponent<HorizontalLayoutGroup>();
        h.Row->ChildForceExpandWidth = false;
        h.Row->Spacing = 10;
        GameObject* a = CreateUiObject("A", row->GetGameObject());
        a->AddComponent<Image>();
        h.A = a->AddComponent<LayoutElement>();
        h.A->PreferredWidth = 100;
        h.B = CreateUiObject("B", row->GetGameObject())->AddComponent<Image>();
        h.RowLabel = CreateUiObject("Label", row->GetGameObject())->AddComponent<TextLabel>();
        h.RowLabel->SetText("Gold");

        RectTransform* fitted = MakeRect(h.Main, "Fitted", {300, 100}, {10, 10});
        h.Fitter = fitted->GetGameObject()->AddComponent<ContentSizeFitter>();
        // Only the width is fitted, which leaves the vertical axis for the "fitter field" case to
        // switch on.
        h.Fitter->HorizontalFit = ContentSizeFitter::FitMode::PreferredSize;
        h.Fitted = fitted->GetGameObject()->AddComponent<TextLabel>();
        h.Fitted->FontSize = 20;
        h.Fitted->SetText("Level 3");
        h.Loose = MakeRect(h.Main, "Loose", {0, 200}, {70, 40});
        h.Play = MakeButton(h.Main, "Play", {400, -100});

        h.Other = MakeCanvas("Other", 5);
        MakeImage(h.Other, "Icon", {0, 0}, {50, 50});

        h.Mover = GameObject::Create("Enemy");
        h.Bar = CreateUiObject("HealthBar", h.Mover);
        h.Bar->AddComponent<Canvas>()->Mode = RenderMode::WorldSpace;
        h.Bar->GetComponent<RectTransform>()->SetSizeDelta({2, 0.3f});
        MakeImage(h.Bar, "Fill", {0, 0}, {2, 0.3f});
        StepFrames();
        return h;
    }

    std::uint64_t Passes() { return Engine().Service<UiSystem>().LayoutPasses(); }
    // The counter is cumulative, so a frame's cost is the difference across the step. Changes made
    // before the call are included, because their layout waits for that frame.
    std::uint64_t PassesOfOneFrame() {
        const std::uint64_t before = Passes();
        StepFrames();
        return Passes() - before;
    }

    // Every element's local position and rectangle under `root`, in tree order.
    static std::vector<float> Placement(const GameObject* root) {
        std::vector<float> out;
        // Adds three floats per object and four more where there is a RectTransform, so adding or
        // removing an object changes the length as well as the values.
        root->Walk(true, [&out](const GameObject& go) {
            const Vector3 p = go.GetTransform()->LocalPosition();
            out.insert(out.end(), {p.x, p.y, p.z});
            if (const RectTransform* rt = go.GetComponent<RectTransform>()) {
                const Rect r = rt->GetRect();
                out.insert(out.end(), {r.X, r.Y, r.Width, r.Height});
            }
            return true;
        });
        return out;
    }

    static void ExpectSame(const std::vector<float>& a, const std::vector<float>& b, const std::string& what) {
        // Guards the indexing below: a length mismatch ends this helper at once, though the
        // calling test carries on.
        ASSERT_EQ(a.size(), b.size()) << what;
        for (std::size_t i = 0; i < a.size(); ++i) EXPECT_NEAR(a[i], b[i], 1e-3f) << what << " value " << i;
    }
};

TEST_F(UiLayoutTrackingTest, AnIdleFrameLaysOutNothing) {
    Hud h = Build();
    EXPECT_GE(Passes(), 3u);  // both overlay canvases and the health bar, once
    EXPECT_EQ(PassesOfOneFrame(), 0u);
    EXPECT_EQ(PassesOfOneFrame(), 0u);
    // Drawing and hit tests ask for current layout too; nothing is out of date.
    std::vector<UiDrawItem> items;
    Engine().Service<UiSystem>().CollectDrawList(items);
    std::vector<RaycastResult> hits;
    Engine().Service<UiSystem>().RaycastAll(Centre(), hits);
    EXPECT_EQ(PassesOfOneFrame(), 0u);
    (void)h;
}

// Each input change lays out its canvas (and no other) on the next frame, with the same result as
// a layout from scratch, and the frame after is idle again.
TEST_F(UiLayoutTrackingTest, EachKindOfInputChangeLaysOutItsCanvasOnTheNextFrame) {
    auto sprite = std::make_shared<Sprite>("coin", "", Rect(0, 0, 64, 32));
    struct Case {
        std::string Name;
        std::function<void(Hud&)> Change;
        // Where false, the placement may come out unchanged, so it is not compared with the one
        // before. Disabling the row group, for example, costs a pass but need not move its
        // children.
        bool Visible = true;     // the change moves or resizes something
        // Screen size feeds the second overlay canvas too, so the pass count may exceed 1 and just
        // a lower bound is checked.
        bool AllCanvases = false;  // a screen-wide input: every canvas may lay out
    };
    // Changes arrive in two ways: through calls such as SetAnchors or SetParent, and through
    // assignments to members such as Spacing or Padding.Left, where no setter is called and the
    // new value still has to be noticed by the next frame.
    const std::vector<Case> cases = {
        {"anchored position", [](Hud& h) { h.Badge->SetAnchoredPosition({-20, -10}); }},
        {"size delta", [](Hud& h) { h.Row->GetGameObject()->GetComponent<RectTransform>()->SetSizeDelta({800, 120}); }},
        {"anchors", [](Hud& h) { h.Badge->SetAnchors({0, 1}, {0, 1}); }},
        {"pivot", [](Hud& h) { h.Panel->SetPivot({0, 0}); }},
        {"offset min", [](Hud& h) { h.Panel->SetOffsetMin({-250, -20}); }},
        {"offset max", [](Hud& h) { h.Panel->SetOffsetMax({-50, 300}); }},
        {"stretched", [](Hud& h) { h.Loose->StretchToParent(); }},
        {"size along an axis", [](Hud& h) { h.Loose->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, 90); }},
        {"new parent", [](Hud& h) { h.Loose->GetTransform()->SetParent(h.Row->GetTransform(), false); }},
        {"sibling order", [](Hud& h) { h.A->GetTransform()->SetSiblingIndex(2); }},
        {"child added", [](Hud& h) { CreateUiObject("New", h.Row->GetGameObject())->AddComponent<LayoutElement>()->PreferredWidth = 40; }},
        {"child destroyed", [](Hud& h) { DestroyImmediate(h.A->GetGameObject()); }},
        {"child deactivated", [](Hud& h) { h.A->GetGameObject()->SetActive(false); }},
        {"rect transform added", [](Hud& h) {
             // The child starts without a RectTransform, so it is the later AddComponent that has
             // to bring it into the row's layout.
             GameObject* plain = h.Row->GetGameObject()->CreateChild("Plain");
             plain->AddComponent<RectTransform>()->SetSizeDelta({30, 30});
         }},
        {"instantiated under the row", [](Hud& h) { Instantiate(*h.A->GetGameObject(), h.Row->GetTransform()); }},
        {"layout element disabled", [](Hud& h) { h.A->SetEnabled(false); }},
        {"layout element destroyed", [](Hud& h) { DestroyImmediate(h.A); }},
        {"layout group disabled", [](Hud& h) { h.Row->SetEnabled(false); }, false},
        {"fitter disabled", [](Hud& h) { h.Fitter->SetEnabled(false); }, false},
        {"graphic disabled", [](Hud& h) { h.RowLabel->SetEnabled(false); }},
        {"text", [](Hud& h) { h.Fitted->SetText("Level 3 of 12"); }},
        {"font size", [](Hud& h) { h.Fitted->FontSize = 40; }},
        {"sprite", [sprite](Hud& h) { h.B->Sprite = sprite; }},
        {"layout element field", [](Hud& h) { h.A->PreferredWidth = 180; }},
        {"layout group field", [](Hud& h) { h.Row->Spacing = 30; }},
        {"layout group padding", [](Hud& h) { h.Row->Padding.Left = 25; }},
        {"fitter field", [](Hud& h) { h.Fitter->VerticalFit = ContentSizeFitter::FitMode::PreferredSize; }},
        {"force rebuild", [](Hud& h) { LayoutRebuilder::ForceRebuildLayoutImmediate(h.Row->GetGameObject()->GetComponent<RectTransform>()); }, false},
        {"marked for rebuild", [](Hud& h) { LayoutRebuilder::MarkLayoutForRebuild(h.Badge); }, false},
        {"root canvas moved", [](Hud& h) { h.Main->GetTransform()->SetPosition(Vector3(10, 10, 0)); }, false},
        {"screen size", [](Hud&) { Screen::SetSize(1024, 768); }, true, true},
        {"scale factor", [](Hud& h) { h.Main->GetComponent<Canvas>()->SetScaleFactor(2); }},
        {"canvas scaler added", [](Hud& h) { h.Main->AddComponent<CanvasScaler>()->ScaleFactor = 1.5f; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // Undoes the "screen size" case, whose change is global and would otherwise carry over
        // into the next scene.
        Screen::SetSize(1280, 720);
        Hud h = Build();
        EXPECT_EQ(PassesOfOneFrame(), 0u);
        const std::vector<float> before = Placement(h.Main);
        c.Change(h);
        const std::uint64_t passes = PassesOfOneFrame();
        if (c.AllCanvases) {
            EXPECT_GE(passes, 1u);
        } else {
            // Exactly one: the other two canvases stay untouched, and a case with several writes,
            // such as adding a child and its layout element, still costs a single pass.
            EXPECT_EQ(passes, 1u);
        }
        const std::vector<float> framed = Placement(h.Main);
        if (c.Visible) {
            EXPECT_NE(framed, before);
        }
        // Recomputes the subtree without relying on what was marked as changed, so an element the
        // frame wrongly skipped shows up as a difference.
        LayoutRebuilder::RebuildSubtree(h.Main);
        ExpectSame(framed, Placement(h.Main), "after a frame as from scratch");
        EXPECT_EQ(PassesOfOneFrame(), 0u) << "the pass's own writes mark nothing";
        // Canvases left alive from this scene would add to the next case's counts. The pointers in
        // h are dead from here on.
        for (GameObject* root : AllRootObjects()) DestroyImmediate(root);
    }
}

TEST_F(UiLayoutTrackingTest, ACanvasScalerFieldAndATweenOfALayoutElementLayOutAgain) {
    Hud h = Build();
    auto* scaler = h.Main->AddComponent<CanvasScaler>();
    StepFrames();
    EXPECT_EQ(PassesOfOneFrame(), 0u);
    scaler->ScaleFactor = 2;
    EXPECT_EQ(PassesOfOneFrame(), 1u);
    EXPECT_NEAR(h.Main->GetComponent<RectTransform>()->GetRect().Width, 640, 0.01f);

    // A's preferred width goes from 100 to 240 in 0.1 s, and stepping 0.2 s takes in the whole
    // tween. The value changes over several frames, so at least two passes are expected, and once
    // it has finished the next frame is idle again.
    DOPreferredSize(h.A, Vector2(240, 60), 0.1f);
    const std::uint64_t before = Passes();
    StepSeconds(0.2);
    EXPECT_GE(Passes() - before, 2u);
    EXPECT_NEAR(h.A->GetComponent<RectTransform>()->GetRect().Width, 240, 0.01f);
    EXPECT_EQ(PassesOfOneFrame(), 0u);
}

// The cases run in turn on one scene, so each starts from what the previous one left behind.
TEST_F(UiLayoutTrackingTest, WorldChangesAndNonLayoutUiChangesLayOutNothing) {
    Hud h = Build();
    std::vector<GameObject*> crowd;
    for (int i = 0; i < 50; ++i) crowd.push_back(GameObject::Create("Soldier"));
    StepFrames();
    const struct {
        std::string Name;
        std::function<void()> Change;
    } cases[] = {
        {"world objects move", [&] {
             for (std::size_t i = 0; i < crowd.size(); ++i) {
                 crowd[i]->GetTransform()->SetPosition(Vector3(static_cast<float>(i), 0, 3));
                 crowd[i]->GetTransform()->Rotate(Vector3(0, 15, 0));
             }
         }},
        {"the health bar's owner moves", [&] { h.Mover->GetTransform()->SetPosition(Vector3(5, 0, 9)); }},
        {"world objects come and go", [&] {
             GameObject::Create("Arrow")->CreateChild("Tip");
             Destroy(crowd.back());
             crowd.pop_back();
             crowd.front()->SetActive(false);
         }},
        {"a text no layout reads", [&] { h.PanelText->SetText("0:29"); }},
        {"colours and fills", [&] {
             h.B->SetColor(Color(1, 0, 0, 1));
             // B takes part in the row, but colour and fill amount affect how it is drawn and not
             // its preferred size.
             h.B->SetFillAmount(0.5f);
         }},
        {"a button turned off and on", [&] {
             h.Play->SetEnabled(false);
             h.Play->SetEnabled(true);
         }},
        {"a UI element turned by its transform", [&] { h.Loose->GetTransform()->SetLocalEulerAngles(Vector3(0, 0, 30)); }},
        {"a setter given the value it has", [&] { h.Badge->SetAnchoredPosition(h.Badge->AnchoredPosition()); }},
    };
    for (const auto& c : cases) {
        c.Change();
        EXPECT_EQ(PassesOfOneFrame(), 0u) << c.Name;
    }
}

TEST_F(UiLayoutTrackingTest, CanvasesTurnedOnLateAreLaidOutAndDestroyedOnesAreForgotten) {
    // A screen canvas below a world object that starts hidden, and a health-bar copy.
    GameObject* holder = GameObject::Create("Holder");
    // Hidden before the canvas is added, so the canvas sits through a frame while inactive and has
    // to be picked up when the holder is switched on.
    holder->SetActive(false);
    GameObject* late = CreateUiObject("Late", holder);
    late->AddComponent<Canvas>();
    RectTransform* corner = MakeRect(late, "Corner", {-10, -10}, {20, 20});
    corner->SetAnchors({1, 1}, {1, 1});
    StepFrames();
    holder->SetActive(true);
    StepFrames();
    // The right edge of a 1280 wide canvas is 640 from its centre, so the corner sits at 630 once
    // it has been laid out.
    EXPECT_NEAR(corner->GetTransform()->LocalPosition().x, 640 - 10, 0.01f);

    Hud h = Build();
    // The source bar is already laid out, so the pass counted below belongs to the copy, which
    // needs its own even though its values are equal.
    GameObject* copy = Instantiate(*h.Bar, h.Mover->GetTransform());
    const std::uint64_t before = Passes();
    StepFrames();
    EXPECT_EQ(Passes() - before, 1u) << "the copy, once";
    DestroyImmediate(copy);
    DestroyImmediate(late);
    EXPECT_EQ(PassesOfOneFrame(), 0u);
}

TEST_F(UiLayoutTrackingTest, ACanvasTurnedOffLeavesItsNestedCanvasLaidOutAsARoot) {
    // The inner canvas is laid out as a root first, then nested while the outer one is on.
    GameObject* outer = MakeCanvas("Outer");
    outer->GetComponent<Canvas>()->SetEnabled(false);
    GameObject* inner = CreateUiObject("Inner", outer);
    inner->AddComponent<Canvas>();
    // Has no effect while the canvas is a root, whose size follows the screen, but must survive
    // that time and apply once the canvas is nested.
    inner->GetComponent<RectTransform>()->SetSizeDelta({100, 100});
    RectTransform* box = MakeRect(inner, "Box", {-10, -10}, {20, 20});
    box->SetAnchors({1, 1}, {1, 1});
    StepFrames();
    outer->GetComponent<Canvas>()->SetEnabled(true);
    StepFrames();
    // Half of the inner canvas's own width of 100, less 10, gives 40.
    EXPECT_NEAR(box->GetTransform()->LocalPosition().x, 50 - 10, 0.01f);
    outer->GetComponent<Canvas>()->SetEnabled(false);
    StepFrames();
    // Back to half of 1280, less 10. Nothing was written to the inner canvas itself, so disabling
    // the outer one has to be enough to lay it out again.
    EXPECT_NEAR(box->GetTransform()->LocalPosition().x, 640 - 10, 0.01f);
    const std::vector<float> framed = Placement(inner);
    LayoutRebuilder::RebuildSubtree(inner);
    ExpectSame(framed, Placement(inner), "the inner canvas as a root");
}

}  // namespace

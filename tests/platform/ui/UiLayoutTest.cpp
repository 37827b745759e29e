/*
 * Builds small UI hierarchies and compares the rectangles, sizes, draw alpha and callback counts
 * they produce with hand-worked numbers. Tests set anchors, group settings or component fields,
 * then let layout run through a direct rebuild or a stepped frame, or simply read a value that has
 * to be current when asked for. Screen y grows upwards, and the numbers assume a 1280 x 720
 * screen, so an element placed at {0, 0} under the root canvas is centred on (640, 360).
 */
#include <gtest/gtest.h>

#include <cctype>
#include <limits>
#include <string>
#include <vector>

#include "platform/ui/UiTestSupport.h"
#include "platform/object/Transform.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/ChildrenChangedNotifier.h"
#include "platform/ui/layout/ContentSizeFitter.h"
#include "platform/ui/layout/LayoutElement.h"
#include "platform/ui/layout/LayoutGroup.h"
#include "platform/ui/layout/LayoutRebuilder.h"

using namespace quillon::platform;
using quillon::testing::UiFixture;

namespace {

// Allows a hundredth of a unit for float rounding. Table-driven callers pass the case name or
// number in `what`, so a failure tells which row broke.
void ExpectRect(const Rect& r, float x, float y, float w, float h, const std::string& what) {
    EXPECT_NEAR(r.X, x, 0.01f) << what;
    EXPECT_NEAR(r.Y, y, 0.01f) << what;
    EXPECT_NEAR(r.Width, w, 0.01f) << what;
    EXPECT_NEAR(r.Height, h, 0.01f) << what;
}

class UiLayoutTest : public UiFixture {};

TEST_F(UiLayoutTest, AnchorsPivotAndOffsetsPlaceTheRectangleOnScreen) {
    GameObject* canvas = MakeCanvas("Canvas");
    ExpectRect(canvas->GetComponent<RectTransform>()->ScreenRect(), 0, 0, 1280, 720, "root canvas covers the screen");

    // Stretched over the parent with 10 px margins left/bottom and 20 px right/top.
    RectTransform* panel = MakeRect(canvas, "Panel", {0, 0}, {0, 0});
    panel->SetAnchors({0, 0}, {1, 1});
    panel->SetOffsetMin({10, 10});
    panel->SetOffsetMax({-20, -20});
    ExpectRect(panel->ScreenRect(), 10, 10, 1250, 690, "stretched panel");
    // With stretched anchors the size delta is the difference of the offsets, -20 - 10 per axis,
    // meaning 30 less than the parent: 1280 - 30 = 1250 wide, 720 - 30 = 690 high.
    EXPECT_EQ(panel->SizeDelta(), Vector2(-30, -30));

    // Top-right corner anchor, pivot at its own top-right, pulled in by (-5, -5).
    RectTransform* badge = MakeRect(panel->GetGameObject(), "Badge", {-5, -5}, {40, 30});
    badge->SetAnchors({1, 1}, {1, 1});
    badge->SetPivot({1, 1});
    // The panel's top-right corner is at (1260, 700). The pivot lands 5 short of it on both axes,
    // at (1255, 695), and the badge extends left and down from there to (1215, 665).
    ExpectRect(badge->ScreenRect(), 1260 - 5 - 40, 700 - 5 - 30, 40, 30, "corner badge");

    // A position set on the Transform is read back as the anchored position.
    badge->GetTransform()->SetPosition(Vector3(1000, 500, 0));
    const Vector2 anchored = badge->AnchoredPosition();
    EXPECT_NEAR(anchored.x, 1000 - 1260, 0.01f);
    EXPECT_NEAR(anchored.y, 500 - 700, 0.01f);

    // The parent grows: the anchored offset stays, the corner follows.
    panel->SetOffsetMax({0, 0});
    Canvas::ForceUpdateCanvases();
    // The panel's corner went from 1260 to 1280 while the anchored x stayed -260, so the badge is
    // now at 1020 instead of the 1000 set above.
    EXPECT_NEAR(badge->GetTransform()->Position().x, 1280 - 260, 0.01f);
}

TEST_F(UiLayoutTest, CanvasScalerScalesCanvasUnitsToScreenPixels) {
    GameObject* canvasGo = MakeCanvas("Canvas");
    auto* scaler = canvasGo->AddComponent<CanvasScaler>();
    scaler->UiScaleMode = CanvasScaler::ScaleMode::ScaleWithScreenSize;
    scaler->ReferenceResolution = {640, 360};
    Canvas* canvas = canvasGo->GetComponent<Canvas>();
    // The screen is exactly twice the reference on both axes, so width and height agree on the
    // factor and no weighting between them can change it.
    EXPECT_FLOAT_EQ(canvas->ScaleFactor(), 2.0f);
    EXPECT_EQ(canvas->CanvasSize(), Vector2(640, 360));

    RectTransform* box = MakeRect(canvasGo, "Box", {10, 0}, {50, 20});
    // Canvas units double on the way to the screen: the centre moves 10 units, 20 px, to 660, and
    // the box spans x 610..710 and y 340..380. The point (550, 360) below is level with it but 60
    // px too far left.
    ExpectRect(box->ScreenRect(), 640 + 20 - 50, 360 - 20, 100, 40, "scaled box");
    EXPECT_TRUE(box->ContainsScreenPoint({660, 360}));
    EXPECT_FALSE(box->ContainsScreenPoint({550, 360}));

    // A zero scale shows (and hits) nothing.
    box->GetTransform()->SetLocalScale(Vector3(0, 0, 1));
    // This point hit the box before the scale was set. A zero scale has no inverse, which a hit
    // test that maps the point into local space has to allow for.
    EXPECT_FALSE(box->ContainsScreenPoint({660, 360}));
}

// Children of 100 x 40 and 60 x 40 in a 400 x 200 row or column.
struct RowCase {
    const char* Name;
    bool Vertical;
    TextAnchor Alignment;
    // When true, the group sets the children's sizes on both axes from their layout elements; when
    // false, they keep the size delta they were created with.
    bool ControlSize;
    bool Expand;
    std::vector<Rect> Expected;  // screen rects of the two children
};

class UiLayoutGroupTest : public UiLayoutTest, public ::testing::WithParamInterface<RowCase> {};

// Runs once per RowCase. The group also holds an ignored and an inactive child, which must take
// neither a slot nor spacing; if one did, A and B would miss their expected places.
TEST_P(UiLayoutGroupTest, RowsAndColumnsHonourPaddingSpacingAlignmentAndSizing) {
    const RowCase& c = GetParam();
    GameObject* canvas = MakeCanvas("Canvas");
    // Group rectangle: x 440..840, y 260..460 on screen.
    RectTransform* group = MakeRect(canvas, "Group", {0, 0}, {400, 200});
    HorizontalOrVerticalLayoutGroup* layout;
    if (c.Vertical) {
        layout = group->GetGameObject()->AddComponent<VerticalLayoutGroup>();
    } else {
        layout = group->GetGameObject()->AddComponent<HorizontalLayoutGroup>();
    }
    // The order is left, right, top, bottom: 440 + 10 and 840 - 20 give x 450..820, while 260 + 15
    // and 460 - 5 give y 275..455. Four different values make a swapped side show up as a wrong
    // position.
    layout->Padding = RectOffset{10, 20, 5, 15};
    layout->Spacing = 8;
    layout->ChildAlignment = c.Alignment;
    layout->ChildControlWidth = layout->ChildControlHeight = c.ControlSize;
    layout->ChildForceExpandWidth = layout->ChildForceExpandHeight = c.Expand;

    RectTransform* a = MakeRect(group->GetGameObject(), "A", {0, 0}, {100, 40});
    RectTransform* b = MakeRect(group->GetGameObject(), "B", {0, 0}, {60, 40});
    // Preferred sizes for controlled children come from layout elements.
    for (auto* child : {a, b}) {
        // Copies the size delta while it is still the one given at creation, since a rebuild with
        // controlled sizes overwrites it.
        auto* e = child->GetGameObject()->AddComponent<LayoutElement>();
        e->PreferredWidth = child->SizeDelta().x;
        e->PreferredHeight = child->SizeDelta().y;
    }
    RectTransform* ignored = MakeRect(group->GetGameObject(), "Ignored", {0, 0}, {10, 10});
    ignored->GetGameObject()->AddComponent<LayoutElement>()->IgnoreLayout = true;
    MakeRect(group->GetGameObject(), "Hidden", {0, 0}, {10, 10})->GetGameObject()->SetActive(false);

    LayoutRebuilder::ForceRebuildLayoutImmediate(group);
    // In the lower right case the 168 wide row ends at 820, so A starts at 652 and B at 652 + 100
    // + 8 = 760. In the upper left column A hangs from the top edge at 455 - 40 = 415, and B
    // follows at 415 - 8 - 40 = 367.
    ExpectRect(a->ScreenRect(), c.Expected[0].X, c.Expected[0].Y, c.Expected[0].Width, c.Expected[0].Height,
               std::string(c.Name) + " A");
    ExpectRect(b->ScreenRect(), c.Expected[1].X, c.Expected[1].Y, c.Expected[1].Width, c.Expected[1].Height,
               std::string(c.Name) + " B");
    ExpectRect(ignored->ScreenRect(), 635, 355, 10, 10, std::string(c.Name) + " ignored child stays put");
}

// Inner area: x 450..820 (370 wide), y 275..455 (180 high; top edge 455).
INSTANTIATE_TEST_SUITE_P(
    Cases, UiLayoutGroupTest,
    ::testing::Values(
        RowCase{"row upper left, fixed sizes", false, TextAnchor::UpperLeft, false, false,
                {Rect(450, 415, 100, 40), Rect(558, 415, 60, 40)}},
        RowCase{"row middle centre, fixed sizes", false, TextAnchor::MiddleCenter, false, false,
                // content 168 wide centred in 370: starts at 450 + 101; centred in 180 high.
                {Rect(551, 345, 100, 40), Rect(659, 345, 60, 40)}},
        RowCase{"row lower right, fixed sizes", false, TextAnchor::LowerRight, false, false,
                {Rect(652, 275, 100, 40), Rect(760, 275, 60, 40)}},
        RowCase{"row controlled and expanded", false, TextAnchor::UpperLeft, true, true,
                // 370 - 8 = 362 shared: preferred 100 and 60, the surplus 202 split evenly.
                {Rect(450, 275, 201, 180), Rect(659, 275, 161, 180)}},
        RowCase{"column upper left, fixed sizes", true, TextAnchor::UpperLeft, false, false,
                {Rect(450, 415, 100, 40), Rect(450, 367, 60, 40)}},
        RowCase{"column lower centre, controlled, not expanded", true, TextAnchor::LowerCenter, true, false,
                // preferred sizes; block of 88 at the bottom; each centred across.
                {Rect(450 + 135, 275 + 48, 100, 40), Rect(450 + 155, 275, 60, 40)}}),
    [](const ::testing::TestParamInfo<RowCase>& info) {
        // GoogleTest wants unique names made of letters, digits and underscores, so case names
        // must still differ after this replacement. "row upper left, fixed sizes" becomes
        // row_upper_left__fixed_sizes, with one underscore each for the comma and the space.
        std::string n = info.param.Name;
        for (char& ch : n) {
            if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
        }
        return n;
    });

TEST_F(UiLayoutTest, GridFillsCellsFromTheStartCornerWithAConstraint) {
    GameObject* canvas = MakeCanvas("Canvas");
    RectTransform* group = MakeRect(canvas, "Grid", {0, 0}, {400, 300});  // x 440..840, y 210..510
    auto* grid = group->GetGameObject()->AddComponent<GridLayoutGroup>();
    grid->Padding = RectOffset{10, 10, 10, 10};
    grid->CellSize = {50, 40};
    grid->Spacing = {5, 6};
    grid->Constraint = GridLayoutGroup::ConstraintKind::FixedColumnCount;
    grid->ConstraintCount = 3;
    std::vector<RectTransform*> cells;
    for (int i = 0; i < 5; ++i) cells.push_back(MakeRect(group->GetGameObject(), "C" + std::to_string(i), {0, 0}, {1, 1}));

    LayoutRebuilder::ForceRebuildLayoutImmediate(group);
    // Padding leaves x 450..830 and y 220..500. Columns step by 50 + 5 = 55 and rows by 40 + 6 =
    // 46, so cell 2 sits 110 right of cell 0 and cell 3 wraps to y = 414.
    ExpectRect(cells[0]->ScreenRect(), 450, 500 - 40, 50, 40, "cell 0");
    ExpectRect(cells[2]->ScreenRect(), 450 + 110, 460, 50, 40, "cell 2");
    ExpectRect(cells[3]->ScreenRect(), 450, 460 - 46, 50, 40, "cell 3 starts row 2");
    // Axis 1 is the vertical one. Five cells in three columns need two rows: 20 of padding, 80 of
    // cells and one gap make 106, whatever the group's actual height of 300.
    EXPECT_FLOAT_EQ(grid->CalculateLayout(1).Preferred, 20 + 40 * 2 + 6);

    // From the lower right, filling columns first, centred.
    grid->StartCorner = GridLayoutGroup::Corner::LowerRight;
    grid->StartAxis = GridLayoutGroup::StartAxisKind::Vertical;
    grid->Constraint = GridLayoutGroup::ConstraintKind::FixedRowCount;
    grid->ConstraintCount = 2;
    grid->ChildAlignment = TextAnchor::MiddleCenter;
    LayoutRebuilder::ForceRebuildLayoutImmediate(group);
    // 3 columns x 2 rows: 160 x 86 centred in the 380 x 280 inner area.
    const float left = 450 + (380 - 160) / 2.0f;
    const float top = 500 - (280 - 86) / 2.0f;
    // Here left is 560 and top is 403. The first cell takes the last column and bottom row at
    // (670, 317), the second goes above it at y = 363, and the third starts the next column
    // leftwards at x = 615.
    ExpectRect(cells[0]->ScreenRect(), left + 110, top - 86, 50, 40, "first cell at the lower right");
    ExpectRect(cells[1]->ScreenRect(), left + 110, top - 40, 50, 40, "second cell above it");
    ExpectRect(cells[2]->ScreenRect(), left + 55, top - 86, 50, 40, "third cell one column left");
}

TEST_F(UiLayoutTest, FlexibleGridWithTinyCellsKeepsEveryCellInTheFirstRow) {
    // More cells fit across than an int counts: still one row, not one column.
    GameObject* canvas = MakeCanvas("Canvas");
    // 1e12 / 50 is 2e10 columns, about ten times what a 32-bit int holds, and converting an
    // out-of-range float to int is undefined in C++, so the count has to be bounded while it is
    // still a float.
    RectTransform* group = MakeRect(canvas, "Grid", {0, 0}, {1e12f, 300});
    auto* grid = group->GetGameObject()->AddComponent<GridLayoutGroup>();
    grid->CellSize = {50, 40};
    grid->Spacing = {0, 0};
    std::vector<RectTransform*> cells;
    for (int i = 0; i < 3; ++i) cells.push_back(MakeRect(group->GetGameObject(), "C" + std::to_string(i), {0, 0}, {1, 1}));
    LayoutRebuilder::ForceRebuildLayoutImmediate(group);
    // Only Y is compared: near x = -5e11 neighbouring floats lie 32768 apart, so 50 wide steps
    // between cells vanish.
    for (RectTransform* cell : cells) EXPECT_FLOAT_EQ(cell->ScreenRect().Y, cells[0]->ScreenRect().Y) << cell->GetGameObject()->Name();
    EXPECT_FLOAT_EQ(grid->CalculateLayout(1).Min, 40.0f) << "one row tall";
}

// Heights flow up and widths flow down: the rows' preferred heights feed the column, the fitter on
// the same object turns the column's preferred height into the list's size, and the list's width
// of 300 is handed to the rows.
TEST_F(UiLayoutTest, FitterSizesToNestedGroupAndLayoutFollowsEachFrame) {
    GameObject* canvas = MakeCanvas("Canvas");
    RectTransform* list = MakeRect(canvas, "List", {0, 0}, {300, 10});
    auto* column = list->GetGameObject()->AddComponent<VerticalLayoutGroup>();
    column->Spacing = 4;
    column->Padding = RectOffset{0, 0, 3, 3};
    column->ChildForceExpandHeight = false;
    list->GetGameObject()->AddComponent<ContentSizeFitter>()->VerticalFit = ContentSizeFitter::FitMode::PreferredSize;
    auto addRow = [&](float h) {
        RectTransform* row = MakeRect(list->GetGameObject(), "Row", {0, 0}, {10, 10});
        row->GetGameObject()->AddComponent<LayoutElement>()->PreferredHeight = h;
        return row;
    };
    addRow(20);
    RectTransform* second = addRow(30);
    StepFrames(1);
    EXPECT_FLOAT_EQ(list->Size().y, 3 + 20 + 4 + 30 + 3);
    EXPECT_FLOAT_EQ(second->Size().x, 300);

    // A tween of the preferred height (here: a plain write) shows after the next frame's pass.
    second->GetGameObject()->GetComponent<LayoutElement>()->PreferredHeight = 50;
    StepFrames(1);
    EXPECT_FLOAT_EQ(list->Size().y, 3 + 20 + 4 + 50 + 3);
}

TEST_F(UiLayoutTest, ChildrenChangedNotifiesOnceForAddRemoveAndReorderButNotForItsOwnChanges) {
    GameObject* canvas = MakeCanvas("Canvas");
    GameObject* parent = CreateUiObject("Parent", canvas);
    auto* notifier = parent->AddComponent<ChildrenChangedNotifier>();
    int calls = 0;
    GameObject* madeByListener = nullptr;
    notifier->ChildrenChanged.Add([&] {
        ++calls;
        // Edits the watched children from inside the callback, once only. If the notifier kept the
        // child list from before the call, the separator would be reported as a new change on the
        // next frame.
        if (!madeByListener) madeByListener = CreateUiObject("Separator", parent);
    });
    StepFrames(1);
    EXPECT_EQ(calls, 0) << "the children at the start are the baseline";

    GameObject* a = CreateUiObject("A", parent);
    CreateUiObject("B", parent);
    StepFrames(1);
    EXPECT_EQ(calls, 1);
    StepFrames(2);
    EXPECT_EQ(calls, 1) << "the listener's own child is not reported back";

    // The children stay the same and only their order changes, so comparing counts would miss it.
    // Check notifies before it returns, which is why the call count can be read straight after.
    a->GetTransform()->SetAsLastSibling();
    EXPECT_TRUE(notifier->Check());
    EXPECT_EQ(calls, 2);
    Destroy(a);
    StepFrames(2);
    EXPECT_EQ(calls, 3);
}

// Adds components to its own object when the children change (a list that decorates itself).
class DecoratingHandler : public Behaviour, public IChildrenChangedHandler {
    QUILLON_COMPONENT(DecoratingHandler)

public:
    int Calls = 0;
    bool Throw = false;
    // Grows the component set of the very object whose handlers are being called, so a notifier
    // walking that set directly would see it change mid-walk. The count rises before the throw, so
    // a failed call is counted too.
    void OnTransformChildrenChanged() override {
        ++Calls;
        for (int i = 0; i < 8; ++i) GetGameObject()->AddComponent<LayoutElement>();
        // An int is not a std::exception, so only a catch-all stops it.
        if (Throw) throw 42;
    }
};

TEST_F(UiLayoutTest, ChildrenChangedHandlersMayAddComponentsOrThrowAnything) {
    GameObject* canvas = MakeCanvas("Canvas");
    GameObject* parent = CreateUiObject("Parent", canvas);
    auto* notifier = parent->AddComponent<ChildrenChangedNotifier>();
    auto* first = parent->AddComponent<DecoratingHandler>();
    auto* second = parent->AddComponent<DecoratingHandler>();
    StepFrames(1);
    CreateUiObject("A", parent);
    EXPECT_TRUE(notifier->Check());
    EXPECT_EQ(first->Calls, 1);
    EXPECT_EQ(second->Calls, 1);

    first->Throw = true;
    CreateUiObject("B", parent);
    EXPECT_TRUE(notifier->Check());
    EXPECT_EQ(second->Calls, 2) << "a handler that throws does not stop the next one";
    CreateUiObject("C", parent);
    EXPECT_TRUE(notifier->Check()) << "and does not leave the notifier stuck";
    EXPECT_EQ(second->Calls, 3);
}

TEST(UiFillTest, FillShapesFollowMethodOriginAndAmount) {
    struct Case {
        Image::FillMethod Method;
        int Origin;
        bool Clockwise;
        float Amount;
        // Straight fills are described by this rectangle alone; radial fills keep it at full size
        // and use the two angles below.
        Rect Visible;
        // Degrees run counterclockwise from the positive x axis, so top is 90 and bottom is 270.
        float Start;
        // The amount times the method's full angle of 360, 180 or 90, negative when clockwise: a
        // clockwise quarter of Radial360 is -90.
        float Sweep;
    };
    // A 200 x 100 image centred at its pivot: local rect (-100, -50, 200, 100).
    const Case cases[] = {
        {Image::FillMethod::Horizontal, Image::ORIGIN_LEFT, true, 0.25f, Rect(-100, -50, 50, 100), 0, 0},
        {Image::FillMethod::Horizontal, Image::ORIGIN_RIGHT, true, 0.25f, Rect(50, -50, 50, 100), 0, 0},
        {Image::FillMethod::Vertical, Image::ORIGIN_BOTTOM, true, 0.5f, Rect(-100, -50, 200, 50), 0, 0},
        {Image::FillMethod::Vertical, Image::ORIGIN_TOP, true, 0.1f, Rect(-100, 40, 200, 10), 0, 0},
        {Image::FillMethod::Horizontal, Image::ORIGIN_LEFT, true, 1.7f, Rect(-100, -50, 200, 100), 0, 0},
        {Image::FillMethod::Horizontal, Image::ORIGIN_LEFT, true, -0.3f, Rect(-100, -50, 0, 100), 0, 0},
        {Image::FillMethod::Radial360, Image::ORIGIN360_TOP, true, 0.25f, Rect(-100, -50, 200, 100), 90, -90},
        {Image::FillMethod::Radial360, Image::ORIGIN360_BOTTOM, false, 0.5f, Rect(-100, -50, 200, 100), 270, 180},
        {Image::FillMethod::Radial180, Image::ORIGIN180_BOTTOM, true, 0.5f, Rect(-100, -50, 200, 100), 180, -90},
        {Image::FillMethod::Radial90, Image::ORIGIN90_BOTTOM_LEFT, false, 1.0f, Rect(-100, -50, 200, 100), 0, 90},
    };
    quillon::testing::EngineWorld world;
    GameObject* go = CreateUiObject("Bar");
    go->GetComponent<RectTransform>()->SetSizeDelta({200, 100});
    auto* image = go->AddComponent<Image>();
    image->Type = Image::ImageType::Filled;
    int i = 0;
    for (const Case& c : cases) {
        image->Method = c.Method;
        image->FillOrigin = c.Origin;
        image->FillClockwise = c.Clockwise;
        // Amounts are limited to 0..1, so 1.7 shows the full 200 width and -0.3 a width of 0 at
        // the left edge.
        image->SetFillAmount(c.Amount);
        const FillShape s = image->GetFillShape();
        const std::string what = "case " + std::to_string(i++);
        ExpectRect(s.Visible, c.Visible.X, c.Visible.Y, c.Visible.Width, c.Visible.Height, what);
        EXPECT_NEAR(s.StartDegrees, c.Start, 0.01f) << what;
        EXPECT_NEAR(s.SweepDegrees, c.Sweep, 0.01f) << what;
    }
    // NaN compares false with both limits, so a clamp made of comparisons alone can let it
    // through; here it has to end up as 0.
    image->SetFillAmount(std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(image->FillAmount(), 0.0f);
}

TEST_F(UiLayoutTest, CanvasGroupAlphaMultipliesUntilAGroupIgnoresItsParents) {
    GameObject* canvas = MakeCanvas("Canvas");
    canvas->AddComponent<CanvasGroup>()->Alpha = 0.5f;
    GameObject* panel = CreateUiObject("Panel", canvas);
    panel->AddComponent<CanvasGroup>()->Alpha = 0.5f;
    Image* image = MakeImage(panel, "Icon", {0, 0}, {10, 10});
    image->SetColor(Color(1, 0, 0, 0.8f));
    EXPECT_FLOAT_EQ(image->DrawColor().a, 0.8f * 0.25f);
    // Cuts the chain at the panel: its own 0.5 still applies but the canvas's does not, so the
    // alpha rises from 0.8 x 0.25 = 0.2 to 0.4.
    panel->GetComponent<CanvasGroup>()->IgnoreParentGroups = true;
    EXPECT_FLOAT_EQ(image->DrawColor().a, 0.8f * 0.5f);
}

}  // namespace

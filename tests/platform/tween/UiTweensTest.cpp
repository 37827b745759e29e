/*
 * Runs the UI and audio shortcuts against real components, mostly through one table. A row holds a
 * shortcut, the component it targets and a check of its end value. Three tests walk the whole
 * table: played to the end, killed on the way, and with the target destroyed. Each row gets fresh
 * widgets from Build, so no row sees values left by another. The remaining tests cover missing
 * targets, counters, text, time scale and slider limits. A new row is picked up by all three
 * walks, but its end value must differ from what Build sets up.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "platform/loop/Time.h"
#include "platform/audio/AudioSource.h"
#include "platform/tween/AudioTweens.h"
#include "platform/tween/UiTweens.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/layout/LayoutElement.h"
#include "platform/ui/graphics/RawImage.h"
#include "platform/ui/controls/ScrollRect.h"
#include "platform/ui/controls/Slider.h"
#include "platform/ui/graphics/TextLabel.h"
#include "platform/ui/UiTestSupport.h"

using namespace quillon::platform;

namespace {

// One of every element the shortcuts drive, on one canvas.
struct Widgets {
    // These are plain pointers that own nothing. After a target is destroyed its pointer stays
    // here unchanged and may only be compared, not followed.
    Image* Bar = nullptr;
    Slider* Volume = nullptr;
    RectTransform* Marker = nullptr;
    ScrollRect* List = nullptr;
    TextLabel* Label = nullptr;
    TextLabel* Score = nullptr;
    RawImage* Preview = nullptr;
    CanvasGroup* Group = nullptr;
    LayoutElement* Tab = nullptr;
    AudioSource* Music = nullptr;
};

// A shortcut, the object it changes, and whether the value reached its end.
struct ShortcutCase {
    // Shown in the failure trace, since all rows share the same assertions.
    const char* Name;
    // Gives the component the tween must be registered under, as kills by target look it up by
    // this address.
    std::function<Component*(Widgets&)> Target;
    // Every row uses a length of 0.5 s, and the walks depend on it: 3 frames must fall short of
    // the end and 0.6 s must pass it.
    std::function<Tween(Widgets&)> Start;
    // Must be false for freshly built widgets and after a few frames. A row whose end equals its
    // start would fail the checks made on the way.
    std::function<bool(Widgets&)> AtEnd;
};

// Absorbs float rounding from the last step. The overloads below compare part by part with the
// same tolerance.
bool Near(float a, float b) { return std::abs(a - b) < 1e-4f; }
bool Near(Vector2 a, Vector2 b) { return Near(a.x, b.x) && Near(a.y, b.y); }
bool Near(Color a, Color b) { return Near(a.r, b.r) && Near(a.g, b.g) && Near(a.b, b.b) && Near(a.a, b.a); }

const std::vector<ShortcutCase>& Cases() {
    // The rows take the widgets as a parameter and capture nothing, so this table is built once
    // and reused with new widgets each time. Rows that drive one axis also check the other:
    // DOAnchorPosX expects (30, 10) because the marker starts at y 10.
    static const std::vector<ShortcutCase> cases = {
        {"DOFillAmount", [](Widgets& w) -> Component* { return w.Bar; },
         [](Widgets& w) -> Tween { return DOFillAmount(w.Bar, 0.25f, 0.5f); },
         [](Widgets& w) { return Near(w.Bar->FillAmount(), 0.25f); }},
        {"DOValue", [](Widgets& w) -> Component* { return w.Volume; },
         [](Widgets& w) -> Tween { return DOValue(w.Volume, 7.5f, 0.5f); },
         [](Widgets& w) { return Near(w.Volume->Value(), 7.5f); }},
        {"DOAnchorPos", [](Widgets& w) -> Component* { return w.Marker; },
         [](Widgets& w) -> Tween { return DOAnchorPos(w.Marker, Vector2(100, -50), 0.5f); },
         [](Widgets& w) { return Near(w.Marker->AnchoredPosition(), Vector2(100, -50)); }},
        {"DOAnchorPosX", [](Widgets& w) -> Component* { return w.Marker; },
         [](Widgets& w) -> Tween { return DOAnchorPosX(w.Marker, 30.0f, 0.5f); },
         [](Widgets& w) { return Near(w.Marker->AnchoredPosition(), Vector2(30, 10)); }},
        {"DOAnchorPosY", [](Widgets& w) -> Component* { return w.Marker; },
         [](Widgets& w) -> Tween { return DOAnchorPosY(w.Marker, -20.0f, 0.5f); },
         [](Widgets& w) { return Near(w.Marker->AnchoredPosition(), Vector2(0, -20)); }},
        {"DONormalizedPos", [](Widgets& w) -> Component* { return w.List; },
         [](Widgets& w) -> Tween { return DONormalizedPos(w.List, Vector2(1.0f, 0.0f), 0.5f); },
         [](Widgets& w) { return Near(w.List->NormalizedPosition(), Vector2(1.0f, 0.0f)); }},
        {"DOHorizontalNormalizedPos", [](Widgets& w) -> Component* { return w.List; },
         [](Widgets& w) -> Tween { return DOHorizontalNormalizedPos(w.List, 0.5f, 0.5f); },
         [](Widgets& w) { return Near(w.List->NormalizedPosition(), Vector2(0.5f, 1.0f)); }},
        {"DOVerticalNormalizedPos", [](Widgets& w) -> Component* { return w.List; },
         [](Widgets& w) -> Tween { return DOVerticalNormalizedPos(w.List, 0.25f, 0.5f); },
         [](Widgets& w) { return Near(w.List->NormalizedPosition(), Vector2(0.0f, 0.25f)); }},
        {"DOFade image", [](Widgets& w) -> Component* { return w.Bar; },
         [](Widgets& w) -> Tween { return DOFade(w.Bar, 0.2f, 0.5f); },
         [](Widgets& w) { return Near(w.Bar->GetColor().a, 0.2f) && Near(w.Bar->GetColor().r, 1.0f); }},
        {"DOFade raw image", [](Widgets& w) -> Component* { return w.Preview; },
         [](Widgets& w) -> Tween { return DOFade(w.Preview, 0.5f, 0.5f); },
         [](Widgets& w) { return Near(w.Preview->GetColor().a, 0.5f); }},
        {"DOColor label", [](Widgets& w) -> Component* { return w.Label; },
         [](Widgets& w) -> Tween { return DOColor(w.Label, Color(1, 0, 0, 0.5f), 0.5f); },
         [](Widgets& w) { return Near(w.Label->GetColor(), Color(1, 0, 0, 0.5f)); }},
        {"DOBlendableColor", [](Widgets& w) -> Component* { return w.Preview; },
         [](Widgets& w) -> Tween { return DOBlendableColor(w.Preview, Color(0, 0, 1, 1), 0.5f); },
         [](Widgets& w) { return Near(w.Preview->GetColor(), Color(0, 0, 1, 1)); }},
        {"DOFade canvas group", [](Widgets& w) -> Component* { return w.Group; },
         [](Widgets& w) -> Tween { return DOFade(w.Group, 0.0f, 0.5f); },
         [](Widgets& w) { return Near(w.Group->Alpha, 0.0f); }},
        {"DOPreferredWidth", [](Widgets& w) -> Component* { return w.Tab; },
         [](Widgets& w) -> Tween { return DOPreferredWidth(w.Tab, 240.0f, 0.5f); },
         [](Widgets& w) { return Near(w.Tab->PreferredWidth, 240.0f); }},
        {"DOPreferredSize", [](Widgets& w) -> Component* { return w.Tab; },
         [](Widgets& w) -> Tween { return DOPreferredSize(w.Tab, Vector2(240, 60), 0.5f); },
         [](Widgets& w) { return Near(Vector2(w.Tab->PreferredWidth, w.Tab->PreferredHeight), Vector2(240, 60)); }},
        {"DOCounter", [](Widgets& w) -> Component* { return w.Score; },
         [](Widgets& w) -> Tween { return DOCounter(w.Score, 0, 12345, 0.5f); },
         [](Widgets& w) { return w.Score->Text() == "12,345"; }},
        {"DOText", [](Widgets& w) -> Component* { return w.Label; },
         [](Widgets& w) -> Tween { return DOText(w.Label, "Victory", 0.5f); },
         [](Widgets& w) { return w.Label->Text() == "Victory"; }},
        {"DOFade audio", [](Widgets& w) -> Component* { return w.Music; },
         [](Widgets& w) -> Tween { return DOFade(w.Music, 0.0f, 0.5f); },
         [](Widgets& w) { return Near(w.Music->Volume(), 0.0f); }},
        {"DOPitch audio", [](Widgets& w) -> Component* { return w.Music; },
         [](Widgets& w) -> Tween { return DOPitch(w.Music, 0.5f, 0.5f); },
         [](Widgets& w) { return Near(w.Music->Pitch(), 0.5f); }},
    };
    return cases;
}

class UiTweensTest : public quillon::testing::UiFixture {
protected:
    // Each call adds a new canvas and a full set of widgets. The starting values matter, as the
    // table's end values are chosen to differ from them.
    Widgets Build() {
        Widgets w;
        GameObject* canvas = MakeCanvas("Canvas");
        w.Bar = MakeImage(canvas, "Bar", {0, 300}, {400, 20});
        w.Bar->Type = Image::ImageType::Filled;
        w.Bar->Method = Image::FillMethod::Horizontal;

        w.Volume = MakeRect(canvas, "Volume", {0, 250}, {300, 20})->GetGameObject()->AddComponent<Slider>();
        // Leaves room for the table's end value of 7.5, because the slider holds its value within
        // its range.
        w.Volume->SetMaxValue(10.0f);

        w.Marker = MakeRect(canvas, "Marker", {0, 10}, {10, 10});

        Image* view = MakeImage(canvas, "Scroll View", {0, 0}, {300, 200});
        w.List = view->GetGameObject()->AddComponent<ScrollRect>();
        w.List->Movement = ScrollRect::MovementType::Clamped;
        // Keeps the list from coasting on by itself, so its position comes from the tween alone.
        w.List->Inertia = false;
        // Larger than the 300 by 200 view on both axes, leaving 600 and 400 units to scroll.
        // Without that room the normalized position would have nothing to move.
        RectTransform* content = MakeRect(view->GetGameObject(), "Content", {0, 0}, {900, 600});
        // Anchored and pivoted at its top left, the content starts at normalized position (0, 1).
        // The rows that scroll a single axis expect the other one to stay at exactly that value.
        content->SetAnchors({0, 1}, {0, 1});
        content->SetPivot({0, 1});
        content->SetAnchoredPosition({0, 0});
        w.List->Content = content;

        w.Label = MakeRect(canvas, "Label", {0, -100}, {300, 40})->GetGameObject()->AddComponent<TextLabel>();
        // A starting text that differs from the one the DOText row writes.
        w.Label->SetText("Defeat");
        w.Score = MakeRect(canvas, "Score", {0, -150}, {300, 40})->GetGameObject()->AddComponent<TextLabel>();
        w.Preview = MakeRect(canvas, "Preview", {0, -200}, {64, 64})->GetGameObject()->AddComponent<RawImage>();
        w.Group = MakeRect(canvas, "Panel", {0, -250}, {64, 64})->GetGameObject()->AddComponent<CanvasGroup>();
        w.Tab = MakeRect(canvas, "Tab", {0, -300}, {64, 64})->GetGameObject()->AddComponent<LayoutElement>();
        // Starts below the 240 by 60 that the layout rows tween to.
        w.Tab->PreferredWidth = 120.0f;
        w.Tab->PreferredHeight = 40.0f;
        w.Music = GameObject::Create("Music")->AddComponent<AudioSource>();
        StepFrames(1);  // rectangles placed
        return w;
    }
};

TEST_F(UiTweensTest, EveryShortcutReachesItsEndValue) {
    for (const ShortcutCase& c : Cases()) {
        SCOPED_TRACE(c.Name);
        Widgets w = Build();
        Tween t = c.Start(w);
        // Both sides are compared as the address of the Component part. A pointer to a derived
        // class could hold a different address if the class has several bases.
        EXPECT_EQ(t.Target(), static_cast<const void*>(c.Target(w)));
        // Three frames are about 0.05 s, a tenth of the tween.
        StepFrames(3);
        EXPECT_TRUE(t.IsPlaying());
        EXPECT_FALSE(c.AtEnd(w)) << "still on its way";
        StepSeconds(0.6);
        EXPECT_FALSE(t.IsActive());
        EXPECT_TRUE(c.AtEnd(w));
    }
    // Checked once after all rows, so a shortcut that reaches its end but logs an error on the way
    // still fails.
    EXPECT_EQ(Logs().Count(LogLevel::Error), 0u);
}

TEST_F(UiTweensTest, KillByTargetStopsEachShortcutWhereItIs) {
    for (const ShortcutCase& c : Cases()) {
        SCOPED_TRACE(c.Name);
        Widgets w = Build();
        Tween t = c.Start(w);
        StepFrames(3);
        EXPECT_TRUE(DOTween::IsTweening(c.Target(w)));
        // Exactly one, even for a shortcut that drives two values such as DOPreferredSize: a
        // shortcut makes one tween, not one for each value.
        EXPECT_EQ(DOKill(c.Target(w)), 1);
        EXPECT_FALSE(t.IsActive());
        // Longer than the whole tween, so one that had survived the kill would have reached its
        // end.
        StepSeconds(0.6);
        EXPECT_FALSE(c.AtEnd(w));
    }
}

TEST_F(UiTweensTest, ADestroyedTargetEndsItsTweenWithoutBeingTouched) {
    for (const ShortcutCase& c : Cases()) {
        SCOPED_TRACE(c.Name);
        Widgets w = Build();
        bool completed = false;
        Tween t = c.Start(w);
        t.OnComplete([&] { completed = true; });
        StepFrames(2);
        // Destroys the component alone and leaves its game object, so the tween must follow the
        // life of the component itself.
        Object::Destroy(c.Target(w));
        StepFrames(1);  // gone at the end of this frame; the sanitizers catch a later touch
        StepSeconds(0.6);
        EXPECT_FALSE(t.IsActive());
        EXPECT_FALSE(completed);
        // The pointer now refers to a destroyed component and serves only as a key to search by. A
        // count of 0 shows that no tween is still registered under it.
        EXPECT_EQ(DOKill(c.Target(w)), 0);
    }
}

TEST_F(UiTweensTest, MissingTargetIsLoggedAndGivesAnEmptyHandle) {
    EXPECT_FALSE(DOFillAmount(nullptr, 1.0f, 1.0f).Valid());
    // DOFade is overloaded by target type, so a bare nullptr would be ambiguous and the cast picks
    // the overload.
    EXPECT_FALSE(DOFade(static_cast<CanvasGroup*>(nullptr), 1.0f, 1.0f).Valid());
    EXPECT_FALSE(DOCounter(nullptr, 0, 1, 1.0f).Valid());
    EXPECT_FALSE(DOFade(static_cast<AudioSource*>(nullptr), 0.0f, 1.0f).Valid());
    // One error for each of the four calls above.
    EXPECT_EQ(Logs().Count(LogLevel::Error), 4u);
}

TEST_F(UiTweensTest, CounterShowsEachNumberWithSeparatorsAndEndsOnTheLast) {
    Widgets w = Build();
    std::vector<std::string> shown;
    // Keeps a text only when it differs from the last one kept. Many frames show the same number,
    // as only five numbers are spread over a full second.
    DOCounter(w.Score, 998, 1002, 1.0f).OnUpdate([&] {
        if (shown.empty() || shown.back() != w.Score->Text()) shown.push_back(w.Score->Text());
    });
    StepSeconds(1.1);
    EXPECT_EQ(shown, (std::vector<std::string>{"998", "999", "1,000", "1,001", "1,002"}));

    // Counts down and through zero, to check that the separator and the minus sign work together:
    // -2500 reads -2,500.
    DOCounter(w.Score, 1000000, -2500, 0.25f);
    StepSeconds(0.3);
    EXPECT_EQ(w.Score->Text(), "-2,500");
}

TEST_F(UiTweensTest, TextIsWrittenOverTheOldOneAndScrambledDigitsAreDigits) {
    Widgets w = Build();
    w.Label->SetText("abcdefgh");
    DOText(w.Label, "<b>Win</b>", 1.0f, true).SetEase(Ease::Linear);
    StepSeconds(0.5);  // about half of the three letters
    const std::string half = w.Label->Text();
    EXPECT_EQ(half.rfind("<b>", 0), 0u) << half;  // the tag shows whole, at once
    // Tags do not count as letters, so at half time one or two letters of Win have replaced as
    // many of the old text. The remainder then starts at b or c, and defgh is part of it in either
    // case.
    EXPECT_NE(half.find("defgh"), std::string::npos) << "the rest of the old text stays: " << half;
    StepSeconds(0.6);
    EXPECT_EQ(w.Label->Text(), "<b>Win</b>");

    DOText(w.Label, "12345", 1.0f, false, ScrambleMode::Numerals).SetEase(Ease::Linear);
    StepSeconds(0.5);
    const std::string scrambled = w.Label->Text();
    // The label held the ten characters of <b>Win</b> before. A size of 5 shows that the scrambled
    // text already has the length of the new one, with nothing of the old text left behind it.
    EXPECT_EQ(scrambled.size(), 5u);
    EXPECT_EQ(scrambled.find_first_not_of("0123456789"), std::string::npos) << scrambled;
    StepSeconds(0.6);
    EXPECT_EQ(w.Label->Text(), "12345");
}

TEST_F(UiTweensTest, UnscaledShortcutsRunWhileTimeIsStoppedScaledOnesWait) {
    Widgets w = Build();
    DOFade(w.Group, 0.0f, 0.25f).SetUpdate(true);
    DOFillAmount(w.Bar, 0.0f, 0.25f);
    DOFade(w.Music, 0.0f, 0.25f).SetUpdate(true);
    // Set before any frame runs, so the scaled fill is still at its starting 1 after half a
    // second, while the two unscaled fades have finished.
    Time::SetTimeScale(0.0f);
    StepSeconds(0.5);
    EXPECT_FLOAT_EQ(w.Group->Alpha, 0.0f);
    EXPECT_FLOAT_EQ(w.Music->Volume(), 0.0f);
    EXPECT_FLOAT_EQ(w.Bar->FillAmount(), 1.0f);
    Time::SetTimeScale(1.0f);
    // The fill still has its whole 0.25 s ahead of it, and it runs now that time moves again.
    StepSeconds(0.5);
    EXPECT_FLOAT_EQ(w.Bar->FillAmount(), 0.0f);
}

TEST_F(UiTweensTest, SliderTweenNotifiesAndStaysInsideTheRange) {
    Widgets w = Build();
    std::vector<float> values;
    w.Volume->OnValueChanged.AddListener([&](float v) { values.push_back(v); });
    // Makes the slider round what the tween writes, so listeners should see whole steps and not
    // the values in between.
    w.Volume->SetWholeNumbers(true);
    DOValue(w.Volume, 25.0f, 0.5f);  // past the maximum of 10
    StepSeconds(0.6);
    // The tween heads for 25, but the slider holds the result at its maximum of 10.
    EXPECT_FLOAT_EQ(w.Volume->Value(), 10.0f);
    ASSERT_FALSE(values.empty());
    // Checks every notification and not just the last one: listeners receive the value after
    // rounding and limiting, not the raw one from the tween.
    for (float v : values) {
        EXPECT_FLOAT_EQ(v, std::round(v));
        EXPECT_LE(v, 10.0f);
    }
}

}  // namespace

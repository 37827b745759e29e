/*
 * Exercises UI components on live objects. A fill globe turns a number into a vertically filled
 * image and limits it to 0 to 1; without an assigned fill it works on the image of its own object.
 * A world-space canvas hangs under a moving object, keeps its own size and takes its rotation from
 * the camera through a constraint. The canvas case steps frames between changing transforms and
 * reading them back, so the results come from the normal frame update.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/animation/RotationConstraint.h"
#include "platform/math/QuaternionMath.h"
#include "platform/object/Transform.h"
#include "platform/rendering/Camera.h"
#include "platform/ui/controls/FillGlobeView.h"
#include "platform/ui/controls/Slider.h"
#include "platform/ui/UiTestSupport.h"

using namespace quillon::platform;
using quillon::testing::UiFixture;

namespace {

class UiWorldTest : public UiFixture {};

TEST_F(UiWorldTest, AFillGlobeShowsFixedFractionsAsTheFilledPartFromTheBottom) {
    GameObject* canvas = MakeCanvas("Hud");
    Image* fill = MakeImage(canvas, "Fill", {0, 0}, {100, 100});
    GameObject* globe = CreateUiObject("HealthGlobe", canvas);
    auto* view = globe->AddComponent<FillGlobeView>();
    view->Fill = fill;
    view->Awake();  // wakes again now that the fill is set (content sets it before waking)
    EXPECT_EQ(fill->Type, Image::ImageType::Filled);
    EXPECT_EQ(fill->Method, Image::FillMethod::Vertical);
    struct Case {
        float value;
        float shown;
    };
    // The last three rows are the limits: -0.5 shows 0, 1.5 shows 1 and NaN shows 0. NaN needs its
    // own row because every ordered comparison with it is false, so a clamp built from comparisons
    // can let it through.
    const Case cases[] = {{0.0f, 0.0f}, {0.25f, 0.25f}, {0.5f, 0.5f}, {1.0f, 1.0f},
                          {-0.5f, 0.0f}, {1.5f, 1.0f}, {std::numeric_limits<float>::quiet_NaN(), 0.0f}};
    for (const Case& c : cases) {
        view->SetValue(c.value);
        EXPECT_FLOAT_EQ(fill->FillAmount(), c.shown) << c.value;
        EXPECT_FLOAT_EQ(view->Value(), c.shown) << c.value;
        const FillShape shape = fill->GetFillShape();
        // The image is 100 units high, so a value of 0.25 must leave 25 visible. The lower edge
        // stays at -50 for every value, which means the visible part grows upward.
        EXPECT_NEAR(shape.Visible.Height, 100.0f * c.shown, 1e-3f) << c.value;
        EXPECT_NEAR(shape.Visible.Y, -50.0f, 1e-3f) << "fills from the bottom";
    }
}

TEST_F(UiWorldTest, AGlobeWithoutAFillUsesTheImageOnItsObject) {
    GameObject* canvas = MakeCanvas("Hud");
    Image* image = MakeImage(canvas, "ManaGlobe", {0, 0}, {80, 80});
    auto* view = image->GetGameObject()->AddComponent<FillGlobeView>();
    // Neither Fill nor a second Awake is set up here, so the globe must have found its image by
    // the time the value arrives.
    view->SetValue(0.3f);
    EXPECT_FLOAT_EQ(image->FillAmount(), 0.3f);
}

// An enemy's health bar: a world-space canvas under the enemy that follows it and, through a
// rotation constraint on the main camera, turns like the camera.
TEST_F(UiWorldTest, AWorldSpaceHealthBarFollowsItsEnemyAndTurnsLikeTheCamera) {
    GameObject* eye = GameObject::Create("Main Camera");
    eye->SetTag("MainCamera");
    eye->GetTransform()->SetPosition({0, 10, -10});
    eye->GetTransform()->SetEulerAngles({45, 0, 0});
    eye->AddComponent<Camera>();

    GameObject* enemy = GameObject::Create("Enemy");
    enemy->GetTransform()->SetPosition({5, 0, 5});
    GameObject* bar = CreateUiObject("HPBar");
    bar->GetTransform()->SetParent(enemy->GetTransform(), false);
    auto* canvas = bar->AddComponent<Canvas>();
    canvas->Mode = RenderMode::WorldSpace;
    auto* rect = bar->GetComponent<RectTransform>();
    rect->SetSizeDelta({1.0f, 0.2f});
    // The expected world positions are the enemy's position plus this offset: (5, 0, 5) gives (5,
    // 2, 5), and later (-3, 0, 8) gives (-3, 2, 8).
    rect->GetTransform()->SetLocalPosition({0, 2, 0});
    auto* slider = MakeRect(bar, "Slider", {0, 0}, {1.0f, 0.2f})->GetGameObject()->AddComponent<Slider>();
    auto* constraint = bar->AddComponent<RotationConstraint>();
    // With one source at weight 1, the bar's rotation must equal the camera's.
    constraint->AddSource(ConstraintSource{eye->GetTransform(), 1.0f});
    constraint->SetConstraintActive(true);
    slider->SetValue(0.5f);
    StepFrames(2);

    EXPECT_TRUE(canvas->IsRootCanvas());
    EXPECT_EQ(rect->GetRect().Size(), Vector2(1.0f, 0.2f)) << "its own size, not the screen's";
    EXPECT_NEAR(glm::length(bar->GetTransform()->Position() - Vector3(5, 2, 5)), 0.0f, 1e-4f);
    EXPECT_NEAR(QuaternionMath::Angle(bar->GetTransform()->Rotation(), eye->GetTransform()->Rotation()), 0.0f, 0.01f);

    enemy->GetTransform()->SetPosition({-3, 0, 8});
    // Enemy and camera change before the same single step, so one frame has to bring both the
    // position and the rotation up to date.
    eye->GetTransform()->SetEulerAngles({30, 90, 0});
    StepFrames(1);
    EXPECT_NEAR(glm::length(bar->GetTransform()->Position() - Vector3(-3, 2, 8)), 0.0f, 1e-4f);
    EXPECT_NEAR(QuaternionMath::Angle(bar->GetTransform()->Rotation(), eye->GetTransform()->Rotation()), 0.0f, 0.01f);
    // Screen pointers pass through it.
    EventSystem* events = MakeEventSystem();
    const Vector3 onScreen = Camera::Main()->WorldToScreenPoint(bar->GetTransform()->Position());
    EXPECT_TRUE(events->RaycastAll(Vector2(onScreen)).empty());
}

}  // namespace

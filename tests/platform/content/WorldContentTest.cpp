/*
 * Copies one authored world template and checks that the fields of a light, a particle collision
 * module, a fill globe and a tween animation hold their authored values. It then plays the tween
 * and checks that its completion event changes the globe in the same copy, which needs both the
 * field reading and the reference wiring to work.
 */
#include <gtest/gtest.h>

#include "platform/particles/ParticleSystem.h"
#include "platform/rendering/Light.h"
#include "platform/tween/DOTweenAnimation.h"
#include "platform/ui/controls/FillGlobeView.h"
#include "support/EngineContentFixture.h"

namespace quillon::testing {
namespace {

using namespace quillon::platform;

class WorldContentTest : public EngineContentFixture {};

TEST_F(WorldContentTest, LightsGlobesTweenAnimationsAndParticleCollisionReadTheirFields) {
    GameObject* world = Copy("Templates/World");
    ASSERT_NE(world, nullptr);
    auto* light = Get<Light>(world);
    ASSERT_NE(light, nullptr);
    EXPECT_EQ(light->Type, LightType::Spot);
    EXPECT_FLOAT_EQ(light->Color.r, 1.0f);
    EXPECT_NEAR(light->Color.g, 0.5f, 0.01f);
    EXPECT_FLOAT_EQ(light->Intensity, 2.5f);
    EXPECT_FLOAT_EQ(light->Range, 12.0f);
    EXPECT_FLOAT_EQ(light->SpotAngle, 40.0f);
    EXPECT_EQ(light->CullingMask, 5);

    const auto& collision = Get<ParticleSystem>(world)->Collision();
    EXPECT_TRUE(collision.Enabled);
    EXPECT_EQ(collision.CollidesWith, 256);
    EXPECT_FLOAT_EQ(collision.Bounce, 0.25f);
    EXPECT_FLOAT_EQ(collision.Dampen, 0.5f);
    EXPECT_FLOAT_EQ(collision.LifetimeLoss, 0.1f);
    EXPECT_FALSE(collision.SendCollisionMessages);

    auto* globe = Get<FillGlobeView>(world, "Globe");
    ASSERT_NE(globe, nullptr);
    // Comparing pointers with the image found under this copy proves that the reference was
    // redirected into the copy.
    EXPECT_EQ(globe->Fill.Get(), Get<Image>(world, "Globe/Fill")) << "the copy's own fill image";
    EXPECT_FLOAT_EQ(globe->Value(), 0.4f);
    // The globe's value must also reach the image it drives: 0.4 is expected in both places before
    // anything is played.
    EXPECT_FLOAT_EQ(globe->Fill->FillAmount(), 0.4f);
    EXPECT_FLOAT_EQ(Get<Image>(world, "Globe")->FillAmount(), 1.0f) << "the globe's own frame image is left alone";

    auto* card = Get<DOTweenAnimation>(world, "Card");
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->AnimationType, DOTweenAnimationType::AnchorPos);
    EXPECT_FLOAT_EQ(card->Duration, 0.5f);
    EXPECT_FLOAT_EQ(card->Delay, 0.25f);
    EXPECT_EQ(card->EaseType, Ease::OutBack);
    EXPECT_EQ(card->Loops, 2);
    EXPECT_EQ(card->LoopKind, LoopType::Yoyo);
    EXPECT_TRUE(card->IsRelative);
    // With AutoPlay off the tween stays idle after the copy is made, so the globe keeps its 0.4
    // until the explicit play call below.
    EXPECT_FALSE(card->AutoPlay);
    EXPECT_FALSE(card->AutoKill);
    EXPECT_TRUE(card->IgnoreTimeScale);
    EXPECT_EQ(card->Id, "show");
    EXPECT_EQ(card->EndValueV3, Vector3(0, 40, 0));
    EXPECT_EQ(card->OnComplete.GetPersistentEventCount(), 1);

    // The authored completion fills the copy's globe.
    card->DOPlayForward();
    // The tween needs 0.25 s of delay and two loops of 0.5 s, 1.25 s together, so 1.5 s is enough
    // for OnComplete to fire.
    StepSeconds(1.5);
    EXPECT_FLOAT_EQ(globe->Value(), 1.0f) << LogText();
}

}  // namespace
}  // namespace quillon::testing

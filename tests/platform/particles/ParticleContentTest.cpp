/*
 * Takes a copy of one particle template from the engine's content and checks that the settings of
 * its modules arrive with their stored values, without stepping the system.
 */
#include <gtest/gtest.h>

#include "platform/particles/ParticleSystem.h"
#include "support/EngineContentFixture.h"

namespace quillon::testing {
namespace {

using namespace quillon::platform;

class ParticleContentTest : public EngineContentFixture {};

TEST_F(ParticleContentTest, ModulesReadTheirFields) {
    auto* sparks = Get<ParticleSystem>(Copy("Templates/Particles"));
    ASSERT_NE(sparks, nullptr);
    const auto& main = sparks->Main();
    EXPECT_FLOAT_EQ(main.Duration, 1.5f);
    EXPECT_FALSE(main.Loop);
    EXPECT_EQ(main.StartLifetime.Mode, MinMaxCurve::CurveMode::TwoConstants);
    EXPECT_FLOAT_EQ(main.StartLifetime.ConstantMin, 0.5f);
    EXPECT_FLOAT_EQ(main.StartLifetime.ConstantMax, 1.0f);
    EXPECT_EQ(main.StartSpeed.Mode, MinMaxCurve::CurveMode::Constant);
    EXPECT_FLOAT_EQ(main.StartSpeed.Constant, 3.0f);
    EXPECT_EQ(main.StartColor, Color(0, 1, 0, 1));
    EXPECT_FALSE(main.PlayOnAwake);
    EXPECT_EQ(main.MaxParticles, 45);
    EXPECT_FLOAT_EQ(main.GravityModifier, 1.0f);
    EXPECT_EQ(main.SimulationSpace, ParticleSystemSimulationSpace::World);
    // No steady rate: emission comes from the two bursts, at most 20 + 2 x 10 = 40 particles,
    // which stays under the MaxParticles of 45.
    EXPECT_FLOAT_EQ(sparks->Emission().RateOverTime.Evaluate(), 0.0f);
    // Has to stop the test on a wrong count, since the lines below index both bursts.
    ASSERT_EQ(sparks->Emission().BurstCount(), 2);
    EXPECT_FLOAT_EQ(sparks->Emission().Bursts[0].Count.Constant, 20.0f);
    EXPECT_FLOAT_EQ(sparks->Emission().Bursts[1].Time, 0.5f);
    EXPECT_FLOAT_EQ(sparks->Emission().Bursts[1].Count.ConstantMax, 10.0f);
    EXPECT_EQ(sparks->Emission().Bursts[1].Cycles, 2);
    EXPECT_EQ(sparks->Shape().ShapeType, ParticleSystemShapeType::Sphere);
    EXPECT_FLOAT_EQ(sparks->Shape().Radius, 0.2f);
    EXPECT_TRUE(sparks->Collision().Enabled);
    // 256 is 1 << 8, so collisions are limited to layer 8.
    EXPECT_EQ(sparks->Collision().CollidesWith, 256);
    EXPECT_FLOAT_EQ(sparks->Collision().Bounce, 0.5f);
    EXPECT_FLOAT_EQ(sparks->Collision().LifetimeLoss, 1.0f);
    EXPECT_EQ(sparks->RandomSeed, 7u);
    EXPECT_FALSE(sparks->IsPlaying()) << "play on awake is off";
}

}  // namespace
}  // namespace quillon::testing

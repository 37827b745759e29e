/*
 * Copies the Templates/Navigation content and checks that the values written in it reach the
 * fields of the surface, source and agent components. One copied hierarchy serves the whole test,
 * with the components fetched from it by type and object name. The expected numbers mirror the
 * asset, so a change there has to be made here too.
 */
#include <gtest/gtest.h>

#include "platform/navigation/NavMeshAgent.h"
#include "platform/navigation/NavMeshSource.h"
#include "platform/navigation/NavMeshSurface.h"
#include "support/EngineContentFixture.h"

namespace quillon::testing {
namespace {

using namespace quillon::platform;

class NavigationContentTest : public EngineContentFixture {};

TEST_F(NavigationContentTest, SurfacesSourcesAndAgentsReadTheirFields) {
    GameObject* level = Copy("Templates/Navigation");
    auto* surface = Get<NavMeshSurface>(level);
    ASSERT_NE(surface, nullptr);
    EXPECT_FALSE(surface->BuildOnEnable);
    EXPECT_FLOAT_EQ(surface->Settings.AgentRadius, 0.4f);
    EXPECT_FLOAT_EQ(surface->Settings.VoxelSize, 0.2f);
    // Compared with fresh settings instead of a number, so a new default does not break the test.
    EXPECT_FLOAT_EQ(surface->Settings.AgentHeight, NavMeshBuildSettings{}.AgentHeight) << "unset settings keep defaults";

    auto* floor = Get<NavMeshSource>(level, "Floor");
    auto* rock = Get<NavMeshSource>(level, "Rock");
    // Both pointers are read below; a failed ASSERT leaves the test first.
    ASSERT_TRUE(floor && rock);
    EXPECT_EQ(floor->Kind, NavMeshSourceKind::Walkable);
    EXPECT_EQ(floor->Size, Vector3(20, 0, 20));
    EXPECT_EQ(rock->Kind, NavMeshSourceKind::Obstacle);
    EXPECT_EQ(rock->Center, Vector3(1, 0, 1));

    auto* agent = Get<NavMeshAgent>(level, "Enemy");
    ASSERT_NE(agent, nullptr);
    EXPECT_FLOAT_EQ(agent->Speed, 5.0f);
    EXPECT_FLOAT_EQ(agent->Acceleration, 12.0f);
    EXPECT_FLOAT_EQ(agent->AngularSpeed, 360.0f);
    EXPECT_FLOAT_EQ(agent->StoppingDistance, 1.5f);
    EXPECT_FLOAT_EQ(agent->Radius, 0.3f);
    EXPECT_FLOAT_EQ(agent->Height, 1.7f);
    EXPECT_FALSE(agent->AutoBraking);
    EXPECT_FALSE(agent->ObstacleAvoidance);
    EXPECT_TRUE(agent->UpdatePosition);
    EXPECT_FALSE(agent->UpdateRotation);
    EXPECT_TRUE(agent->IsStopped);
}

}  // namespace
}  // namespace quillon::testing

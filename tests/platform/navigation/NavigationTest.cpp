/*
 * Walks agents over a small navigation mesh frame by frame and checks their paths, stopping,
 * sampling and rebuilds. The fixture lays out a floor, a wall and an island before each test, and
 * tests place agents with Agent() and move time on with StepFrames. SetDestination says at once
 * whether the target is acceptable, but the path itself is known only after a frame, so tests step
 * before they read it. Changes to the sources likewise show after the next frame.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "platform/navigation/NavMesh.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/navigation/NavMeshSource.h"
#include "platform/navigation/NavMeshSurface.h"
#include "platform/navigation/NavWorld.h"
#include "platform/physics/BoxCollider.h"
#include "support/EngineFixture.h"

using namespace quillon::platform;
using quillon::testing::EngineFixture;

namespace {

// Distance on the ground plane: y is dropped, so a height difference between agent and target does
// not count.
float Flat(Vector3 a, Vector3 b) { return glm::length(Vector3(a.x - b.x, 0, a.z - b.z)); }

class NavigationTest : public EngineFixture {
protected:
    // A 20 x 20 floor (a walkable quad) with a wall 8 long across the middle (an obstacle box
    // collider), and a 4 x 4 island floor far away.
    NavigationTest() {
        // Kept in floor_ so a test can hide the floor and force a rebuild. It covers -10 to 10 in
        // x and z.
        floor_ = GameObject::Create("Floor");
        floor_->AddComponent<NavMeshSource>()->Size = {20, 0, 20};

        GameObject* wall = GameObject::Create("Wall");
        wall->GetTransform()->SetPosition({0, 1, 0});
        // Two high and centred at y 1, so it stands on the floor. Its footprint is x -4 to 4 and z
        // -0.5 to 0.5, the numbers the walking test checks against.
        wall->AddComponent<BoxCollider>()->Size = {8, 2, 1};
        wall->AddComponent<NavMeshSource>()->Kind = NavMeshSourceKind::Obstacle;

        GameObject* island = GameObject::Create("Island");
        // Covers x 38 to 42, which leaves a gap of 28 to the floor's edge at 10, so no path joins
        // the two.
        island->GetTransform()->SetPosition({40, 0, 0});
        island->AddComponent<NavMeshSource>()->Size = {4, 0, 4};
    }

    // Sets the position before adding the component, because callers ask IsOnNavMesh straight
    // afterwards without stepping a frame. At speed 4 and acceleration 8 an agent needs half a
    // second to reach full speed.
    NavMeshAgent* Agent(Vector3 at) {
        GameObject* go = GameObject::Create("Agent");
        go->GetTransform()->SetPosition(at);
        auto* agent = go->AddComponent<NavMeshAgent>();
        agent->Speed = 4;
        agent->Acceleration = 8;
        return agent;
    }

    GameObject* floor_;
};

TEST_F(NavigationTest, AgentWalksAroundTheWallAndStopsAtItsStoppingDistance) {
    NavMeshAgent* agent = Agent({0, 0, -5});
    agent->StoppingDistance = 1.0f;
    ASSERT_TRUE(agent->IsOnNavMesh());
    const Vector3 target(0, 0, 5);
    ASSERT_TRUE(agent->SetDestination(target));
    Transform* t = agent->GetTransform();
    float widest = 0;
    // Ten seconds of frames. The way round the wall's end is about 13.6 long, roughly 3.4 seconds
    // at speed 4, so the agent has long settled when the loop ends.
    for (int i = 0; i < 60 * 10; ++i) {
        StepFrames(1);
        widest = std::max(widest, std::abs(t->Position().x));
        // Never inside the wall's footprint grown by the agent radius.
        Vector3 p = t->Position();
        // Both conditions must hold for a point to be inside: x 4.2, z 0 fails as 4.2 is below
        // 4.3, while x 4.4, z 0 passes.
        EXPECT_FALSE(std::abs(p.x) < 4.0f + 0.3f && std::abs(p.z) < 0.5f + 0.3f) << "at " << p.x << ", " << p.z;
    }
    EXPECT_GT(widest, 4.0f) << "went round the end of the wall";
    float left = Flat(t->Position(), target);
    EXPECT_GT(left, 0.85f);
    EXPECT_LT(left, 1.15f);
    // Arriving does not drop the path; it stays readable until it is reset or replaced.
    EXPECT_TRUE(agent->HasPath());
    EXPECT_FALSE(agent->PathPending());
    EXPECT_EQ(agent->PathStatus(), NavMeshPathStatus::PathComplete);
    EXPECT_LE(agent->RemainingDistance(), agent->StoppingDistance + 0.15f);
    EXPECT_LT(glm::length(agent->Velocity()), 0.05f);
    // Facing where it walked: towards +z, more or less.
    EXPECT_GT(t->Forward().z, 0.0f);
}

TEST_F(NavigationTest, RemainingDistanceIsInfiniteUntilThePathIsKnown) {
    NavMeshAgent* agent = Agent({-8, 0, -8});
    EXPECT_EQ(agent->RemainingDistance(), 0.0f) << "no path yet";
    EXPECT_FALSE(agent->HasPath());
    ASSERT_TRUE(agent->SetDestination({-8, 0, -2}));
    EXPECT_TRUE(agent->PathPending());
    // Infinity keeps a check such as RemainingDistance <= StoppingDistance from taking a pending
    // path for an arrival.
    EXPECT_EQ(agent->RemainingDistance(), std::numeric_limits<float>::infinity());
    StepFrames(1);
    EXPECT_FALSE(agent->PathPending());
    EXPECT_TRUE(agent->HasPath());
    // Straight from z -8 to -2 is 6; one frame at speed 4 takes off at most 0.07, within the
    // tolerance.
    EXPECT_NEAR(agent->RemainingDistance(), 6.0f, 0.2f);
    agent->ResetPath();
    EXPECT_FALSE(agent->HasPath());
    EXPECT_EQ(agent->RemainingDistance(), 0.0f);
}

TEST_F(NavigationTest, UnreachableTargetGivesAPartialPath) {
    NavMeshAgent* agent = Agent({8, 0, 8});
    // Accepted because the target lies on the mesh, even though the agent cannot get there; only
    // the status tells the two apart.
    ASSERT_TRUE(agent->SetDestination({40, 0, 0}));
    StepFrames(2);
    EXPECT_TRUE(agent->HasPath());
    EXPECT_EQ(agent->PathStatus(), NavMeshPathStatus::PathPartial);
    EXPECT_FALSE(agent->SetDestination({100, 0, 100})) << "nowhere near the mesh";
}

TEST_F(NavigationTest, StoppedAgentHoldsStillAndKeepsItsPath) {
    NavMeshAgent* agent = Agent({-8, 0, -8});
    agent->SetDestination({8, 0, -8});
    StepFrames(30);
    agent->IsStopped = true;
    // Clears the speed gained in the first half second, so that slowing down does not count as
    // movement from the recorded position.
    agent->SetVelocity({0, 0, 0});
    Vector3 at = agent->GetTransform()->Position();
    StepFrames(30);
    EXPECT_LT(Flat(agent->GetTransform()->Position(), at), 0.05f);
    EXPECT_TRUE(agent->HasPath());
    agent->IsStopped = false;
    StepFrames(30);
    EXPECT_GT(Flat(agent->GetTransform()->Position(), at), 1.0f);
}

TEST_F(NavigationTest, SamplePositionWithinAndBeyondItsDistance) {
    struct Case {
        const char* Name;
        Vector3 Point;
        float MaxDistance;
        bool Found;
        float Distance;  // expected distance when found (tolerance 0.2)
    };
    // From x 13 to the eroded edge at 9.5 is 3.5, which a limit of 5 admits and a limit of 3
    // refuses. From the wall's centre, half its thickness plus the same erosion is 0.5 + 0.5 =
    // 1.0.
    const Case cases[] = {
        {"above the floor", {3, 2, -5}, 5, true, 2},
        {"too high", {3, 8, -5}, 5, false, 0},
        {"outside the floor's edge", {13, 0, -5}, 5, true, 3.5f},  // the edge is eroded by the radius
        {"beyond the distance", {13, 0, -5}, 3, false, 0},
        {"inside the wall", {0, 0, 0}, 3, true, 1.0f},
        {"no areas", {3, 0, -5}, 5, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        NavMeshHit hit;
        // The row is picked by its name, so renaming it gives it the full mask and it fails: its
        // point lies on the floor.
        int mask = std::string(c.Name) == "no areas" ? 0 : NavMesh::ALL_AREAS;
        bool found = NavMesh::SamplePosition(c.Point, hit, c.MaxDistance, mask);
        EXPECT_EQ(found, c.Found);
        EXPECT_EQ(hit.Hit, c.Found);
        if (found) {
            EXPECT_NEAR(hit.Distance, c.Distance, 0.2f);
            EXPECT_LE(hit.Distance, c.MaxDistance);
        } else {
            // A miss puts infinity in the position, so it cannot pass for a point on the mesh.
            EXPECT_TRUE(std::isinf(hit.Position.x));
        }
    }
}

TEST_F(NavigationTest, AgentsOffTheMeshAndRebuildsWhenSourcesChange) {
    NavMeshAgent* lost = Agent({100, 0, 100});
    EXPECT_FALSE(lost->IsOnNavMesh());
    EXPECT_TRUE(Logs().Contains("not close enough to the NavMesh"));
    EXPECT_FALSE(lost->SetDestination({0, 0, -5}));
    EXPECT_TRUE(Logs().Contains("can only be called on an active agent"));

    NavMeshAgent* agent = Agent({-8, 0, -8});
    ASSERT_TRUE(agent->IsOnNavMesh());
    // Hiding the object takes its source out of the mesh; the rebuild has happened by the end of
    // the next frame.
    floor_->SetActive(false);
    StepFrames(1);
    EXPECT_FALSE(agent->IsOnNavMesh()) << "the floor is gone";
    NavMeshHit hit;
    EXPECT_FALSE(NavMesh::SamplePosition({-8, 0, -8}, hit, 1, NavMesh::ALL_AREAS));
    floor_->SetActive(true);
    StepFrames(1);
    EXPECT_TRUE(agent->IsOnNavMesh()) << "back on the rebuilt mesh";

    // Warp moves the agent at once, across the wall and without a frame in between.
    EXPECT_TRUE(agent->Warp({5, 0, 5}));
    EXPECT_LT(Flat(agent->GetTransform()->Position(), {5, 0, 5}), 0.01f);
    agent->GetComponent<NavMeshAgent>()->SetEnabled(false);
    EXPECT_FALSE(agent->IsOnNavMesh());
}

TEST_F(NavigationTest, SurfaceBuildsWithItsOwnSettingsAndTimeScaleZeroFreezesAgents) {
    GameObject* go = GameObject::Create("Surface");
    auto* surface = go->AddComponent<NavMeshSurface>();
    surface->Settings.AgentRadius = 1.5f;
    ASSERT_TRUE(surface->BuildNavMesh());
    NavMeshHit hit;
    ASSERT_TRUE(NavMesh::SamplePosition({13, 0, -5}, hit, 10, NavMesh::ALL_AREAS));
    // The floor ends at 10 and the radius of 1.5 moves the mesh edge in to 8.5, which is 4.5 from
    // the sampled point and inside the limit of 10.
    EXPECT_NEAR(hit.Position.x, 10.0f - 1.5f, 0.25f) << "a wider agent keeps further from the edge";

    NavMeshAgent* agent = Agent({-6, 0, -6});
    agent->SetDestination({6, 0, -6});
    // The destination is set before time stops, so the agent must pick it up by itself once the
    // scale is 1 again.
    Time::SetTimeScale(0);
    StepFrames(30);
    EXPECT_LT(Flat(agent->GetTransform()->Position(), {-6, 0, -6}), 0.01f);
    Time::SetTimeScale(1);
    StepFrames(30);
    EXPECT_GT(Flat(agent->GetTransform()->Position(), {-6, 0, -6}), 1.0f);
}

}  // namespace

namespace {

// A crowd re-sent to one point every frame (as enemies chasing a hero are) gets there and packs
// round it; the point is looked up on the mesh again once the mesh is rebaked.
TEST_F(NavigationTest, CrowdSentToOnePointEveryFrameArrivesAndRebakesForgetThePoint) {
    const Vector3 goal{6, 0, 6};
    std::vector<NavMeshAgent*> crowd;
    for (int i = 0; i < 8; ++i) {
        // Starts the agents 2 apart, from x -8 to 6, on the other side of the wall from the goal.
        NavMeshAgent* a = Agent({-8.0f + 2.0f * static_cast<float>(i), 0, -7});
        a->StoppingDistance = 0.5f;
        crowd.push_back(a);
    }
    for (int frame = 0; frame < 60 * 12; ++frame) {
        for (NavMeshAgent* a : crowd) ASSERT_TRUE(a->SetDestination(goal));
        StepFrames(1);
    }
    float nearest = std::numeric_limits<float>::infinity();
    for (NavMeshAgent* a : crowd) {
        float d = Flat(a->GetTransform()->Position(), goal);
        // Agents take up room, so they cannot all stand within the stopping distance; only the
        // nearest one is held to it below.
        EXPECT_LT(d, 3.0f) << "packed round the point";
        nearest = std::min(nearest, d);
    }
    EXPECT_LT(nearest, 0.5f + 0.2f);

    GameObject* island = GameObject::Find("Island");
    ASSERT_NE(island, nullptr);
    EXPECT_TRUE(crowd[0]->SetDestination({41, 0, 1})) << "on the island: a partial path";
    island->SetActive(false);
    StepFrames(1);
    EXPECT_FALSE(crowd[0]->SetDestination({41, 0, 1})) << "the island is gone from the rebaked mesh";
    EXPECT_TRUE(crowd[0]->SetDestination(goal));
}

}  // namespace

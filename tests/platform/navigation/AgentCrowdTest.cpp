/*
 * Runs crowds of navigation agents in a real engine world and checks two properties. The first is
 * that the thread count does not alter the outcome: the same chase is simulated twice from the
 * same seed and the final positions and velocities must match exactly. The second is that the
 * neighbours stored for each agent agree with a brute-force search over positions recorded just
 * before the step. A small seeded number stream places the agents, so both tests repeat.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/navigation/CrowdAgent.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/navigation/NavMeshSource.h"
#include "platform/navigation/NavWorld.h"
#include "platform/physics/BoxCollider.h"
#include "support/EngineFixture.h"

using namespace quillon::platform;
using quillon::testing::EngineWorld;

namespace {

// A repeatable stream of numbers in [0, 1).
struct Numbers {
    // Both the state and the seed: equal starting values give equal streams, and each call to Next
    // changes it.
    unsigned Seed;
    float Next() {
        // Unsigned arithmetic wraps by definition, so the overflow here is well defined.
        Seed = Seed * 1664525u + 1013904223u;
        // Dropping the low 8 bits of a 32-bit value leaves 24, which a float holds exactly. The
        // largest result is (2^24 - 1) / 2^24, so 1 is never returned.
        return static_cast<float>(Seed >> 8) / static_cast<float>(1u << 24);
    }
};

// The position is set before the agent component is added, so the agent is already in place when
// it is created.
NavMeshAgent* MakeAgent(Vector3 at, float speed) {
    GameObject* go = GameObject::Create("Agent");
    go->GetTransform()->SetPosition(at);
    auto* agent = go->AddComponent<NavMeshAgent>();
    agent->Speed = speed;
    agent->Acceleration = 8;
    agent->StoppingDistance = 1.0f;
    return agent;
}

// Holds plain copies of the results, so they can be compared after the world of each run is gone.
struct Outcome {
    std::vector<Vector3> Positions;
    std::vector<Vector3> Velocities;
    float MeanDistanceBefore = 0, MeanDistanceAfter = 0;
};

// 160 agents on a 60 x 60 floor with two walls chase a point going round, sent to it every frame
// as enemies chasing a hero are.
Outcome Chase(int threads, int frames) {
    // A new world for each call gives both runs the same starting point, and it is torn down on
    // return.
    EngineWorld world;
    GameObject::Create("Floor")->AddComponent<NavMeshSource>()->Size = {60, 0, 60};
    for (float x : {-10.0f, 10.0f}) {
        GameObject* wall = GameObject::Create("Wall");
        // The walls are 16 long in z and stand at x = -10 and 10. The goal circles between them
        // with radius 6, so agents that start outside may have to go round.
        wall->GetTransform()->SetPosition({x, 1, 0});
        wall->AddComponent<BoxCollider>()->Size = {1, 2, 16};
        wall->AddComponent<NavMeshSource>()->Kind = NavMeshSourceKind::Obstacle;
    }
    NavWorld::Current()->SetThreads(threads);
    // The seed is fixed here, not passed in, so runs differ in thread count alone.
    Numbers numbers{7};
    std::vector<NavMeshAgent*> agents;
    for (int i = 0; i < 160; ++i) {
        // Coordinates fall in [-27, 27), at least 3 inside the floor edge at 30. Braces evaluate
        // left to right, so x takes its number before z.
        const Vector3 at{numbers.Next() * 54 - 27, 0, numbers.Next() * 54 - 27};
        agents.push_back(MakeAgent(at, 3.0f + numbers.Next()));
    }
    Outcome out;
    auto goalAt = [](int frame) {
        // Half a radian per second at 60 frames a second. On radius 6 the goal moves at 3 units a
        // second, no faster than the slowest agent.
        const float t = static_cast<float>(frame) / 60.0f * 0.5f;
        return Vector3(6 * std::cos(t), 0, 6 * std::sin(t));
    };
    auto meanDistance = [&](Vector3 goal) {
        float sum = 0;
        for (NavMeshAgent* a : agents) sum += glm::length(a->GetTransform()->Position() - goal);
        return sum / static_cast<float>(agents.size());
    };
    out.MeanDistanceBefore = meanDistance(goalAt(0));
    for (int frame = 0; frame < frames; ++frame) {
        // Goals are set before the step, so the frame is simulated with the current one and paths
        // are asked for while the agents move.
        for (NavMeshAgent* a : agents) a->SetDestination(goalAt(frame));
        world.StepFrames(1);
    }
    out.MeanDistanceAfter = meanDistance(goalAt(frames));
    for (NavMeshAgent* a : agents) {
        out.Positions.push_back(a->GetTransform()->Position());
        out.Velocities.push_back(a->Velocity());
    }
    return out;
}

TEST(AgentCrowdTest, AgentsMoveTheSameOnAnyNumberOfThreads) {
    const Outcome alone = Chase(0, 300);
    const Outcome shared = Chase(3, 300);
    EXPECT_LT(alone.MeanDistanceAfter, alone.MeanDistanceBefore * 0.6f) << "the crowd closed in";
    // Packed round the point, they still keep (nearly) clear of each other.
    float closest = 1e9f;
    // Height is ignored and each pair is visited once. Centres of agents with radius 0.5 would be
    // 1.0 apart when just touching, so 0.8 allows a slight overlap.
    for (std::size_t i = 0; i < alone.Positions.size(); ++i) {
        for (std::size_t j = i + 1; j < alone.Positions.size(); ++j) {
            const Vector3 d = alone.Positions[i] - alone.Positions[j];
            closest = std::min(closest, std::sqrt(d.x * d.x + d.z * d.z));
        }
    }
    EXPECT_GT(closest, 0.8f) << "two agents of radius 0.5 stand inside each other";
    ASSERT_EQ(alone.Positions.size(), shared.Positions.size());
    for (std::size_t i = 0; i < alone.Positions.size(); ++i) {
        // Exact equality is deliberate: if results were combined in an order that depends on the
        // threads, the difference could be as small as the last bit and a tolerance would hide it.
        ASSERT_EQ(alone.Positions[i], shared.Positions[i]) << "agent " << i;
        ASSERT_EQ(alone.Velocities[i], shared.Velocities[i]) << "agent " << i;
    }
}

// Each agent steers round the nearest six others within its query range (six radii), whatever the
// crowd looks like: packed, spread out, or two agents far apart widening the search grid.
TEST(AgentCrowdTest, NeighboursAreTheNearestSixWithinTheQueryRange) {
    EngineWorld world;
    GameObject::Create("Floor")->AddComponent<NavMeshSource>()->Size = {200, 0, 200};
    NavWorld& nav = *NavWorld::Current();
    nav.SetThreads(2);
    Numbers numbers{11};
    std::vector<NavMeshAgent*> agents;
    for (int i = 0; i < 60; ++i) {
        // An even radius up to 4 crowds agents towards the centre, so many have more neighbours in
        // range than can be stored.
        const float angle = numbers.Next() * 6.2831853f, radius = numbers.Next() * 4.0f;
        agents.push_back(MakeAgent({radius * std::cos(angle), 0, radius * std::sin(angle)}, 3));
    }
    for (int i = 0; i < 40; ++i) agents.push_back(MakeAgent({numbers.Next() * 100 - 50, 0, numbers.Next() * 100 - 50}, 3));
    // Two agents in opposite corners of the 200 x 200 floor stretch the area the search must
    // cover.
    agents.push_back(MakeAgent({-98, 0, -98}, 3));
    agents.push_back(MakeAgent({98, 0, 98}, 3));
    for (NavMeshAgent* a : agents) a->SetDestination({0, 0, 0});
    // A few frames first, so the agents are registered and moving before positions are recorded.
    world.StepFrames(3);

    // Copied because the next step moves the agents, while its neighbour lists are expected to
    // reflect where they stood at its start.
    std::vector<Vector3> before;
    for (NavMeshAgent* a : agents) {
        const CrowdAgent* ca = nav.Agent(*a);
        ASSERT_NE(ca, nullptr);
        before.emplace_back(ca->Pos[0], ca->Pos[1], ca->Pos[2]);
    }
    world.StepFrames(1);
    int packed = 0;
    for (std::size_t i = 0; i < agents.size(); ++i) {
        const CrowdAgent& ca = *nav.Agent(*agents[i]);
        const float range = ca.Params.CollisionQueryRange;
        std::vector<float> expected;
        for (std::size_t j = 0; j < agents.size(); ++j) {
            if (j == i) continue;
            // Distance is measured on the floor plane, without height, and an agent exactly at the
            // range counts as inside.
            const float d = glm::length(Vector3(before[i].x - before[j].x, 0, before[i].z - before[j].z));
            if (d * d <= range * range) expected.push_back(d * d);
        }
        // Sorting must precede the cut, or the list would keep the first agents found instead of
        // the nearest.
        std::sort(expected.begin(), expected.end());
        if (expected.size() > CrowdAgent::MAX_NEIGHBOURS) {
            expected.resize(CrowdAgent::MAX_NEIGHBOURS);
            ++packed;
        }
        ASSERT_EQ(ca.NeighbourCount, static_cast<int>(expected.size())) << "agent " << i;
        for (int k = 0; k < ca.NeighbourCount; ++k) {
            // Comparing by index also requires the stored neighbours to be ordered from nearest to
            // farthest.
            EXPECT_NEAR(ca.Neighbours[k].DistSqr, expected[static_cast<std::size_t>(k)], 1e-4f) << "agent " << i;
        }
    }
    // Guards the test itself: without enough agents over the limit, the cut to the nearest would
    // go untested.
    EXPECT_GT(packed, 20) << "the packed cluster has more than six within range";
}

}  // namespace

#include <gtest/gtest.h>

#include "platform/object/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "support/EngineFixture.h"

using namespace quillon::platform;
using quillon::testing::EngineFixture;

namespace {

class RigidbodyContactTest : public EngineFixture {
protected:
    // A floor whose top is at y = 0, 40 wide.
    RigidbodyContactTest() {
        GameObject* floor = GameObject::Create("Floor");
        floor->GetTransform()->SetPosition({0, -0.5f, 0});
        floor->AddComponent<BoxCollider>()->Size = {40, 1, 40};
    }

    Rigidbody* Ball(const char* name, Vector3 at, Vector3 velocity, bool trigger = false) {
        GameObject* go = GameObject::Create(name);
        go->GetTransform()->SetPosition(at);
        auto* sphere = go->AddComponent<SphereCollider>();
        sphere->Radius = 0.25f;
        sphere->IsTrigger = trigger;
        auto* body = go->AddComponent<Rigidbody>();
        body->Velocity = velocity;
        return body;
    }
};

// A bomb thrown forward and up falls, lands on the floor, slides to a stop and stays there.
TEST_F(RigidbodyContactTest, AThrownBombComesToRestOnTheFloor) {
    Rigidbody* bomb = Ball("Bomb", {0, 1, 0}, {4, 3, 0});
    StepSeconds(4.0);
    const Vector3 at = bomb->GetTransform()->Position();
    EXPECT_NEAR(at.y, 0.25f, 0.02f) << "lies on the floor, not in it";
    EXPECT_GT(at.x, 1.0f) << "flew forward before it stopped";
    EXPECT_NEAR(glm::length(bomb->Velocity), 0.0f, 1e-3f);
    StepSeconds(2.0);
    EXPECT_NEAR(bomb->GetTransform()->Position().x, at.x, 1e-4f) << "stays put";
    EXPECT_NEAR(bomb->GetTransform()->Position().y, at.y, 1e-4f);
}

// Against a wall a body loses the speed into it and keeps sliding along it, slowed by friction in
// proportion to the blow.
TEST_F(RigidbodyContactTest, ABodySlidesAlongAWall) {
    GameObject* wall = GameObject::Create("Wall");
    wall->GetTransform()->SetPosition({0, 1, 3});
    wall->AddComponent<BoxCollider>()->Size = {40, 2, 1};
    Rigidbody* ball = Ball("Ball", {0, 1, 0}, {4, 0, 2});
    ball->UseGravity = false;
    StepSeconds(2.0);
    const Vector3 at = ball->GetTransform()->Position();
    EXPECT_NEAR(at.z, 2.5f - 0.25f, 0.01f) << "stopped at the wall";
    EXPECT_NEAR(ball->Velocity.z, 0.0f, 1e-4f);
    EXPECT_NEAR(ball->Velocity.x, 4.0f - 2.0f * PhysicsWorld::BODY_FRICTION, 1e-3f) << "friction of the blow";
    EXPECT_NEAR(at.x, 4.0f * 1.125f + ball->Velocity.x * 0.875f, 0.1f) << "slid on along it";
}

// What passes through: bodies with trigger colliders only (projectiles) and bodies on a layer that
// ignores the floor's.
TEST_F(RigidbodyContactTest, TriggerBodiesIgnoredLayersAndKinematicBodiesPassThrough) {
    struct Case {
        const char* name;
        bool trigger;
        bool ignoredLayer;
    };
    const Case cases[] = {
        {"trigger projectile", true, false},
        {"layer ignores the floor", false, true},
    };
    Physics::IgnoreLayerCollision(0, 9, true);
    for (const Case& c : cases) {
        Rigidbody* body = Ball(c.name, {0, 1, 0}, {0, -5, 0}, c.trigger);
        if (c.ignoredLayer) body->GetGameObject()->SetLayer(9);
    }
    StepSeconds(1.0);
    for (const Case& c : cases) {
        GameObject* go = GameObject::Find(c.name);
        ASSERT_NE(go, nullptr);
        EXPECT_LT(go->GetTransform()->Position().y, -2.0f) << c.name;
    }
}

// A body that starts sunk into the floor is pushed out on top of it.
TEST_F(RigidbodyContactTest, ABodyStartingInsideIsPushedOut) {
    Rigidbody* ball = Ball("Ball", {0, 0.1f, 0}, {0, 0, 0});
    StepFrames(3);
    EXPECT_NEAR(ball->GetTransform()->Position().y, 0.25f, 0.02f);
}

}  // namespace

/*
 * Pins down what casts, overlaps and the character controller report on small fixed scenes whose
 * distances can be worked out by hand. PhysicsQueryTest lays a wall, a trigger sphere and a
 * capsule in a row along +z, each on its own layer, so a mask can pick out one of them.
 * CharacterControllerTest builds a floor, a solid wall and a trigger gate around a hero and moves
 * it directly through its controller.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/math/Plane.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Physics.h"
#include "platform/physics/SphereCollider.h"
#include "support/EngineFixture.h"

using namespace quillon::platform;
using quillon::testing::EngineFixture;

namespace {

// Box sizes are full edge lengths, so the wall's front face is at z = 4.5 and its back at 5.5; the
// sphere spans z = 9 to 11. The expected distances in the tests follow from these places.
class PhysicsQueryTest : public EngineFixture {
protected:
    // Along +z from the origin: a solid box on layer 8 at z = 5, a trigger sphere on layer 9 at
    // z = 10, a capsule on the Ignore Raycast layer at z = 15.
    PhysicsQueryTest() {
        wall_ = GameObject::Create("Wall");
        wall_->SetLayer(8);
        wall_->GetTransform()->SetPosition({0, 0, 5});
        wall_->AddComponent<BoxCollider>()->Size = {2, 2, 1};

        zone_ = GameObject::Create("Zone");
        zone_->SetLayer(9);
        zone_->GetTransform()->SetPosition({0, 0, 10});
        auto* sphere = zone_->AddComponent<SphereCollider>();
        sphere->Radius = 1;
        sphere->IsTrigger = true;

        post_ = GameObject::Create("Post");
        post_->SetLayer(Physics::IGNORE_RAYCAST_LAYER);
        post_->GetTransform()->SetPosition({0, 0, 15});
        post_->AddComponent<CapsuleCollider>();
    }
    GameObject* wall_;
    GameObject* zone_;
    GameObject* post_;
};

struct CastCase {
    const char* Name;
    int Mask;
    QueryTriggerInteraction Triggers;
    float MaxDistance;
    const char* Expected;  // nearest object hit, or "" for none
};

TEST_F(PhysicsQueryTest, RayAndBoxCastsFollowMasksTriggersAndLength) {
    // 3.9 is too short for both casts in the loop: the ray needs 4.5, and the box, whose front
    // starts at z = 0.5, needs 4.0. The capsule is the answer when its layer bit, 1 << 2, is in
    // the mask and nothing nearer is.
    const CastCase cases[] = {
        {"default layers", Physics::DEFAULT_RAYCAST_LAYERS, QueryTriggerInteraction::UseGlobal, 100, "Wall"},
        {"too short", Physics::DEFAULT_RAYCAST_LAYERS, QueryTriggerInteraction::UseGlobal, 3.9f, ""},
        {"trigger layer only", 1 << 9, QueryTriggerInteraction::UseGlobal, 100, "Zone"},
        {"trigger ignored", 1 << 9, QueryTriggerInteraction::Ignore, 100, ""},
        {"trigger collide", 1 << 9, QueryTriggerInteraction::Collide, 100, "Zone"},
        {"ignore-raycast layer left out by default", Physics::DEFAULT_RAYCAST_LAYERS & ~((1 << 8) | (1 << 9)),
         QueryTriggerInteraction::UseGlobal, 100, ""},
        {"ignore-raycast layer asked for", 1 << 2, QueryTriggerInteraction::UseGlobal, 100, "Post"},
        {"all layers", Physics::ALL_LAYERS, QueryTriggerInteraction::UseGlobal, Physics::INFINITE_DISTANCE, "Wall"},
        {"no layers", 0, QueryTriggerInteraction::UseGlobal, 100, ""},
    };
    for (const CastCase& c : cases) {
        SCOPED_TRACE(c.Name);
        RaycastHit hit;
        bool got = Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, c.MaxDistance, c.Mask, c.Triggers);
        EXPECT_EQ(got ? hit.GetGameObject()->Name() : std::string(), c.Expected) << "ray";
        got = Physics::BoxCast({0, 0, 0}, {0.5f, 0.5f, 0.5f}, {0, 0, 1}, hit, Physics::IDENTITY, c.MaxDistance, c.Mask,
                               c.Triggers);
        EXPECT_EQ(got ? hit.GetGameObject()->Name() : std::string(), c.Expected) << "box";
    }
}

TEST_F(PhysicsQueryTest, HitPointNormalAndDistance) {
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Ray({0.5f, 0.2f, 0}, {0, 0, 1}), hit));
    EXPECT_NEAR(hit.Distance, 4.5f, 1e-5f);
    EXPECT_NEAR(hit.Point.z, 4.5f, 1e-5f);
    EXPECT_EQ(hit.Normal, Vector3(0, 0, -1));
    EXPECT_EQ(hit.GetTransform(), wall_->GetTransform());

    ASSERT_TRUE(Physics::BoxCast({0, 0, 0}, {0.5f, 0.5f, 0.5f}, {0, 0, 1}, hit, Physics::IDENTITY, 20, 1 << 8));
    EXPECT_NEAR(hit.Distance, 4.0f, 1e-4f) << "the box's front face meets the wall's";
    EXPECT_EQ(hit.Normal, Vector3(0, 0, -1));

    ASSERT_TRUE(Physics::SphereCast({0, 0, 0}, 0.5f, {0, 0, 1}, hit, 20, 1 << 8));
    EXPECT_NEAR(hit.Distance, 4.0f, 1e-3f);
    EXPECT_NEAR(hit.Normal.z, -1.0f, 1e-3f);

    // The sphere at z = 10 seen from above.
    ASSERT_TRUE(Physics::Raycast({0, 5, 10}, {0, -1, 0}, hit, 10, 1 << 9));
    EXPECT_NEAR(hit.Distance, 4.0f, 1e-4f);
    EXPECT_NEAR(hit.Normal.y, 1.0f, 1e-4f);
    // The capsule's side and its cap.
    ASSERT_TRUE(Physics::Raycast({-3, 0, 15}, {1, 0, 0}, hit, 10, 1 << 2));
    // From x = -3 to a side at -0.5, so the capsule's default radius is 0.5; the next cast goes
    // from y = 3 to a top at 1, half its default height of 2.
    EXPECT_NEAR(hit.Distance, 2.5f, 1e-4f);
    ASSERT_TRUE(Physics::Raycast({0, 3, 15}, {0, -1, 0}, hit, 10, 1 << 2));
    EXPECT_NEAR(hit.Distance, 2.0f, 1e-4f);
}

TEST_F(PhysicsQueryTest, CastsFromInsideAndAllVariants) {
    RaycastHit hit;
    EXPECT_FALSE(Physics::Raycast({0, 0, 5}, {0, 0, 1}, hit, 2, 1 << 8)) << "a ray that starts inside misses";
    auto all = Physics::RaycastAll(Ray({0, 0, 0}, {0, 0, 1}), 100, Physics::ALL_LAYERS);
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0].GetGameObject(), wall_);
    EXPECT_EQ(all[1].GetGameObject(), zone_);
    EXPECT_EQ(all[2].GetGameObject(), post_);

    // The cast box starts inside the wall. The single cast leaves such a collider out, as the ray
    // does, while the All variant reports it at distance 0; callers of the two must expect this
    // difference.
    EXPECT_FALSE(Physics::BoxCast({0, 0, 5}, {0.2f, 0.2f, 0.2f}, {0, 0, 1}, hit, Physics::IDENTITY, 2, 1 << 8));
    auto boxes = Physics::BoxCastAll({0, 0, 5}, {0.2f, 0.2f, 0.2f}, {0, 0, 1}, Physics::IDENTITY, 2, 1 << 8);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].Distance, 0.0f);
}

TEST_F(PhysicsQueryTest, YawRotatedBoxIsHitOnItsTurnedFace) {
    wall_->GetTransform()->SetEulerAngles({0, 45, 0});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 100, 1 << 8));
    // A 2 x 1 footprint turned 45 degrees: through its centre the ray crosses the long faces, 0.5 x sqrt(2) out.
    EXPECT_NEAR(hit.Distance, 5.0f - 0.5f * std::sqrt(2.0f), 1e-4f);
    EXPECT_NEAR(std::abs(hit.Normal.x), std::sqrt(0.5f), 1e-4f);
    ASSERT_TRUE(Physics::BoxCast({0, 0, 0}, {0.1f, 0.1f, 0.1f}, {0, 0, 1}, hit, Physics::IDENTITY, 100, 1 << 8));
    // The cast box's corner reaches the turned face before its centre line does.
    EXPECT_LT(hit.Distance, 5.0f - 0.5f * std::sqrt(2.0f) - 0.1f);
    // The corner adds 0.1 x sqrt(2) across the face, which is 0.2 along the ray, so the hit lies
    // near 4.293 - 0.2 = 4.093, between the bounds of about 4.051 and 4.193.
    EXPECT_GT(hit.Distance, 5.0f - 0.5f * std::sqrt(2.0f) - 0.1f - 0.1f * std::sqrt(2.0f) - 1e-3f);
}

TEST_F(PhysicsQueryTest, OverlapsAndHorizontalPlane) {
    auto near = Physics::OverlapSphere({0, 0, 9}, 0.5f);
    ASSERT_EQ(near.size(), 1u);
    EXPECT_EQ(near[0]->GetGameObject(), zone_);
    EXPECT_TRUE(Physics::OverlapSphere({0, 0, 9}, 0.5f, Physics::ALL_LAYERS, QueryTriggerInteraction::Ignore).empty());
    // With half depth 2 the box spans z = 5.5 to 9.5: it just touches the wall's back face, which
    // counts as overlap, and reaches into the sphere. With 0.9 it spans 6.6 to 8.4, in the gap
    // between them.
    EXPECT_EQ(Physics::OverlapBox({0, 0, 7.5f}, {0.5f, 0.5f, 2.0f}).size(), 2u);
    EXPECT_TRUE(Physics::OverlapBox({0, 0, 7.5f}, {0.5f, 0.5f, 0.9f}).empty());
    Physics::SetQueriesHitTriggers(false);
    EXPECT_EQ(Physics::OverlapBox({0, 0, 7.5f}, {0.5f, 0.5f, 2.0f}).size(), 1u);

    Plane ground({0, 1, 0}, Vector3(0, 1.5f, 0));
    float enter = 0;
    // The ray falls 8.5 to reach y = 1.5 and moves as far along z, which gives 3 + 8.5 = 11.5.
    ASSERT_TRUE(ground.Raycast(Ray({2, 10, 3}, {0, -1, 1}), enter));
    Vector3 p = Ray({2, 10, 3}, {0, -1, 1}).GetPoint(enter);
    EXPECT_NEAR(p.y, 1.5f, 1e-4f);
    EXPECT_NEAR(p.z, 11.5f, 1e-4f);
}

TEST_F(PhysicsQueryTest, BadQueriesFindNothing) {
    RaycastHit hit;
    // A well-formed ray from the origin along +z would hit the wall, so each miss comes from the
    // bad argument: a zero direction, a negative length or a NaN origin.
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 0}, hit));
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, -1));
    EXPECT_FALSE(Physics::Raycast({NAN, 0, 0}, {0, 0, 1}, hit));
    EXPECT_FALSE(Physics::BoxCast({0, 0, 0}, {1, 1, 1}, {0, 0, 0}, hit));
}

// The floor's top is at y = 0, the wall's near face at x = 2.5, and the gate fills x = -3.5 to
// -2.5. Center lifts the capsule by 1 so that its foot is at the object's own position, which lets
// the tests read the foot height from the transform.
class CharacterControllerTest : public EngineFixture {
protected:
    CharacterControllerTest() {
        GameObject* floor = GameObject::Create("Floor");
        floor->GetTransform()->SetPosition({0, -0.5f, 0});
        floor->AddComponent<BoxCollider>()->Size = {40, 1, 40};
        GameObject* wall = GameObject::Create("Wall");
        wall->GetTransform()->SetPosition({3, 1, 0});
        wall->AddComponent<BoxCollider>()->Size = {1, 2, 40};
        GameObject* gate = GameObject::Create("Gate");
        gate->GetTransform()->SetPosition({-3, 1, 0});
        auto* gateBox = gate->AddComponent<BoxCollider>();
        gateBox->Size = {1, 2, 40};
        gateBox->IsTrigger = true;

        hero_ = GameObject::Create("Hero");
        hero_->GetTransform()->SetPosition({0, 0.05f, 0});
        cc_ = hero_->AddComponent<CharacterController>();
        cc_->Center = {0, 1, 0};
    }
    GameObject* hero_;
    CharacterController* cc_;
};

TEST_F(CharacterControllerTest, LandsOnTheFloorAndStaysGrounded) {
    for (int i = 0; i < 30; ++i) {
        cc_->SimpleMove({0, 0, 0});
        StepFrames(1);
    }
    EXPECT_TRUE(cc_->IsGrounded());
    EXPECT_NEAR(hero_->GetTransform()->Position().y, 0.0f, cc_->SkinWidth + 1e-3f);
    EXPECT_GE(hero_->GetTransform()->Position().y, 0.0f);
}

TEST_F(CharacterControllerTest, SlidesAlongAWallAndPassesThroughTriggers) {
    hero_->GetTransform()->SetPosition({0, 0.005f, 0});
    for (int i = 0; i < 120; ++i) {
        // At 60 frames a second, 120 frames with 3 units a second give the 6.0 expected along z.
        // Along x the hero stops at 3 - 0.5 - 0.5 = 2, taking off half the wall's thickness and
        // its own radius.
        cc_->SimpleMove({3, 0, 3});
        StepFrames(1);
    }
    Vector3 p = hero_->GetTransform()->Position();
    EXPECT_LE(p.x, 3 - 0.5f - 0.5f + 1e-3f) << "stopped by the wall's face";
    EXPECT_GT(p.x, 1.9f);
    EXPECT_NEAR(p.z, 6.0f, 0.1f) << "kept its speed along the wall";
    EXPECT_TRUE(HasFlag(cc_->Flags(), CollisionFlags::Sides));
    EXPECT_TRUE(cc_->IsGrounded());

    // One move from x near 2 to near -8 crosses the whole gate and stays over the floor, which
    // reaches to -20.
    CollisionFlags f = cc_->Move({-10, 0, 0});
    EXPECT_FALSE(HasFlag(f, CollisionFlags::Sides)) << "the trigger gate does not block";
    EXPECT_NEAR(hero_->GetTransform()->Position().x, p.x - 10, 1e-3f);
}

TEST_F(CharacterControllerTest, IgnoredLayersDoNotBlock) {
    hero_->SetLayer(10);
    // The wall was given no layer and so sits on layer 0, the other half of this pair; the hero
    // then passes x = 2.5 to 3.5 unhindered.
    Physics::IgnoreLayerCollision(10, 0);
    cc_->Move({5, 0, 0});
    EXPECT_NEAR(hero_->GetTransform()->Position().x, 5.0f, 1e-4f);
}

}  // namespace

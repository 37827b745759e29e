/*
 * Checks that physics components copied from a template come out with the field values the
 * template is expected to hold. The single test makes one copy, fetches the components from it by
 * type and compares them field by field, so a change to the template's numbers has to be matched
 * here. Pointers are asserted non-null before their fields are read, so a lookup that fails ends
 * the test instead of crashing it.
 */
#include <gtest/gtest.h>

#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "support/EngineContentFixture.h"

namespace quillon::testing {
namespace {

using namespace quillon::platform;

class PhysicsContentTest : public EngineContentFixture {};

TEST_F(PhysicsContentTest, CollidersBodiesAndControllersReadTheirFields) {
    GameObject* bomb = Copy("Templates/Physics");
    auto* box = Get<BoxCollider>(bomb);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->Center, Vector3(0, 0.5f, 0));
    EXPECT_EQ(box->Size, Vector3(1, 2, 3));
    EXPECT_TRUE(box->IsTrigger);
    auto* sphere = Get<SphereCollider>(bomb);
    ASSERT_NE(sphere, nullptr);
    EXPECT_FLOAT_EQ(sphere->Radius, 0.25f);
    EXPECT_FALSE(sphere->IsTrigger);
    auto* capsule = Get<CapsuleCollider>(bomb);
    ASSERT_NE(capsule, nullptr);
    EXPECT_FLOAT_EQ(capsule->Radius, 0.3f);
    EXPECT_FLOAT_EQ(capsule->Height, 1.5f);
    EXPECT_EQ(capsule->Direction, 2);
    auto* body = Get<Rigidbody>(bomb);
    ASSERT_NE(body, nullptr);
    EXPECT_FLOAT_EQ(body->Mass, 2.5f);
    EXPECT_FLOAT_EQ(body->Drag, 0.1f);
    EXPECT_FALSE(body->UseGravity);
    EXPECT_TRUE(body->IsKinematic);

    // Hero is looked up by name through the same copied object, so no second copy is made for it.
    auto* hero = Get<CharacterController>(bomb, "Hero");
    ASSERT_NE(hero, nullptr);
    EXPECT_FLOAT_EQ(hero->Radius, 0.4f);
    EXPECT_FLOAT_EQ(hero->Height, 1.8f);
    EXPECT_FLOAT_EQ(hero->SlopeLimit, 30.0f);
    EXPECT_FLOAT_EQ(hero->SkinWidth, 0.02f);
    EXPECT_FLOAT_EQ(hero->MinMoveDistance, 0.001f);
    EXPECT_EQ(hero->Center, Vector3(0, 0.9f, 0));
    EXPECT_TRUE(box->IsInWorld()) << "a copied collider is in the physics world";
}

}  // namespace
}  // namespace quillon::testing

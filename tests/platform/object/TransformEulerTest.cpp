/*
 * Checks that setting angles, reading them back and looking along a direction agree on one angle
 * convention.
 */
#include <gtest/gtest.h>

#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "support/EngineFixture.h"

using namespace quillon::platform;

class TransformEulerTest : public quillon::testing::EngineFixture {};

// Transforms use the engine's Euler order (Z, then X, then Y) and its left-handed axes.
TEST_F(TransformEulerTest, EulerAnglesFollowTheEngineConvention) {
    GameObject* go = GameObject::Create("Spinner");
    Transform* t = go->GetTransform();
    t->SetEulerAngles(Vector3(0, 90, 0));
    Vector3 forward = t->TransformDirection(Vector3(0, 0, 1));
    // A quarter turn about y takes +z to +x.
    EXPECT_NEAR(forward.x, 1.0f, 1e-5f);
    EXPECT_NEAR(forward.z, 0.0f, 1e-5f);

    t->SetEulerAngles(Vector3(30, 45, 10));
    Vector3 back = t->EulerAngles();
    EXPECT_NEAR(back.x, 30.0f, 1e-3f);
    EXPECT_NEAR(back.y, 45.0f, 1e-3f);
    EXPECT_NEAR(back.z, 10.0f, 1e-3f);

    t->SetEulerAngles(Vector3(0, 0, 0));
    // Facing +x is the same 90 degree turn as in the first case, this time reached from a
    // direction.
    t->LookAt(t->Position() + Vector3(1, 0, 0));
    EXPECT_NEAR(t->EulerAngles().y, 90.0f, 1e-3f);
}

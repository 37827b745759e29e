/*
 * Copies one template object from the engine content and compares the fields of its animator, clip
 * player and two constraints with the values expected from that content. Each component is first
 * asserted to exist, since the checks after it read through the pointer.
 */
#include <gtest/gtest.h>

#include "platform/animation/Animation.h"
#include "platform/animation/Animator.h"
#include "platform/animation/PositionConstraint.h"
#include "platform/animation/RotationConstraint.h"
#include "support/EngineContentFixture.h"

namespace quillon::testing {
namespace {

using namespace quillon::platform;

class AnimationContentTest : public EngineContentFixture {};

TEST_F(AnimationContentTest, AnimatorsClipPlayersAndConstraintsReadTheirFields) {
    GameObject* marker = Copy("Templates/Animation");
    auto* animator = Get<Animator>(marker);
    ASSERT_NE(animator, nullptr);
    EXPECT_FLOAT_EQ(animator->Speed(), 1.5f);
    EXPECT_EQ(animator->UpdateMode(), AnimatorUpdateMode::UnscaledTime);
    EXPECT_TRUE(animator->KeepAnimatorStateOnDisable);
    auto* animation = Get<Animation>(marker);
    ASSERT_NE(animation, nullptr);
    EXPECT_FALSE(animation->PlayAutomatically);
    EXPECT_FLOAT_EQ(animation->Speed, 2.0f);
    EXPECT_EQ(animation->GetWrapMode(), WrapMode::Loop);

    // Sources are references into the copy itself.
    auto* position = Get<PositionConstraint>(marker);
    ASSERT_NE(position, nullptr);
    EXPECT_FLOAT_EQ(position->Weight(), 0.5f);
    EXPECT_TRUE(position->ConstraintActive());
    EXPECT_FALSE(position->Locked());
    EXPECT_EQ(position->TranslationOffset, Vector3(0, 2, 0));
    // The axes are flags joined with a bitwise or: X and Z follow the sources and Y is left out.
    EXPECT_EQ(position->TranslationAxis, Axis::X | Axis::Z);
    // Fatal, so that the indexed reads below stay within the list.
    ASSERT_EQ(position->SourceCount(), 2);
    // Compared by identity with the child found under this copy, so a reference still pointing
    // into the template would fail even though the names match.
    EXPECT_EQ(position->GetSource(0).SourceTransform.Get(), marker->GetTransform()->Find("Target"));
    EXPECT_EQ(position->GetSource(1).SourceTransform.Get(), marker->GetTransform()->Find("Other"));
    EXPECT_FLOAT_EQ(position->GetSource(1).Weight, 0.25f);
    auto* rotation = Get<RotationConstraint>(marker);
    ASSERT_NE(rotation, nullptr);
    EXPECT_EQ(rotation->RotationAxis, Axis::Y);
    EXPECT_EQ(rotation->RotationOffset, Vector3(0, 90, 0));
    ASSERT_EQ(rotation->SourceCount(), 1);
    // Both constraints name the same child, and each must resolve it to the copy's own Target.
    EXPECT_EQ(rotation->GetSource(0).SourceTransform.Get(), marker->GetTransform()->Find("Target"));
    EXPECT_FLOAT_EQ(rotation->GetSource(0).Weight, 1.0f);
}

}  // namespace
}  // namespace quillon::testing

/*
 * Checks how position and rotation constraints drive a follower object from weighted source
 * transforms. A test attaches a constraint to the shared follower, adds sources, activates it and
 * steps frames, because the follower's transform is compared only after the engine has updated.
 * The expected values come from averaging the sources by weight, adding the offset, and blending
 * from the rest pose by the constraint's own weight.
 */
#include <gtest/gtest.h>

#include "platform/math/QuaternionMath.h"
#include "platform/animation/PositionConstraint.h"
#include "platform/animation/RotationConstraint.h"
#include "support/EngineFixture.h"

using namespace quillon::platform;
using quillon::testing::EngineFixture;

namespace {

class ConstraintTest : public EngineFixture {
protected:
    GameObject* Source(const char* name, Vector3 at) {
        GameObject* go = GameObject::Create(name);
        go->GetTransform()->SetPosition(at);
        return go;
    }
    GameObject* follower = GameObject::Create("Camera");
};

TEST_F(ConstraintTest, PositionIsTheWeightedAverageBlendedFromRest) {
    auto* c = follower->AddComponent<PositionConstraint>();
    GameObject* a = Source("A", {0, 0, 0});
    GameObject* b = Source("B", {4, 8, 0});
    EXPECT_EQ(c->AddSource({a->GetTransform(), 1.0f}), 0);
    EXPECT_EQ(c->AddSource({b->GetTransform(), 3.0f}), 1);
    follower->GetTransform()->SetPosition({9, 9, 9});
    StepFrames(1);
    EXPECT_EQ(follower->GetTransform()->Position(), Vector3(9, 9, 9)) << "inactive constraints leave it alone";

    c->SetConstraintActive(true);
    // With weights 1 and 3 the average is (0*1 + 4*3)/4 = 3 on X and (0*1 + 8*3)/4 = 6 on Y. The
    // offset then adds 1 on Z.
    c->TranslationOffset = {0, 0, 1};
    StepFrames(1);
    EXPECT_EQ(follower->GetTransform()->Position(), Vector3(3, 6, 1));

    c->TranslationAtRest = {1, 0, 0};
    // Weight 0.5 lands halfway between rest (1, 0, 0) and the full result (3, 6, 1), which is (2,
    // 3, 0.5).
    c->SetWeight(0.5f);
    StepFrames(1);
    EXPECT_EQ(follower->GetTransform()->Position(), Vector3(2, 3, 0.5f));

    c->TranslationAxis = Axis::X | Axis::Z;
    StepFrames(1);
    EXPECT_EQ(follower->GetTransform()->Position(), Vector3(2, 0, 0.5f)) << "a free axis sits at rest";
}

TEST_F(ConstraintTest, SourcesCanBeReadReplacedRemovedAndOutliveTheirTargets) {
    auto* c = follower->AddComponent<PositionConstraint>();
    c->SetConstraintActive(true);
    GameObject* a = Source("A", {2, 0, 0});
    GameObject* b = Source("B", {6, 0, 0});
    c->AddSource({a->GetTransform(), 1.0f});
    c->AddSource({b->GetTransform(), 1.0f});
    ConstraintSource s = c->GetSource(1);
    EXPECT_EQ(s.SourceTransform.Get(), b->GetTransform());
    // GetSource hands back a copy, so the new weight counts only once SetSource stores it. At
    // weight 0, B no longer pulls and the average is A alone.
    s.Weight = 0.0f;
    c->SetSource(1, s);
    StepFrames(1);
    EXPECT_EQ(follower->GetTransform()->Position(), Vector3(2, 0, 0));

    c->SetSource(1, {b->GetTransform(), 1.0f});
    Destroy(a);
    StepFrames(2);
    EXPECT_EQ(follower->GetTransform()->Position(), Vector3(6, 0, 0)) << "a destroyed source drops out";

    // The destroyed source stops contributing but keeps its slot until it is removed here, which
    // leaves B at index 0.
    c->RemoveSource(0);
    EXPECT_EQ(c->SourceCount(), 1);
    // Index 3 and index -1 are both out of range. Together they log two errors, and the bad read
    // returns a source with a null transform.
    c->RemoveSource(3);
    EXPECT_EQ(c->GetSource(-1).SourceTransform.Get(), nullptr);
    EXPECT_EQ(Logs().Count(LogLevel::Error), 2u);
    c->RemoveSource(0);
    c->SetWeight(0.0f);
    c->SetConstraintActive(false);
    EXPECT_EQ(c->SourceCount(), 0);
}

TEST_F(ConstraintTest, RotationAveragesSourcesAndAddsTheOffset) {
    auto* c = follower->AddComponent<RotationConstraint>();
    GameObject* a = Source("A", {});
    GameObject* b = Source("B", {});
    a->GetTransform()->SetRotation(QuaternionMath::Euler(0, 0, 0));
    b->GetTransform()->SetRotation(QuaternionMath::Euler(0, 90, 0));
    c->AddSource({a->GetTransform(), 1.0f});
    c->AddSource({b->GetTransform(), 1.0f});
    c->SetConstraintActive(true);
    StepFrames(1);
    EXPECT_NEAR(follower->GetTransform()->EulerAngles().y, 45.0f, 0.01f);
    c->RotationOffset = {0, 10, 0};
    // The full target is 45 + 10 = 55 degrees, and half the way there from a rest of 0 is 27.5.
    c->SetWeight(0.5f);
    StepFrames(1);
    EXPECT_NEAR(follower->GetTransform()->EulerAngles().y, 27.5f, 0.01f);
}

}  // namespace

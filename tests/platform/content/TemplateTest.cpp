/*
 * Loads one door template and checks what a copy of it shares and what it owns. SetUp keeps the
 * loaded template in door_, and the tests make their copies from it with Instantiate or
 * InstantiateAs. ExpectWiredTo then proves that a copy's references lead to objects under its own
 * root, rather than back into the template or into a sibling. The counter authored at 5 and the
 * Light child show where an event went: opening a door takes its own counter to 7 and switches its
 * own Light off.
 */
#include <gtest/gtest.h>

#include "platform/math/QuaternionMath.h"
#include "platform/content/Resources.h"
#include "platform/content/Template.h"
#include "platform/content/ContentTestTypes.h"
#include "support/EngineFixture.h"

namespace quillon::testing::content {
namespace {

class TemplateTest : public EngineFixture {
protected:
    void SetUp() override {
        RegisterTestTypes();
        Resources::SetContentRoot(FixtureRoot("good"));
        door_ = Resources::Load<Template>("Templates/Door");
        // A fatal failure in SetUp makes gtest skip the test body, so the tests can use door_
        // without checking it again.
        ASSERT_NE(door_, nullptr);
    }
    void TearDown() override { Resources::SetContentRoot(QUILLON_CONTENT_DIR); }

    // The door's references all point inside `root`.
    static void ExpectWiredTo(GameObject* root) {
        // The expected objects are found by walking down from root, so a reference that still led
        // into the template would compare unequal.
        auto* door = root->GetComponent<TestDoor>();
        ASSERT_NE(door, nullptr);
        Transform* hinge = root->GetTransform()->Find("Hinge");
        ASSERT_NE(hinge, nullptr);
        EXPECT_EQ(door->Hinge.Get(), hinge);
        EXPECT_EQ(door->HingeCounter.Get(), hinge->GetGameObject()->GetComponent<TestCounter>());
        EXPECT_EQ(door->HingeAtAwake.Get(), hinge);  // wired before Awake
    }

    Template* door_ = nullptr;
};

TEST_F(TemplateTest, TheTemplateCanBeAskedWithoutInstantiating) {
    GameObject* root = door_->Root();
    ASSERT_NE(root, nullptr);
    EXPECT_TRUE(root->IsTemplate());
    EXPECT_EQ(root->Name(), "Door");
    EXPECT_EQ(root->Tag(), "Player");
    EXPECT_EQ(root->Layer(), 3);
    auto* door = door_->GetComponent<TestDoor>();
    ASSERT_NE(door, nullptr);
    EXPECT_FLOAT_EQ(door->Speed, 2.5f);
    EXPECT_EQ(door->Upgrade, Resources::Load<TestUpgrade>("Upgrades/Player/MaxHp"));
    // The authored fields can be read from the template while its Awake has not run. A copy has
    // Awoken set as soon as Instantiate returns.
    EXPECT_FALSE(door->Awoken);
    EXPECT_EQ(door_->GetComponentInChildren<TestCounter>()->Count, 5);
    EXPECT_EQ(door->OnOpened.GetPersistentEventCount(), 2);
}

TEST_F(TemplateTest, EachCopyPointsAtItsOwnObjects) {
    GameObject* a = Instantiate(*door_);
    // The overload with a position replaces the authored one: a stays at the template's (1, 0, 0)
    // while b lands at (5, 0, 0).
    GameObject* b = Instantiate(*door_, Vector3(5, 0, 0), QuaternionMath::IDENTITY);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    ExpectWiredTo(a);
    ExpectWiredTo(b);
    EXPECT_NE(a->GetComponent<TestDoor>()->Hinge.Get(), b->GetComponent<TestDoor>()->Hinge.Get());
    EXPECT_EQ(a->GetTransform()->Position(), Vector3(1, 0, 0));
    EXPECT_EQ(b->GetTransform()->Position(), Vector3(5, 0, 0));
    EXPECT_TRUE(a->GetComponent<TestDoor>()->Awoken);
    EXPECT_FLOAT_EQ(b->GetComponent<TestDoor>()->Speed, 2.5f);
    // Upgrade is a loaded asset and not an object inside the template, so copies share the same
    // pointer, whereas Hinge must differ from copy to copy.
    EXPECT_EQ(b->GetComponent<TestDoor>()->Upgrade, door_->GetComponent<TestDoor>()->Upgrade);

    // Listeners call the copy's own targets, and the template stays untouched.
    a->GetComponent<TestDoor>()->OnOpened.Invoke();
    EXPECT_EQ(a->GetTransform()->Find("Hinge")->GetGameObject()->GetComponent<TestCounter>()->Count, 7);
    EXPECT_FALSE(a->GetTransform()->Find("Light")->GetGameObject()->ActiveSelf());
    EXPECT_EQ(b->GetTransform()->Find("Hinge")->GetGameObject()->GetComponent<TestCounter>()->Count, 5);
    EXPECT_TRUE(b->GetTransform()->Find("Light")->GetGameObject()->ActiveSelf());
    EXPECT_EQ(door_->GetComponentInChildren<TestCounter>()->Count, 5);
    EXPECT_EQ(Logs().Count(LogLevel::Error), 0u);
}

TEST_F(TemplateTest, AuthoredListenersSurviveRemoveAllListeners) {
    GameObject* copy = Instantiate(*door_);
    auto* door = copy->GetComponent<TestDoor>();
    auto* counter = copy->GetTransform()->Find("Hinge")->GetGameObject()->GetComponent<TestCounter>();
    int runtimeCalls = 0;
    // This listener is added at run time, so RemoveAllListeners drops it and runtimeCalls stays 0.
    // The authored one still runs and takes the counter from 5 to 7.
    door->OnOpened.AddListener([&] { ++runtimeCalls; });
    door->OnOpened.RemoveAllListeners();
    door->OnOpened.Invoke();
    EXPECT_EQ(runtimeCalls, 0);
    EXPECT_EQ(counter->Count, 7);
    // Without a fixed argument the listener takes the event's own.
    door->OnValue.Invoke(10);
    // The counter already stood at 7 after OnOpened, and the event's own 10 brings it to 17.
    EXPECT_EQ(counter->Count, 17);
}

TEST_F(TemplateTest, CloningACopyGoesThroughTheSameDescription) {
    GameObject* first = Instantiate(*door_);
    // Changed on the copy after it was made, so the clone shows whether it takes the live value 9
    // or falls back to the template's 2.5.
    first->GetComponent<TestDoor>()->Speed = 9;
    GameObject* second = Instantiate(*first);
    ExpectWiredTo(second);
    EXPECT_FLOAT_EQ(second->GetComponent<TestDoor>()->Speed, 9.0f);
    second->GetComponent<TestDoor>()->OnOpened.Invoke();
    EXPECT_EQ(second->GetTransform()->Find("Hinge")->GetGameObject()->GetComponent<TestCounter>()->Count, 7);
    // Opening the second door must leave the first door's counter at its authored 5, or the
    // clone's listeners would still be aimed at the object it was cloned from.
    EXPECT_EQ(first->GetTransform()->Find("Hinge")->GetGameObject()->GetComponent<TestCounter>()->Count, 5);
    // Only the authored listeners, once each.
    EXPECT_EQ(second->GetComponent<TestDoor>()->OnOpened.GetPersistentEventCount(), 2);
}

TEST_F(TemplateTest, AListenerWhoseTargetIsGoneDoesNothing) {
    GameObject* copy = Instantiate(*door_);
    auto* door = copy->GetComponent<TestDoor>();
    // The hinge has to be gone before the next statement invokes the events, hence the immediate
    // form. Its counter goes with it, which leaves the listeners on that counter without a target.
    DestroyImmediate(copy->GetTransform()->Find("Hinge")->GetGameObject());
    door->OnOpened.Invoke();
    door->OnValue.Invoke(1);
    EXPECT_FALSE(door->Hinge);
    // The listener that switches the Light off still runs, so one missing target does not stop the
    // others on the same event.
    EXPECT_FALSE(copy->GetTransform()->Find("Light")->GetGameObject()->ActiveSelf());
}

TEST_F(TemplateTest, InstantiatesUnderAParent) {
    GameObject* parent = GameObject::Create("Parent");
    // The template's (1, 0, 0) is kept as an offset from the parent, so the door ends up at (0 +
    // 1, 10 + 0, 0) in world space.
    parent->GetTransform()->SetPosition(Vector3(0, 10, 0));
    auto* door = InstantiateAs<TestDoor>(*door_, parent->GetTransform());
    ASSERT_NE(door, nullptr);
    EXPECT_EQ(door->GetGameObject()->Parent(), parent);
    EXPECT_EQ(door->GetTransform()->Position(), Vector3(1, 10, 0));
    ExpectWiredTo(door->GetGameObject());
}

}  // namespace
}  // namespace quillon::testing::content

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "support/EngineFixture.h"

using namespace quillon::platform;

class TransformVersionTest : public quillon::testing::EngineFixture {
protected:
    void SetUp() override {
        root = GameObject::Create("Root")->GetTransform();
        mid = root->GetGameObject()->CreateChild("Mid")->GetTransform();
        leaf = mid->GetGameObject()->CreateChild("Leaf")->GetTransform();
        other = GameObject::Create("Other")->GetTransform();
    }
    Transform* root = nullptr;
    Transform* mid = nullptr;
    Transform* leaf = nullptr;
    Transform* other = nullptr;
};

// Every way of changing a transform's own values moves its version, its world version and the
// engine-wide epoch on; reading does not.
TEST_F(TransformVersionTest, OwnChangesMoveTheVersions) {
    const std::vector<std::pair<std::string, std::function<void(Transform*)>>> changes = {
        {"SetLocalPosition", [](Transform* t) { t->SetLocalPosition({1, 2, 3}); }},
        {"SetLocalRotation", [](Transform* t) { t->SetLocalRotation(Quaternion(0, 1, 0, 0)); }},
        {"SetLocalScale", [](Transform* t) { t->SetLocalScale({2, 2, 2}); }},
        {"SetLocalEulerAngles", [](Transform* t) { t->SetLocalEulerAngles({0, 30, 0}); }},
        {"SetPosition", [](Transform* t) { t->SetPosition({4, 5, 6}); }},
        {"SetRotation", [](Transform* t) { t->SetRotation(Quaternion(0, 0, 1, 0)); }},
        {"SetEulerAngles", [](Transform* t) { t->SetEulerAngles({10, 0, 0}); }},
        {"SetPositionAndRotation", [](Transform* t) { t->SetPositionAndRotation({7, 0, 0}, Quaternion(1, 0, 0, 0)); }},
        {"Translate", [](Transform* t) { t->Translate({0, 1, 0}); }},
        {"TranslateWorld", [](Transform* t) { t->Translate({0, 1, 0}, Transform::Space::World); }},
        {"Rotate", [](Transform* t) { t->Rotate({0, 15, 0}); }},
        {"RotateWorld", [](Transform* t) { t->Rotate({0, 15, 0}, Transform::Space::World); }},
        {"LookAt", [](Transform* t) { t->LookAt(t->Position() + Vector3(3, 0, 1)); }},
    };
    for (Transform* t : {root, leaf}) {
        for (const auto& [name, change] : changes) {
            SCOPED_TRACE(name + " on " + t->GetGameObject()->Name());
            const auto version = t->Version();
            const auto world = t->WorldVersion();
            const auto epoch = Transform::ChangeEpoch();
            change(t);
            EXPECT_GT(t->Version(), version);
            EXPECT_GT(t->WorldVersion(), world);
            EXPECT_GT(Transform::ChangeEpoch(), epoch);
            EXPECT_EQ(t->WorldVersion(), Transform::ChangeEpoch());
        }
    }
    const auto epoch = Transform::ChangeEpoch();
    const auto world = leaf->WorldVersion();
    (void)leaf->Position();
    (void)leaf->LocalToWorldMatrix();
    (void)leaf->LossyScale();
    EXPECT_EQ(Transform::ChangeEpoch(), epoch);
    EXPECT_EQ(leaf->WorldVersion(), world);
}

// A change anywhere up the chain moves the world version of everything below it, but not the
// own version of the children, nor anything above or beside it.
TEST_F(TransformVersionTest, AncestorChangesMoveTheWorldVersionBelow) {
    const auto leafOwn = leaf->Version();
    const auto leafWorld = leaf->WorldVersion();
    const auto midWorld = mid->WorldVersion();
    const auto otherWorld = other->WorldVersion();
    root->SetLocalScale({3, 3, 3});
    EXPECT_EQ(leaf->Version(), leafOwn);
    EXPECT_GT(leaf->WorldVersion(), leafWorld);
    EXPECT_GT(mid->WorldVersion(), midWorld);
    EXPECT_EQ(other->WorldVersion(), otherWorld);

    const auto rootWorld = root->WorldVersion();
    const auto afterRoot = leaf->WorldVersion();
    mid->SetLocalPosition({0, 1, 0});
    EXPECT_GT(leaf->WorldVersion(), afterRoot);
    EXPECT_EQ(root->WorldVersion(), rootWorld);

    // A later change of the leaf itself still moves it on past what the ancestors gave it.
    const auto beforeOwn = leaf->WorldVersion();
    leaf->SetLocalPosition({1, 0, 0});
    EXPECT_GT(leaf->WorldVersion(), beforeOwn);
}

// Taking a new parent (or none), with or without keeping the world values, moves the versions of
// the moved object and of its children; a refused or no-op reparent changes nothing.
TEST_F(TransformVersionTest, ReparentMovesTheVersions) {
    for (bool keepWorld : {true, false}) {
        SCOPED_TRACE(keepWorld ? "world position stays" : "local values stay");
        for (Transform* newParent : {other, static_cast<Transform*>(nullptr), root}) {
            const auto own = mid->Version();
            const auto leafWorld = leaf->WorldVersion();
            mid->SetParent(newParent, keepWorld);
            ASSERT_EQ(mid->Parent(), newParent);
            EXPECT_GT(mid->Version(), own);
            EXPECT_GT(leaf->WorldVersion(), leafWorld);
        }
    }
    // Moving under a parent whose stamp is older than the child's still moves the child on.
    other->SetLocalPosition({0, 0, 1});
    leaf->SetLocalPosition({0, 0, 2});
    const auto leafWorld = leaf->WorldVersion();
    leaf->SetParent(other, false);
    EXPECT_GT(leaf->WorldVersion(), leafWorld);

    const auto epoch = Transform::ChangeEpoch();
    leaf->SetParent(other);  // already there
    EXPECT_EQ(Transform::ChangeEpoch(), epoch);
    other->SetParent(leaf);  // would make a loop: refused
    EXPECT_EQ(Transform::ChangeEpoch(), epoch);
    EXPECT_EQ(other->Parent(), nullptr);
    Logs().Clear();
}

// A copy made by instantiating is a new transform with a fresh stamp, not the original's.
TEST_F(TransformVersionTest, CopiesTakeAFreshVersion) {
    leaf->SetLocalPosition({1, 1, 1});
    GameObject* copy = Instantiate(*root->GetGameObject(), nullptr);
    Transform* copyLeaf = copy->GetTransform()->Find("Mid/Leaf");
    ASSERT_NE(copyLeaf, nullptr);
    EXPECT_NE(copyLeaf->Version(), leaf->Version());
    EXPECT_GT(copyLeaf->Version(), leaf->Version());
    EXPECT_EQ(copyLeaf->LocalPosition(), leaf->LocalPosition());
}

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/math/QuaternionMath.h"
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

namespace {

// The world matrix worked out afresh from the local values up the chain.
Matrix4x4 FreshWorld(const Transform& t) {
    Matrix4x4 m(1.0f);
    for (const Transform* at = &t; at; at = at->Parent()) {
        const Matrix4x4 local = glm::translate(Matrix4x4(1.0f), at->LocalPosition()) *
                                glm::mat4_cast(at->LocalRotation()) * glm::scale(Matrix4x4(1.0f), at->LocalScale());
        m = local * m;
    }
    return m;
}

void ExpectNear(const Matrix4x4& a, const Matrix4x4& b) {
    for (int c = 0; c < 4; ++c) {
        for (int r = 0; r < 4; ++r) EXPECT_NEAR(a[c][r], b[c][r], 1e-4f) << "column " << c << " row " << r;
    }
}

}  // namespace

// The world matrix is kept between reads: after any change of the transform, of an ancestor or of
// the parent chain, every transform still reads the matrix of its current values.
TEST_F(TransformVersionTest, KeptWorldMatrixFollowsEveryChange) {
    Transform* copyRoot = nullptr;
    const std::vector<std::pair<std::string, std::function<void()>>> changes = {
        {"nothing", [] {}},
        {"leaf moves", [&] { leaf->SetLocalPosition({1, 2, 3}); }},
        {"mid turns", [&] { mid->SetLocalRotation(QuaternionMath::Euler({0, 40, 0})); }},
        {"root scales", [&] { root->SetLocalScale({2, 1, 3}); }},
        {"root moves by world position", [&] { root->SetPosition({-4, 0, 9}); }},
        {"leaf set by world position", [&] { leaf->SetPosition({5, 5, 5}); }},
        {"mid under other, world stays", [&] { mid->SetParent(other, true); }},
        {"other moves", [&] { other->SetLocalPosition({0, 7, 0}); }},
        {"mid to the root level, locals stay", [&] { mid->SetParent(nullptr, false); }},
        {"mid back under root, locals stay", [&] { mid->SetParent(root, false); }},
        {"root rotated", [&] { root->Rotate({0, 0, 25}); }},
        {"leaf under other", [&] { leaf->SetParent(other, false); }},
        {"copy of root", [&] { copyRoot = Instantiate(*root->GetGameObject(), nullptr)->GetTransform(); }},
        {"copy moves", [&] { copyRoot->SetLocalPosition({3, 3, 3}); }},
        {"children detached", [&] { root->DetachChildren(); }},
    };
    for (const auto& [name, change] : changes) {
        SCOPED_TRACE(name);
        for (Transform* t : {root, mid, leaf, other}) (void)t->LocalToWorldMatrix();  // keep the old ones
        change();
        std::vector<Transform*> all{root, mid, leaf, other};
        if (copyRoot) {
            all.push_back(copyRoot);
            all.push_back(copyRoot->Find("Mid"));
        }
        for (Transform* t : all) {
            if (!t) continue;
            SCOPED_TRACE(t->GetGameObject()->Name());
            ExpectNear(t->LocalToWorldMatrix(), FreshWorld(*t));
            const Vector3 p = t->TransformPoint({1, -2, 0.5f});
            const Vector4 q = FreshWorld(*t) * Vector4(1, -2, 0.5f, 1);
            EXPECT_NEAR(p.x, q.x, 1e-4f);
            EXPECT_NEAR(p.y, q.y, 1e-4f);
            EXPECT_NEAR(p.z, q.z, 1e-4f);
        }
    }
}

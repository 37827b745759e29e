/*
 * Checks three ways of keeping a single instance, and searches through the objects of a scene. The
 * scene singleton registers itself in Awake and is created with an error line if it is asked for
 * too early; the slot-based helper keeps the first component it is given; the plain singleton is
 * made on first use. Tests that destroy something step one frame before looking at the result. The
 * scene searches return an optional, so that an unloaded scene differs from a search that finds
 * nothing.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/object/LayerMask.h"
#include "shared/MonoSingleton.h"
#include "shared/SceneExtensionMethods.h"
#include "shared/Singleton.h"
#include "shared/SingletonExt.h"
#include "support/EngineFixture.h"

using namespace quillon;
using namespace quillon::platform;
using quillon::testing::EngineFixture;

namespace {

// Acted counts how often Awake got past the registration check, which tells the real instance from
// a duplicate.
class Registry final : public MonoSingleton<Registry> {
    QUILLON_COMPONENT(Registry)

public:
    int Acted = 0;
    void Awake() override {
        // The base Awake has to run first, because it decides whether this component becomes the
        // instance. The check below depends on that decision.
        MonoSingleton<Registry>::Awake();
        if (!IsSingletonInstance()) return;
        ++Acted;
    }
};

class InputHub final : public Behaviour {
    QUILLON_COMPONENT(InputHub)

public:
    // Static, so it keeps its content from one test to the next and has to be reset before use.
    static inline Ref<InputHub> Slot;
};

struct Counter : Singleton<Counter> {
    static inline int Made = 0;
    Counter() { ++Made; }
    int Value = 0;
};

// Has to match the text logged by Instance(). The tests count it to tell a created default from an
// instance that was found.
const char* const MISSING_LINE =
    "The Instance of Singleton of type Registry was referenced before it was loaded! Make sure you loaded a scene with "
    "a instance of the singleton before any of it's dependencies. Creating default...";

class SingletonTest : public EngineFixture {};

// Asking for an instance in a scene without one still gives a usable object: it is created, its
// Awake runs once, and a second access returns the same address without logging again.
TEST_F(SingletonTest, MissingSceneSingletonLogsOnceAndMakesADefaultObjectNamedAfterTheType) {
    Registry& first = Registry::Instance();
    EXPECT_EQ(Logs().Count(MISSING_LINE), 1u);
    EXPECT_TRUE(Logs().Contains(LogLevel::Error, "Creating default..."));
    EXPECT_EQ(first.GetGameObject()->Name(), "Registry");
    EXPECT_EQ(first.Acted, 1);
    EXPECT_EQ(&Registry::Instance(), &first);
    EXPECT_EQ(Logs().Count(MISSING_LINE), 1u) << "later accesses find the made one";
}

// The later component loses and only it is removed; its object B may carry other components and
// stays. Because A registered before the first access, no error is logged.
TEST_F(SingletonTest, FirstComponentRegistersAndALaterOneRemovesOnlyItsComponent) {
    GameObject* a = GameObject::Create("A");
    Registry* first = a->AddComponent<Registry>();
    GameObject* b = GameObject::Create("B");
    Registry* second = b->AddComponent<Registry>();
    EXPECT_EQ(&Registry::Instance(), first);
    EXPECT_EQ(second->Acted, 0) << "a duplicate stops at the registration step";
    // The removal is looked for only after a frame has passed.
    StepFrames(1);
    EXPECT_EQ(b->GetComponent<Registry>(), nullptr);
    EXPECT_NE(GameObject::Find("B"), nullptr) << "its object stays";
    EXPECT_EQ(Logs().Count(LogLevel::Error), 0u);
}

// Destroying the instance puts the singleton back to having none, so the next access logs the line
// and creates a default object, just as if there had never been one.
TEST_F(SingletonTest, DestroyedInstanceIsReplacedWithTheErrorLine) {
    Registry* first = GameObject::Create("A")->AddComponent<Registry>();
    Object::Destroy(first);
    StepFrames(1);
    Registry& next = Registry::Instance();
    EXPECT_EQ(Logs().Count(MISSING_LINE), 1u);
    EXPECT_EQ(next.GetGameObject()->Name(), "Registry");
}

// Stricter than the scene singleton: here the newcomer's whole object is destroyed, not only its
// component. The return value tells the caller whether its component got the slot, and a null
// component is rejected with an exception.
TEST_F(SingletonTest, TryCreateSingletonInstanceKeepsTheFirstAndDestroysTheNewcomersObject) {
    InputHub::Slot.Reset();
    InputHub* first = GameObject::Create("First")->AddComponent<InputHub>();
    InputHub* second = GameObject::Create("Second")->AddComponent<InputHub>();
    EXPECT_TRUE(SingletonExt::TryCreateSingletonInstance(first, InputHub::Slot, false));
    EXPECT_FALSE(SingletonExt::TryCreateSingletonInstance(second, InputHub::Slot, false));
    StepFrames(1);
    EXPECT_EQ(GameObject::Find("Second"), nullptr) << "the whole object goes";
    EXPECT_EQ(InputHub::Slot.Get(), first);
    EXPECT_THROW(SingletonExt::TryCreateSingletonInstance<InputHub>(nullptr, InputHub::Slot, false),
                 std::invalid_argument);
}

TEST(PlainSingletonTest, MadeOnceOnFirstUse) {
    // Both statics outlive a test. Clearing Made after the reset makes the count start with the
    // instance created on the next line.
    Counter::ResetInstance();
    Counter::Made = 0;
    Counter::Instance().Value = 4;
    EXPECT_EQ(Counter::Instance().Value, 4);
    EXPECT_EQ(Counter::Made, 1);
}

class SceneExtensionTest : public EngineFixture {};

// Roots are checked for their layer whether active or not, so InactiveRoot is listed, but
// descendants count only while active in the hierarchy. UnderInactive is left out because of its
// parent, Hidden because it is switched off itself, and Other because of its layer.
TEST_F(SceneExtensionTest, LayerSearchListsRootsOnceAndOnlyActiveDescendants) {
    GameObject* root = GameObject::Create("Root");
    root->SetLayer(5);
    GameObject* child = root->CreateChild("Child");
    child->SetLayer(5);
    GameObject* hidden = root->CreateChild("Hidden");
    hidden->SetLayer(5);
    hidden->SetActive(false);
    root->CreateChild("Other")->SetLayer(1);
    GameObject* inactiveRoot = GameObject::Create("InactiveRoot");
    inactiveRoot->SetLayer(5);
    inactiveRoot->CreateChild("UnderInactive")->SetLayer(5);
    inactiveRoot->SetActive(false);

    auto found = SceneExtensionMethods::FindAllGameObjectsWithLayer(SceneManager::GetActiveScene(), 5);
    ASSERT_TRUE(found.has_value());
    EXPECT_EQ(*found, (std::vector<GameObject*>{root, child, inactiveRoot}));

    // An unknown layer name is not an error: the result is present but empty.
    auto none = SceneExtensionMethods::FindAllGameObjectsWithLayer(SceneManager::GetActiveScene(), "NoSuchLayer");
    ASSERT_TRUE(none.has_value());
    EXPECT_TRUE(none->empty());
}

// A default-constructed Scene is not loaded. The layer search and the type search each log the
// line once, which makes 2.
TEST_F(SceneExtensionTest, UnloadedSceneLogsAndGivesNoResult) {
    auto found = SceneExtensionMethods::FindAllGameObjectsWithLayer(Scene(), 0);
    EXPECT_FALSE(found.has_value());
    EXPECT_FALSE(SceneExtensionMethods::FindAllGameObjectsOfType<InputHub>(Scene()).has_value());
    EXPECT_EQ(Logs().Count("Cannot call Scene Extenstion Method with a scene that is not loaded."), 2u);
}

TEST_F(SceneExtensionTest, TypeSearchSkipsInactiveObjects) {
    GameObject* root = GameObject::Create("Root");
    InputHub* a = root->AddComponent<InputHub>();
    InputHub* b = root->CreateChild("Child")->AddComponent<InputHub>();
    GameObject* hidden = root->CreateChild("Hidden");
    hidden->AddComponent<InputHub>();
    hidden->SetActive(false);
    auto found = SceneExtensionMethods::FindAllGameObjectsOfType<InputHub>(SceneManager::GetActiveScene());
    ASSERT_TRUE(found.has_value());
    // The order is part of the expectation: the root's component comes before its child's.
    EXPECT_EQ(*found, (std::vector<InputHub*>{a, b}));
}

}  // namespace

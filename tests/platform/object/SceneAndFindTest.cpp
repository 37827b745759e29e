/*
 * Checks scene loading, object and component lookup, cloning, parenting, layer masks and weak
 * references against a live engine supplied by the fixture. Scenes are registered as callbacks
 * that build their root objects; a load or unload is asked for first and takes effect when the
 * test steps a frame, so results are read after StepFrames. The lookup tests build small
 * hierarchies by hand and compare names in order, which checks the walk as well as the set found.
 * Marker and Usable are the probe components for this.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/object/LayerMask.h"
#include "support/EngineFixture.h"

using namespace quillon::platform;
using quillon::testing::EngineFixture;

namespace {

class Marker : public Behaviour {
    QUILLON_COMPONENT(Marker)

public:
    int Value = 0;
    Ref<Transform> Muzzle;
    bool IsReady() const { return Value > 0; }
    // The clone starts with a reference to the template's transform, and Remap swaps it for the
    // matching transform in the copy. Without this step the copy's Muzzle would still point into
    // the template.
    void OnCloned(const CloneMap& map) override { Muzzle = map.Remap(Muzzle.Get()); }
};

struct IUsable {
    virtual ~IUsable() = default;
    virtual int Use() = 0;
};

class Usable : public Behaviour, public IUsable {
    QUILLON_COMPONENT(Usable)

public:
    int Use() override { return 1; }
};

// Keeps the order of the input, so comparing the result also checks the walk order. The pointers
// must not be null.
std::vector<std::string> Names(const std::vector<GameObject*>& objects) {
    std::vector<std::string> names;
    for (auto* go : objects) names.push_back(go->Name());
    return names;
}

template <class T>
std::vector<std::string> OwnerNames(const std::vector<T*>& comps) {
    std::vector<std::string> names;
    // T may be an interface such as IUsable with no path to Component, so the cast is made at run
    // time. Its result is not tested: each element must be non-null and really be a component.
    for (auto* c : comps) names.push_back(dynamic_cast<Component*>(c)->Name());
    return names;
}

class SceneTest : public EngineFixture {
protected:
    // The name also gives the path: "Main" becomes "Scenes/Main.scene". Build indices follow the
    // order of registration from 0, which the tests use when they load by number. The roots are
    // captured by value because the callback runs at load time, when the parameter is gone.
    int RegisterNamed(const std::string& name, std::vector<std::string> roots) {
        return SceneManager::RegisterScene(name, "Scenes/" + name + ".scene", [roots](Scene) {
            for (auto& r : roots) GameObject::Create(r)->AddComponent<Marker>();
        });
    }
};

TEST_F(SceneTest, SingleLoadReplacesScenesButKeepsDontDestroyOnLoad) {
    RegisterNamed("Boot", {"BootObj"});
    RegisterNamed("Main", {"MainObj"});
    std::vector<std::string> loaded;
    auto sub = SceneManager::AddSceneLoaded([&](Scene s, LoadSceneMode) { loaded.push_back(s.Name()); });
    SceneManager::LoadScene(0);
    StepFrames(1);
    GameObject* keeper = GameObject::Create("Keeper");
    DontDestroyOnLoad(keeper);
    Ref<GameObject> bootObj(GameObject::Find("BootObj"));
    ASSERT_TRUE(bootObj);
    SceneManager::LoadScene("Scenes/Main.scene");
    StepFrames(1);
    EXPECT_FALSE(bootObj);
    EXPECT_NE(GameObject::Find("Keeper"), nullptr);
    EXPECT_EQ(SceneManager::GetActiveScene().Name(), "Main");
    // The scene that holds Keeper is not counted, so replacing Boot by Main leaves 1.
    EXPECT_EQ(SceneManager::SceneCount(), 1);
    EXPECT_EQ(loaded, (std::vector<std::string>{"Boot", "Main"}));
    EXPECT_EQ(keeper->GetScene().Name(), "DontDestroyOnLoad");
}

TEST_F(SceneTest, AdditiveLoadKeepsTheActiveSceneAndUnloadIsPollable) {
    RegisterNamed("Main", {"MainObj"});
    RegisterNamed("Block", {"BlockObj"});
    SceneManager::LoadScene("Main");
    StepFrames(1);
    auto op = SceneManager::LoadSceneAsync("Block", LoadSceneMode::Additive);
    ASSERT_NE(op, nullptr);
    EXPECT_FALSE(op->IsDone());
    StepFrames(1);
    EXPECT_TRUE(op->IsDone());
    EXPECT_EQ(SceneManager::GetActiveScene().Name(), "Main");
    Scene block = SceneManager::GetSceneByPath("Scenes/Block.scene");
    ASSERT_TRUE(block.IsLoaded());
    EXPECT_EQ(SceneManager::GetBuildIndexByScenePath("Scenes/Block.scene"), 1);
    EXPECT_EQ(Names(block.GetRootGameObjects()), (std::vector<std::string>{"BlockObj"}));

    Ref<GameObject> blockObj(GameObject::Find("BlockObj"));
    auto unload = SceneManager::UnloadSceneAsync(block);
    ASSERT_NE(unload, nullptr);
    EXPECT_FALSE(unload->IsDone());
    StepFrames(1);
    EXPECT_TRUE(unload->IsDone());
    EXPECT_FALSE(blockObj);
    EXPECT_FALSE(block.IsLoaded());
    EXPECT_EQ(SceneManager::UnloadSceneAsync(SceneManager::GetActiveScene()), nullptr) << "last scene stays";
    EXPECT_EQ(SceneManager::LoadSceneAsync("Nowhere"), nullptr);
    EXPECT_TRUE(Logs().Contains(LogLevel::Error, "Nowhere"));
}

TEST_F(SceneTest, HeldActivationWaitsAtNinetyPercent) {
    RegisterNamed("Boot", {"BootObj"});
    RegisterNamed("Main", {"MainObj"});
    SceneManager::LoadScene("Boot");
    StepFrames(1);
    auto op = SceneManager::LoadSceneAsync(1);
    // Has to be set before a frame is stepped, or the load would activate in that step.
    op->AllowSceneActivation = false;
    bool completed = false;
    auto handler = op->OnCompleted([&](AsyncOperation&) { completed = true; });
    EXPECT_FLOAT_EQ(op->Progress(), 0.0f);
    StepFrames(5);
    // Five frames pass, yet progress stops at 0.9 and the old scene stays: in a single load the
    // swap happens at activation, not when loading starts.
    EXPECT_FLOAT_EQ(op->Progress(), 0.9f);
    EXPECT_FALSE(op->IsDone());
    EXPECT_NE(GameObject::Find("BootObj"), nullptr);
    EXPECT_EQ(GameObject::Find("MainObj"), nullptr);
    op->AllowSceneActivation = true;
    StepFrames(1);
    EXPECT_TRUE(op->IsDone());
    EXPECT_TRUE(completed);
    EXPECT_FLOAT_EQ(op->Progress(), 1.0f);
    EXPECT_EQ(GameObject::Find("BootObj"), nullptr);
    EXPECT_NE(GameObject::Find("MainObj"), nullptr);
}

// Loads asked for while scene operations run (a sceneLoaded listener, a scene's build) wait
// for the next frame, so a listener that always reloads cannot hang the frame.
TEST_F(SceneTest, LoadsQueuedWhileLoadingRunNextFrame) {
    RegisterNamed("Loop", {"LoopObj"});
    int loads = 0;
    auto listener = SceneManager::AddSceneLoaded([&loads](Scene, LoadSceneMode) {
        ++loads;
        SceneManager::LoadScene("Loop");
    });
    SceneManager::LoadScene("Loop");
    StepFrames(1);
    EXPECT_EQ(loads, 1);
    // Each step runs the one load queued during the step before: 1 + 3 = 4.
    StepFrames(3);
    EXPECT_EQ(loads, 4);
    // Another load is still queued here and the listener writes to the local loads, so it is ended
    // before that variable goes out of scope.
    listener->Dispose();
}

TEST_F(SceneTest, MoveGameObjectToScene) {
    RegisterNamed("Other", {});
    SceneManager::LoadScene("Other", LoadSceneMode::Additive);
    StepFrames(1);
    GameObject* go = GameObject::Create("Mover");
    Scene other = SceneManager::GetSceneByName("Other");
    SceneManager::MoveGameObjectToScene(go, other);
    EXPECT_EQ(go->GetScene(), other);
    EXPECT_EQ(other.RootCount(), 1);
}

class FindTest : public EngineFixture {};

TEST_F(FindTest, FindApisWalkInHierarchyOrderAndSkipInactiveUnlessAsked) {
    // A(Marker) { B(Marker, hidden) { C(Marker) }, D(Usable) }, E(Marker, tag Enemy)
    GameObject* a = GameObject::Create("A");
    a->AddComponent<Marker>()->Value = 1;
    GameObject* b = a->CreateChild("B");
    b->AddComponent<Marker>()->Value = 2;
    b->CreateChild("C")->AddComponent<Marker>()->Value = 3;
    GameObject* d = a->CreateChild("D");
    d->AddComponent<Usable>();
    d->SetTag("Enemy");
    GameObject* e = GameObject::Create("E");
    e->AddComponent<Marker>()->Value = 4;
    e->SetTag("Enemy");
    // C stays active itself but counts as inactive from here on, because its parent B is hidden.
    b->SetActive(false);

    EXPECT_EQ(OwnerNames(FindObjectsOfType<Marker>()), (std::vector<std::string>{"A", "E"}));
    EXPECT_EQ(OwnerNames(FindObjectsOfType<Marker>(true)), (std::vector<std::string>{"A", "B", "C", "E"}));
    EXPECT_EQ(OwnerNames(a->GetComponentsInChildren<Marker>(true)), (std::vector<std::string>{"A", "B", "C"}));
    EXPECT_EQ(a->GetComponentInChildren<IUsable>()->Use(), 1);
    EXPECT_EQ(b->GetComponentInChildren<Marker>(), nullptr) << "inactive subtree";
    EXPECT_EQ(b->GetComponentInChildren<Marker>(true)->Value, 2);
    EXPECT_EQ(d->GetComponentInParent<Marker>()->Value, 1);
    EXPECT_EQ(Names(GameObject::FindGameObjectsWithTag("Enemy")), (std::vector<std::string>{"D", "E"}));
    EXPECT_EQ(GameObject::FindWithTag("Enemy"), d);
    EXPECT_EQ(GameObject::Find("C"), nullptr);
    EXPECT_EQ(GameObject::Find("A/D"), d);
    EXPECT_EQ(a->GetTransform()->Find("B/C")->GetGameObject()->Name(), "C") << "transform find sees inactive";
    // The Usable pointer converts to its IUsable base for the comparison, so equality means the
    // same component even if the two addresses differ.
    EXPECT_EQ(FindObjectOfType<IUsable>(), d->GetComponent<Usable>());

    // D goes from index 1 to 0 and pushes B from 0 to 1. The Marker order below is unchanged, as D
    // carries no Marker.
    d->GetTransform()->SetSiblingIndex(0);
    EXPECT_EQ(a->GetTransform()->GetChild(0)->GetGameObject(), d);
    EXPECT_EQ(b->GetTransform()->GetSiblingIndex(), 1);
    EXPECT_EQ(OwnerNames(FindObjectsOfType<Marker>(true)), (std::vector<std::string>{"A", "B", "C", "E"}));
}

TEST_F(FindTest, InstantiateCopiesFieldsAndRemapsInnerReferences) {
    auto prefab = GameObject::CreateTemplate("Gun");
    auto* marker = prefab->AddComponent<Marker>();
    marker->Value = 5;
    GameObject* muzzle = prefab->CreateChild("Muzzle");
    muzzle->GetTransform()->SetLocalPosition({0, 0, 2});
    marker->Muzzle = muzzle->GetTransform();
    EXPECT_EQ(prefab->GetComponentInChildren<Marker>(true), marker) << "templates can be queried";

    GameObject* parent = GameObject::Create("Holder");
    parent->GetTransform()->SetPosition({10, 0, 0});
    // Cloning through a component copies its whole object and returns the matching component of
    // the copy. The position is in world space: the copy ends at x = 1 although its parent stands
    // at x = 10. The muzzle, 2 along z in local terms, lands at 3 + 2 = 5.
    Marker* copy = Instantiate(*marker, Vector3(1, 2, 3), Quaternion(1, 0, 0, 0), parent->GetTransform());
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, marker);
    EXPECT_EQ(copy->Value, 5);
    EXPECT_EQ(copy->GetGameObject()->Parent(), parent);
    EXPECT_EQ(copy->GetTransform()->Position(), Vector3(1, 2, 3));
    ASSERT_TRUE(copy->Muzzle);
    EXPECT_EQ(copy->Muzzle->GetGameObject()->Parent(), copy->GetGameObject());
    EXPECT_EQ(copy->Muzzle->Position(), Vector3(1, 2, 5));

    GameObject* built = Instantiate([](GameObject& go) {
        go.SetName("Built");
        go.AddComponent<Marker>()->Value = 9;
    });
    EXPECT_EQ(GameObject::Find("Built"), built);
}

TEST_F(FindTest, TransformParentingKeepsWorldOrLocalValues) {
    GameObject* parent = GameObject::Create("P");
    parent->GetTransform()->SetPosition({5, 0, 0});
    parent->GetTransform()->SetLocalScale({2, 2, 2});
    GameObject* child = GameObject::Create("C");
    child->GetTransform()->SetPosition({7, 0, 0});
    // Keeping world values makes the local ones follow: x = (7 - 5) / 2 = 1, and the local scale
    // halves so that the overall scale stays 1.
    child->GetTransform()->SetParent(parent->GetTransform(), true);
    EXPECT_NEAR(child->GetTransform()->Position().x, 7.0f, 1e-5f);
    EXPECT_NEAR(child->GetTransform()->LocalPosition().x, 1.0f, 1e-5f);
    EXPECT_NEAR(child->GetTransform()->LossyScale().x, 1.0f, 1e-5f);
    // Keeping local values, the child's local x of 1 becomes its world x once there is no parent.
    child->GetTransform()->SetParent(nullptr, false);
    EXPECT_NEAR(child->GetTransform()->Position().x, 1.0f, 1e-5f);
    parent->GetTransform()->SetParent(parent->GetTransform());
    EXPECT_TRUE(Logs().Contains(LogLevel::Error, "itself"));
}

TEST_F(FindTest, LayersMasksAndBoolMethods) {
    EXPECT_EQ(LayerMask::NameToLayer("UI"), 5);
    EXPECT_EQ(LayerMask::NameToLayer("NoSuchLayer"), -1);
    LayerMask::SetLayerName(9, "Ground");
    EXPECT_EQ(LayerMask::LayerToName(9), "Ground");
    // Unknown names add no bit: layer 9 gives 512 and Default, layer 0, gives 1, so the mask is
    // 513.
    EXPECT_EQ(LayerMask::GetMask({"Ground", "Nope", "Default"}), (1 << 9) | 1);
    EXPECT_TRUE(LayerMask(LayerMask::GetMask({"Ground"})).Contains(9));

    // Calls by name reach a method once it is registered for its class; a missing method or
    // component gives an empty optional, which differs from a method that returned false.
    ComponentRegistry::RegisterBoolMethod<Marker>("IsReady", &Marker::IsReady);
    GameObject* go = GameObject::Create("M");
    go->AddComponent<Marker>()->Value = 1;
    EXPECT_EQ(CallBoolMethod(*go, "Marker", "IsReady"), std::optional<bool>(true));
    EXPECT_EQ(CallBoolMethod(*go, "Marker", "Nope"), std::nullopt);
    EXPECT_EQ(CallBoolMethod(*go, "Usable", "IsReady"), std::nullopt);
    EXPECT_EQ(Logs().Count(LogLevel::Error), 2u);

    ASSERT_NE(ComponentRegistry::Find("Marker"), nullptr);
    Component* byName = go->AddComponent("Marker");
    ASSERT_NE(byName, nullptr);
    EXPECT_EQ(go->GetComponents<Marker>().size(), 2u);
}

TEST_F(FindTest, WeakRefsReadEmptyAfterDestroyAndSubscriptionsEndWithTheComponent) {
    GameObject* go = GameObject::Create("X");
    auto* marker = go->AddComponent<Marker>();
    Ref<Marker> ref(marker);
    Ref<IUsable> usableRef(go->AddComponent<Usable>());
    Ref<Marker> copy = ref;
    int disposed = 0;
    marker->Disposables().Add(MakeDisposable([&] { ++disposed; }));
    bool notified = false;
    auto listen = go->AddDestroyedListener([&] { notified = true; });
    Destroy(go);
    // After this step go and marker are dangling, so the checks below read the weak references and
    // the local flags.
    StepFrames(1);
    EXPECT_FALSE(ref);
    EXPECT_FALSE(copy);
    EXPECT_FALSE(usableRef);
    EXPECT_EQ(disposed, 1);
    EXPECT_TRUE(notified);
    // Disposing the subscription after its object is gone must be allowed, so the handle cannot
    // depend on the object.
    listen->Dispose();
}

}  // namespace

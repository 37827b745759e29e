/*
 * Steps frames by hand and compares the life-cycle calls that components receive with the expected
 * order. Recorder components write into the shared g_calls, and Take() returns the notes and
 * empties it, so a comparison covers just the calls since the previous Take(). Tests that need
 * special behaviour declare small components of their own and watch objects through Ref, which
 * turns empty once its object is destroyed.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "support/EngineFixture.h"
#include "support/CallRecorder.h"

using namespace quillon::platform;
using quillon::testing::EngineFixture;

namespace {

// Shared by the whole process, so components can note into it without being handed anything; the
// fixture clears it for each test.
quillon::testing::CallRecorder g_calls;

// Records every life-cycle call as "<object>.<call>".
class Recorder : public Behaviour {
    QUILLON_COMPONENT(Recorder)

public:
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update() override { Note("Update"); }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }

private:
    // Uses the object's name, so two Recorders on one object could not be told apart.
    void Note(const char* call) { g_calls.Note(Name() + "." + call); }
};

// Counts calls without noise in the log.
class Counter : public Behaviour {
    QUILLON_COMPONENT(Counter)

public:
    int Updates = 0;
    int FixedUpdates = 0;
    // Tells whether a Recorder already existed when Awake ran, which shows if a scene was complete
    // by then.
    bool SawPartnerInAwake = false;
    void Awake() override {
        SawPartnerInAwake = FindObjectOfType<Recorder>() != nullptr;
    }
    void Update() override { ++Updates; }
    void FixedUpdate() override { ++FixedUpdates; }
};

// Throws in every Update, to show that the frame goes on for other components.
class Thrower : public Behaviour {
    QUILLON_COMPONENT(Thrower)

public:
    void Update() override { throw std::runtime_error("boom"); }
};

class LifeCycleTest : public EngineFixture {
protected:
    LifeCycleTest() { g_calls.Clear(); }
    quillon::testing::Calls Take() { return g_calls.Take(); }
};

using quillon::testing::Calls;

TEST_F(LifeCycleTest, AwakeRunsInsideInstantiateAndStartBeforeFirstUpdateAfterAllAwakes) {
    auto prefab = GameObject::CreateTemplate("P");
    prefab->AddComponent<Recorder>();
    prefab->CreateChild("C")->AddComponent<Recorder>();
    EXPECT_TRUE(Take().empty()) << "templates get no life-cycle calls";

    GameObject* go = Instantiate(*prefab);
    EXPECT_EQ(go->Name(), "P(Clone)");
    // Object by object, parent first: an object gets both Awake and OnEnable before its child gets
    // Awake.
    EXPECT_EQ(Take(), (Calls{"P(Clone).Awake", "P(Clone).OnEnable", "C.Awake", "C.OnEnable"}));

    StepFrames(1);
    // Within a frame the calls go phase by phase: every Start, then every Update, then every
    // LateUpdate, with the parent first in each.
    EXPECT_EQ(Take(), (Calls{"P(Clone).Start", "C.Start", "P(Clone).Update", "C.Update", "P(Clone).LateUpdate",
                             "C.LateUpdate"}));
    StepFrames(1);
    EXPECT_EQ(Take(), (Calls{"P(Clone).Update", "C.Update", "P(Clone).LateUpdate", "C.LateUpdate"}));
}

TEST_F(LifeCycleTest, SetActiveSendsEnableAndDisableAndInactiveObjectsWaitForAwake) {
    auto prefab = GameObject::CreateTemplate("P");
    prefab->AddComponent<Recorder>();
    prefab->SetActive(false);
    GameObject* go = Instantiate(*prefab);
    EXPECT_TRUE(Take().empty()) << "an inactive copy is not awoken";
    StepFrames(1);
    EXPECT_TRUE(Take().empty());

    go->SetActive(true);
    // The Awake held back at Instantiate comes inside the first SetActive(true), with no frame in
    // between.
    EXPECT_EQ(Take(), (Calls{"P(Clone).Awake", "P(Clone).OnEnable"}));
    go->SetActive(false);
    EXPECT_EQ(Take(), (Calls{"P(Clone).OnDisable"}));
    StepFrames(1);
    EXPECT_TRUE(Take().empty()) << "no Start or Update while hidden";
    go->SetActive(true);
    // Awake comes once in a lifetime, so showing the object again sends only OnEnable.
    EXPECT_EQ(Take(), (Calls{"P(Clone).OnEnable"}));
    StepFrames(1);
    // Start is still due here, because the object was hidden before it had lived through a frame.
    EXPECT_EQ(Take(), (Calls{"P(Clone).Start", "P(Clone).Update", "P(Clone).LateUpdate"}));

    go->GetComponent<Recorder>()->SetEnabled(false);
    EXPECT_EQ(Take(), (Calls{"P(Clone).OnDisable"}));
    StepFrames(1);
    EXPECT_TRUE(Take().empty());
}

TEST_F(LifeCycleTest, HidingAParentDisablesActiveChildrenOnly) {
    GameObject* parent = GameObject::Create("A");
    GameObject* child = parent->CreateChild("B");
    GameObject* hidden = parent->CreateChild("H");
    hidden->SetActive(false);
    parent->AddComponent<Recorder>();
    child->AddComponent<Recorder>();
    hidden->AddComponent<Recorder>();
    // Drops the calls made while setting up.
    Take();
    parent->SetActive(false);
    // H was hidden already, so its state does not change and it gets no OnDisable.
    EXPECT_EQ(Take(), (Calls{"A.OnDisable", "B.OnDisable"}));
    // ActiveSelf is the object's own flag and survives the hiding of the parent; ActiveInHierarchy
    // takes the parents into account.
    EXPECT_FALSE(child->ActiveInHierarchy());
    EXPECT_TRUE(child->ActiveSelf());
}

TEST_F(LifeCycleTest, DestroyTakesEffectAtEndOfFrameChildrenFirst) {
    GameObject* parent = GameObject::Create("A");
    parent->AddComponent<Recorder>();
    parent->CreateChild("B")->AddComponent<Recorder>();
    Ref<GameObject> ref(parent);
    StepFrames(1);
    Take();

    // Only marks the object: it can be found and still gets its updates until the end of the next
    // stepped frame.
    Destroy(parent);
    Destroy(parent);  // twice is harmless
    EXPECT_TRUE(ref) << "the rest of the frame still sees the object";
    EXPECT_EQ(GameObject::Find("A"), parent);
    StepFrames(1);
    // The full frame runs first. Then the whole tree gets OnDisable before any of it gets
    // OnDestroy, children before parents both times.
    EXPECT_EQ(Take(), (Calls{"A.Update", "B.Update", "A.LateUpdate", "B.LateUpdate", "B.OnDisable", "A.OnDisable",
                             "B.OnDestroy", "A.OnDestroy"}));
    EXPECT_FALSE(ref);
    EXPECT_EQ(ref.Get(), nullptr);
    EXPECT_EQ(GameObject::Find("A"), nullptr);
    Destroy(ref.Get());  // null is harmless
    StepFrames(1);
    EXPECT_TRUE(Take().empty());
}

TEST_F(LifeCycleTest, DestroyInsideUpdateLetsLaterComponentsSeeTheObject) {
    struct Killer : Behaviour {
        QUILLON_COMPONENT(Killer)
    public:
        Ref<GameObject> Target;
        void Update() override { Destroy(Target.Get()); }
    };
    struct Watcher : Behaviour {
        QUILLON_COMPONENT(Watcher)
    public:
        Ref<GameObject> Target;
        bool SawIt = false;
        void Update() override { SawIt = static_cast<bool>(Target); }
    };
    GameObject* victim = GameObject::Create("Victim");
    // Created before the watcher so that its Update comes first; the other way round, SawIt would
    // be true whatever Destroy does.
    auto* killer = GameObject::Create("K")->AddComponent<Killer>();
    auto* watcher = GameObject::Create("W")->AddComponent<Watcher>();
    killer->Target = victim;
    watcher->Target = victim;
    StepFrames(1);
    EXPECT_TRUE(watcher->SawIt);
    EXPECT_FALSE(watcher->Target);
}

// Life-cycle calls that reach into the object being destroyed: every component still gets its
// OnDisable and OnDestroy, and none is left in the frame lists once the object is gone.
TEST_F(LifeCycleTest, DestroyCallbacksThatDestroySiblingsOrAddChildrenLeaveNothingBehind) {
    struct Labelled : Behaviour {
        QUILLON_COMPONENT(Labelled)
    public:
        // Three of these share one object and so its name, hence a label to tell their calls
        // apart.
        std::string Label;
        Ref<Component> KillOnDisable;
        Ref<Component> KillOnDestroy;
        bool SpawnChildOnDestroy = false;
        void Update() override { g_calls.Note(Label + ".Update"); }
        void OnDisable() override {
            g_calls.Note(Label + ".OnDisable");
            // With no target set this passes null, which does nothing.
            DestroyImmediate(KillOnDisable.Get());
        }
        void OnDestroy() override {
            g_calls.Note(Label + ".OnDestroy");
            DestroyImmediate(KillOnDestroy.Get());
            if (SpawnChildOnDestroy) {
                // Cleared before the child is made, so a second OnDestroy could not add another
                // one.
                SpawnChildOnDestroy = false;
                GetGameObject()->CreateChild("Late")->AddComponent<Labelled>()->Label = "late";
            }
        }
    };
    // The third case kills the sibling from OnDestroy too, since killOnDisable false selects
    // KillOnDestroy for a; the added child comes on top of that.
    const struct {
        const char* name;
        bool killOnDisable;
        bool spawnChild;
    } cases[] = {{"OnDestroy kills a sibling", false, false},
                 {"OnDisable kills a sibling", true, false},
                 {"OnDestroy adds a child", false, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* go = GameObject::Create("Host");
        auto* a = go->AddComponent<Labelled>();
        auto* b = go->AddComponent<Labelled>();
        auto* d = go->AddComponent<Labelled>();
        a->Label = "a";
        b->Label = "b";
        d->Label = "d";
        (c.killOnDisable ? a->KillOnDisable : a->KillOnDestroy) = b;
        a->SpawnChildOnDestroy = c.spawnChild;
        StepFrames(1);
        Take();
        DestroyImmediate(go);
        const Calls calls = Take();
        for (const char* label : {"a", "b", "d"}) {
            // Exactly once matters for b above all: both a and the destruction of the host reach
            // it, so it could be called twice or be skipped.
            EXPECT_EQ(std::count(calls.begin(), calls.end(), std::string(label) + ".OnDisable"), 1) << label;
            EXPECT_EQ(std::count(calls.begin(), calls.end(), std::string(label) + ".OnDestroy"), 1) << label;
        }
        // Anything still listed for updates would note itself here, the spawned child as
        // late.Update.
        StepFrames(2);
        EXPECT_TRUE(Take().empty()) << "nothing of the destroyed object updates any more";
    }
}

// An object being destroyed cannot leave (or join) the hierarchy from its own destroy calls:
// it would be left behind half destroyed, or be freed without its calls.
TEST_F(LifeCycleTest, ReparentingDuringDestroyIsRefused) {
    struct Escaper : Behaviour {
        QUILLON_COMPONENT(Escaper)
    public:
        Ref<Transform> Into;
        // With Into unset this asks to move to the top of the hierarchy, out of the parent being
        // destroyed.
        void OnDisable() override { GetTransform()->SetParent(Into.Get(), true); }
    };
    GameObject* parent = GameObject::Create("Parent");
    GameObject* child = parent->CreateChild("Child");
    child->AddComponent<Escaper>();
    Ref<GameObject> childRef(child);
    DestroyImmediate(parent);
    EXPECT_FALSE(childRef) << "the child goes with its parent";
    EXPECT_EQ(GameObject::Find("Child"), nullptr);
    EXPECT_TRUE(Logs().Contains(LogLevel::Error, "destroyed"));

    GameObject* dying = GameObject::Create("Dying");
    dying->AddComponent<Escaper>();
    GameObject* bystander = GameObject::Create("Bystander");
    Ref<GameObject> bystanderRef(bystander);
    bystander->GetTransform()->SetParent(dying->GetTransform(), true);
    // Attached and detached again, so the bystander is on its own when destruction starts and only
    // the Adopter could pull it back in.
    bystander->GetTransform()->SetParent(nullptr, true);
    struct Adopter : Behaviour {
        QUILLON_COMPONENT(Adopter)
    public:
        Ref<Transform> Child;
        void OnDestroy() override {
            // Runs while this object is being destroyed. Were the move accepted, the bystander
            // would go down with its new parent.
            if (Child) Child->SetParent(GetTransform(), true);
        }
    };
    dying->AddComponent<Adopter>()->Child = bystander->GetTransform();
    DestroyImmediate(dying);
    EXPECT_TRUE(bystanderRef) << "an object is not pulled into one being destroyed";
    EXPECT_EQ(GameObject::Find("Bystander"), bystander);
}

TEST_F(LifeCycleTest, DestroyAfterSecondsCountsScaledTime) {
    GameObject* go = GameObject::Create("Timed");
    Ref<GameObject> ref(go);
    // Due after 1.0 of scaled time: 0.5 passes, the 5 paused seconds add nothing, 0.45 makes 0.95
    // and the object still lives, and 0.1 more makes 1.05 and it is gone.
    Destroy(go, 1.0f);
    StepSeconds(0.5);
    Time::SetTimeScale(0.0f);
    StepSeconds(5.0);
    EXPECT_TRUE(ref) << "paused time does not count";
    Time::SetTimeScale(1.0f);
    StepSeconds(0.45);
    EXPECT_TRUE(ref);
    StepSeconds(0.1);
    EXPECT_FALSE(ref);
}

TEST_F(LifeCycleTest, DestroyImmediateAndComponentDestroy) {
    GameObject* go = GameObject::Create("X");
    auto* rec = go->AddComponent<Recorder>();
    Ref<Recorder> recRef(rec);
    Take();
    Destroy(rec);
    StepFrames(1);
    // The component has not had a frame yet, so it still gets its Start and updates before it
    // goes; the object itself stays.
    EXPECT_EQ(Take(), (Calls{"X.Start", "X.Update", "X.LateUpdate", "X.OnDisable", "X.OnDestroy"}));
    EXPECT_FALSE(recRef);
    EXPECT_NE(GameObject::Find("X"), nullptr);

    Ref<GameObject> goRef(go);
    // A Transform cannot be destroyed apart from its object; the attempt is logged as an error.
    Destroy(go->GetTransform());
    EXPECT_TRUE(Logs().Contains(LogLevel::Error, "Transform"));
    DestroyImmediate(go);
    EXPECT_FALSE(goRef);
}

TEST_F(LifeCycleTest, StartRunsForComponentsAddedDuringTheFrameOnTheNextFrame) {
    struct Spawner : Behaviour {
        QUILLON_COMPONENT(Spawner)
    public:
        void Update() override {
            // Spawned limits this to one object, or the second frame would record another Awake.
            if (!Spawned) Spawned = GameObject::Create("S")->AddComponent<Recorder>() != nullptr;
        }
        bool Spawned = false;
    };
    GameObject::Create("Sp")->AddComponent<Spawner>();
    StepFrames(1);
    // Awake and OnEnable come inside AddComponent, but the newcomer gets no LateUpdate in this
    // frame although that phase is still ahead.
    EXPECT_EQ(Take(), (Calls{"S.Awake", "S.OnEnable"}));
    StepFrames(1);
    EXPECT_EQ(Take(), (Calls{"S.Start", "S.Update", "S.LateUpdate"}));
}

TEST_F(LifeCycleTest, ExceptionInOneComponentIsLoggedAndOthersRun) {
    GameObject::Create("T")->AddComponent<Thrower>();
    auto* counter = GameObject::Create("C")->AddComponent<Counter>();
    StepFrames(3);
    // Three frames give three updates and three logged exceptions: a component that throws is not
    // switched off but called again on the next frame.
    EXPECT_EQ(counter->Updates, 3);
    EXPECT_EQ(Logs().Count(LogLevel::Exception), 3u);
    EXPECT_TRUE(Logs().Contains(LogLevel::Exception, "Thrower.Update"));
    EXPECT_TRUE(Logs().Contains(LogLevel::Exception, "boom"));
}

TEST_F(LifeCycleTest, FixedUpdateRunsAtTheFixedStepOfScaledTime) {
    auto* counter = GameObject::Create("C")->AddComponent<Counter>();
    StepFrames(1);  // Start
    // Only the fixed count is reset; Updates keeps the 1 from the first frame.
    counter->FixedUpdates = 0;
    StepSeconds(1.0);
    // One second in fixed steps of 0.02 makes 50.
    EXPECT_EQ(counter->FixedUpdates, 50);
    Time::SetTimeScale(0.0f);
    StepSeconds(1.0);
    EXPECT_EQ(counter->FixedUpdates, 50);
    // 1 first frame, 60 in the normal second and 60 in the paused one: Update goes on at time
    // scale zero, while FixedUpdate stops.
    EXPECT_EQ(counter->Updates, 121);
}

TEST_F(LifeCycleTest, SceneBuildAwakesAfterTheWholeSceneExists) {
    // First is created before Second, so its Awake can see the Recorder only if Awake waits until
    // this function has returned.
    SceneManager::RegisterScene("Level", "Scenes/Level", [](Scene) {
        GameObject::Create("First")->AddComponent<Counter>();
        GameObject::Create("Second")->AddComponent<Recorder>();
    });
    SceneManager::LoadScene("Level");
    // LoadScene is followed by one frame, after which the scene's objects can be found.
    StepFrames(1);
    auto* counter = FindObjectOfType<Counter>();
    ASSERT_NE(counter, nullptr);
    EXPECT_TRUE(counter->SawPartnerInAwake);
}

}  // namespace

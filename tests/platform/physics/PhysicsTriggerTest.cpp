/*
 * Follows the trigger calls that overlapping colliders get through steps, disabling, destruction,
 * layer changes and moves, and checks contact counts against counts made by hand or by testing
 * pairs. TriggerLog writes its calls into one shared recorder; a test sets up a scene, runs frames
 * and compares what Take returns, which also empties the recorder, with the exact expected
 * sequence. A pair counts when the shapes overlap, at least one is a trigger and at least one has
 * a body; a kinematic body or a character controller is enough.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "platform/math/QuaternionMath.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "support/EngineFixture.h"
#include "support/CallRecorder.h"

using namespace quillon::platform;
using quillon::testing::EngineFixture;

namespace {

// Shared by the TriggerLog components, so the calls of different objects end up in one sequence
// and their order can be checked.
quillon::testing::CallRecorder g_calls;

// Notes "<object>.<call>(<other object>)" for every trigger call it gets.
class TriggerLog : public Behaviour {
    QUILLON_COMPONENT(TriggerLog)

public:
    void OnTriggerEnter(Collider& other) override { Note("Enter", other); }
    void OnTriggerStay(Collider& other) override { Note("Stay", other); }
    void OnTriggerExit(Collider& other) override { Note("Exit", other); }
    bool DestroySelfOnEnter = false;

private:
    // Writes the call down before destroying the object, so the Enter that sets off the
    // destruction still shows up in the log.
    void Note(const char* what, Collider& other) {
        g_calls.Note(Name() + "." + what + "(" + other.Name() + ")");
        if (DestroySelfOnEnter && std::string(what) == "Enter") Destroy(GetGameObject());
    }
};

using quillon::testing::Calls;

class PhysicsTriggerTest : public EngineFixture {
protected:
    PhysicsTriggerTest() {
        // The recorder outlives a single test, so leftovers of the previous one go first. The
        // fixed step is set so that one frame runs one physics step, on which the exact call
        // counts rest.
        g_calls.Clear();
        Time::SetFixedDeltaTime(1.0f / 60.0f);
    }
    Calls Take() { return g_calls.Take(); }

    // A trigger box at the origin.
    GameObject* Zone() {
        GameObject* go = GameObject::Create("Zone");
        go->AddComponent<BoxCollider>()->IsTrigger = true;
        go->AddComponent<TriggerLog>();
        return go;
    }
    // A kinematic body with a sphere at x.
    GameObject* Mover(float x, const char* name = "Mover") {
        GameObject* go = GameObject::Create(name);
        go->GetTransform()->SetPosition({x, 0, 0});
        auto* rb = go->AddComponent<Rigidbody>();
        rb->IsKinematic = true;
        go->AddComponent<SphereCollider>()->Radius = 0.25f;
        go->AddComponent<TriggerLog>();
        return go;
    }
};

TEST_F(PhysicsTriggerTest, EnterThenStayEachStepThenExitWhenMovedApart) {
    Zone();
    GameObject* mover = Mover(5.0f);
    StepFrames(1);
    EXPECT_TRUE(Take().empty());

    mover->GetTransform()->SetPosition({0.2f, 0, 0});
    StepFrames(1);
    EXPECT_EQ(Take(), (Calls{"Zone.Enter(Mover)", "Mover.Enter(Zone)"}));
    StepFrames(2);
    EXPECT_EQ(Take(), (Calls{"Zone.Stay(Mover)", "Mover.Stay(Zone)", "Zone.Stay(Mover)", "Mover.Stay(Zone)"}));

    mover->GetTransform()->SetPosition({5.0f, 0, 0});
    StepFrames(1);
    EXPECT_EQ(Take(), (Calls{"Zone.Exit(Mover)", "Mover.Exit(Zone)"}));
    StepFrames(1);
    EXPECT_TRUE(Take().empty());
}

TEST_F(PhysicsTriggerTest, NoCallsWithoutABodyOnEitherSide) {
    Zone();
    GameObject* plain = GameObject::Create("Plain");
    plain->AddComponent<SphereCollider>();
    plain->AddComponent<TriggerLog>();
    StepFrames(3);
    EXPECT_TRUE(Take().empty());

    plain->AddComponent<CharacterController>();  // a controller counts as a body
    StepFrames(1);
    // Plain now carries two colliders, hence two contacts with the zone and two calls for each.
    EXPECT_EQ(Take(), (Calls{"Zone.Enter(Plain)", "Plain.Enter(Zone)", "Zone.Enter(Plain)", "Plain.Enter(Zone)"}))
        << "the sphere and the controller's capsule each enter";
}

TEST_F(PhysicsTriggerTest, DisablingEitherSideSendsExitAndReenablingEntersAgain) {
    GameObject* zone = Zone();
    GameObject* mover = Mover(0.0f);
    StepFrames(1);
    Take();

    mover->GetComponent<SphereCollider>()->SetEnabled(false);
    // The calls come from SetEnabled itself, with no step run. The side that was not disabled is
    // told first; in EachStepSeesEveryChangeMadeBeforeIt the zone's box is disabled instead, and
    // there Mover comes first.
    EXPECT_EQ(Take(), (Calls{"Zone.Exit(Mover)", "Mover.Exit(Zone)"})) << "exit at once, both still active";
    StepFrames(2);
    EXPECT_TRUE(Take().empty());
    mover->GetComponent<SphereCollider>()->SetEnabled(true);
    StepFrames(1);
    EXPECT_EQ(Take(), (Calls{"Zone.Enter(Mover)", "Mover.Enter(Zone)"}));

    zone->SetActive(false);
    EXPECT_EQ(Take(), (Calls{"Mover.Exit(Zone)"})) << "an inactive object gets no calls";
    StepFrames(1);
    EXPECT_TRUE(Take().empty());
}

TEST_F(PhysicsTriggerTest, DestroyedObjectGetsNoFurtherCallsAndTheOtherSideExits) {
    Zone();
    GameObject* mover = Mover(0.0f);
    StepFrames(1);
    Take();
    Destroy(mover);
    StepFrames(1);  // the fixed step runs before the end-of-frame destroy: the mover still stays
    // Zone keeps getting calls while the mover, already marked for destruction, gets none, not
    // even its own Exit.
    EXPECT_EQ(Take(), (Calls{"Zone.Stay(Mover)", "Zone.Exit(Mover)"}));
    StepFrames(2);
    EXPECT_TRUE(Take().empty());
}

TEST_F(PhysicsTriggerTest, DestroyInsideEnterStopsCallsToThatObject) {
    Zone();
    GameObject* a = Mover(3.0f, "A");
    a->GetComponent<TriggerLog>()->DestroySelfOnEnter = true;
    StepFrames(1);
    a->GetTransform()->SetPosition({0, 0, 0});
    StepFrames(1);
    // Zone.Enter(A) was told before A asked for its destruction, and both fall in one frame, so
    // the destruction at its end closes the pair with an Exit for the zone alone.
    EXPECT_EQ(Take(), (Calls{"Zone.Enter(A)", "A.Enter(Zone)", "Zone.Exit(A)"}));
    StepFrames(1);
    EXPECT_TRUE(Take().empty());
}

TEST_F(PhysicsTriggerTest, LayerMatrixHidesPairsAndIsSymmetric) {
    GameObject* zone = Zone();
    zone->SetLayer(8);
    GameObject* mover = Mover(0.0f);
    mover->SetLayer(9);
    // Set as (9, 8) and read as (8, 9): the order of the two layers must not matter.
    Physics::IgnoreLayerCollision(9, 8);
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(8, 9));
    EXPECT_FALSE(Physics::GetIgnoreLayerCollision(8, 8));
    StepFrames(2);
    EXPECT_TRUE(Take().empty());
    Physics::IgnoreLayerCollision(8, 9, false);
    StepFrames(1);
    EXPECT_EQ(Take(), (Calls{"Zone.Enter(Mover)", "Mover.Enter(Zone)"}));
    Physics::IgnoreLayerCollision(8, 9, true);
    // The pair still overlaps; ignoring its layers ends the contact at the next step, just as
    // moving apart would.
    StepFrames(1);
    EXPECT_EQ(Take(), (Calls{"Zone.Exit(Mover)", "Mover.Exit(Zone)"}));
    Physics::IgnoreLayerCollision(40, 1);
    EXPECT_TRUE(Logs().Contains("layers must be 0 to 31"));
}

TEST_F(PhysicsTriggerTest, YawRotatedTriggerBoxUsesItsOrientation) {
    GameObject* zone = Zone();
    zone->GetComponent<BoxCollider>()->Size = {4, 1, 0.5f};
    zone->GetTransform()->SetEulerAngles({0, 90, 0});  // now long along z
    // Turned, the box reaches 0.25 along x and 2 along z. The sphere at x = 1.5 comes as near as
    // 1.25, so it stays out; unturned, with a reach of 2 along x, the box would hold it.
    GameObject* mover = Mover(1.5f);
    StepFrames(1);
    EXPECT_TRUE(Take().empty()) << "x = 1.5 lies outside the turned box";
    mover->GetTransform()->SetPosition({0, 0, 1.5f});
    StepFrames(1);
    EXPECT_EQ(Take(), (Calls{"Zone.Enter(Mover)", "Mover.Enter(Zone)"}));
}

TEST_F(PhysicsTriggerTest, ManyMoversInTheGridMatchABruteForceCount) {
    // Bodies on a line crossing grid cells; the trigger is a long box across them.
    GameObject* zone = GameObject::Create("Zone");
    auto* box = zone->AddComponent<BoxCollider>();
    box->IsTrigger = true;
    box->Size = {40, 1, 1};
    // The bodies are not triggers, so they make no contacts with each other and the count is of
    // pairs with the zone. The zone has no body; each mover brings one.
    for (int i = 0; i < 60; ++i) Mover(-30.0f + i, "M");
    StepFrames(1);
    // Spheres of radius 0.25 at x = -30..29 touch the box spanning -20..20 when |x| <= 20.25.
    EXPECT_EQ(Engine().Service<PhysicsWorld>().ContactCount(), 41u);
    Engine().Service<PhysicsWorld>().SetCellSize(0.7f);
    StepFrames(1);
    EXPECT_EQ(Engine().Service<PhysicsWorld>().ContactCount(), 41u);
}

// A packed lattice of every kind of collider (plain solids, triggers without a body, bodies, trigger
// bodies): only touching neighbours with a trigger and a body between them make contacts, whatever
// the cell size.
TEST_F(PhysicsTriggerTest, MixedKindsInACrowdMatchABruteForceCount) {
    constexpr int SIDE = 12;
    // Kind holds two bits: 1 for a trigger, 2 for a body. The formula mixes the kinds among
    // neighbours; x = 1, z = 2 gives (7 + 6 + 2) % 4 = 3, a trigger with a body.
    auto kindAt = [](int x, int z) { return static_cast<unsigned>(x * 7 + z * 3 + (x * z) % 5) % 4u; };
    for (int x = 0; x < SIDE; ++x) {
        for (int z = 0; z < SIDE; ++z) {
            const unsigned kind = kindAt(x, z);
            GameObject* go = GameObject::Create("C");
            // Neighbours 0.4 and 0.5 apart touch (radii 0.3); diagonals 0.64 apart do not.
            go->GetTransform()->SetPosition({x * 0.4f, 0, z * 0.5f});
            if (kind & 2u) go->AddComponent<Rigidbody>()->IsKinematic = true;
            auto* sphere = go->AddComponent<SphereCollider>();
            sphere->Radius = 0.3f;
            sphere->IsTrigger = (kind & 1u) != 0;
        }
    }
    std::size_t expected = 0;
    // The two needs may be met by one collider or shared between both: a plain solid and a trigger
    // body (0 and 3) meet, two triggers without bodies (1 and 1) do not.
    auto meets = [](unsigned a, unsigned b) { return ((a | b) & 1u) && ((a | b) & 2u); };
    for (int x = 0; x < SIDE; ++x) {
        for (int z = 0; z < SIDE; ++z) {
            if (x + 1 < SIDE && meets(kindAt(x, z), kindAt(x + 1, z))) ++expected;
            if (z + 1 < SIDE && meets(kindAt(x, z), kindAt(x, z + 1))) ++expected;
        }
    }
    // An expected count of zero would let the comparison pass without testing anything.
    ASSERT_GT(expected, 0u);
    auto& world = Engine().Service<PhysicsWorld>();
    for (float cell : {4.0f, 0.35f, 1.3f}) {
        SCOPED_TRACE(cell);
        world.SetCellSize(cell);
        StepFrames(1);
        EXPECT_EQ(world.ContactCount(), expected);
    }
}

// Scattered spheres and boxes of every kind, some far out and some spanning many cells: the contacts
// are the pairs a test of every pair finds (a trigger and a body between them, shapes overlapping).
TEST_F(PhysicsTriggerTest, ScatteredCrowdWithLargeZonesMatchesATestOfEveryPair) {
    unsigned seed = 7;
    auto next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return static_cast<float>(seed >> 8) / static_cast<float>(1u << 24);
    };
    struct Made {
        Collider* C;
        bool Body;
    };
    std::vector<Made> made;
    for (int i = 0; i < 260; ++i) {
        GameObject* go = GameObject::Create("C");
        // Six of the 260, i = 0, 50 and so on to 250, stand about a million units away along x,
        // which gives them cell coordinates far from the rest.
        const float far = i % 50 == 0 ? 1.0e6f : 0.0f;
        go->GetTransform()->SetPosition({far + (next() * 2 - 1) * 20, (next() * 2 - 1) * 2, (next() * 2 - 1) * 20});
        const bool body = next() < 0.2f;
        if (body) go->AddComponent<Rigidbody>()->IsKinematic = true;
        Collider* c;
        // Twelve boxes, 10 to 60 long on each horizontal side and turned, span many cells at the
        // smaller cell sizes; the others are spheres of radius 0.2 to 1.2.
        if (i % 23 == 0) {
            auto* box = go->AddComponent<BoxCollider>();
            box->Size = {10 + next() * 50, 1 + next() * 3, 10 + next() * 50};
            go->GetTransform()->SetEulerAngles({0, next() * 360, 0});
            c = box;
        } else {
            auto* sphere = go->AddComponent<SphereCollider>();
            sphere->Radius = 0.2f + next();
            c = sphere;
        }
        c->IsTrigger = next() < 0.5f;
        made.push_back({c, body});
    }
    std::size_t expected = 0;
    for (std::size_t i = 0; i < made.size(); ++i) {
        // Starting at i + 1 keeps a pair from being counted twice and a collider from being paired
        // with itself.
        for (std::size_t j = i + 1; j < made.size(); ++j) {
            const Made& a = made[i];
            const Made& b = made[j];
            if (!(a.C->IsTrigger || b.C->IsTrigger) || !(a.Body || b.Body)) continue;
            if (physics::Overlaps(a.C->ComputeWorldShape(), b.C->ComputeWorldShape())) ++expected;
        }
    }
    ASSERT_GT(expected, 10u);
    auto& world = Engine().Service<PhysicsWorld>();
    for (float cell : {4.0f, 0.5f, 25.0f}) {
        SCOPED_TRACE(cell);
        // The objects stay put between rounds, as their bodies are kinematic, so one expected
        // count holds for each cell size.
        world.SetCellSize(cell);
        StepFrames(1);
        EXPECT_EQ(world.ContactCount(), expected);
    }
}

// A sphere whose radius is a plain field: nothing tells the physics that it changed.
class PlainRadiusCollider : public Collider {
    QUILLON_COMPONENT(PlainRadiusCollider)

public:
    float PlainRadius = 0.25f;
    physics::WorldShape ComputeWorldShape() const override {
        return physics::WorldShape::MakeSphere(GetTransform()->Position(), PlainRadius);
    }
};

// The step works from the shapes the queries keep: each change made between steps (after a query
// has brought those shapes up to date) and each move made by the step's own bodies is seen by that
// same step.
TEST_F(PhysicsTriggerTest, EachStepSeesEveryChangeMadeBeforeIt) {
    // The zone hangs below a holder so that it can be moved through its parent without touching
    // the zone's own transform.
    GameObject* holder = GameObject::Create("Holder");
    GameObject* zone = holder->CreateChild("Zone");
    auto* box = zone->AddComponent<BoxCollider>();
    box->IsTrigger = true;
    zone->AddComponent<TriggerLog>();
    GameObject* mover = Mover(3.0f);
    mover->GetComponent<SphereCollider>()->Radius = 0.25f;
    StepFrames(1);
    // The result is not used; the ray makes the queries bring their shapes up to date, so a later
    // change that went unnoticed would leave an old shape behind and show up.
    auto query = [] { Physics::Raycast(Vector3(-50, 0, 0), Vector3(1, 0, 0)); };
    struct Case {
        const char* What;
        std::function<void()> Change;
        Calls Expected;
    };
    const Calls enter{"Zone.Enter(Mover)", "Mover.Enter(Zone)"};
    const Calls exit{"Zone.Exit(Mover)", "Mover.Exit(Zone)"};
    // The rows run in order on one scene, each starting where the one before ended. The zone
    // follows its holder to x = 3, where the mover is; the mover then goes to 3.6 and its sphere
    // reaches back to 3.35. A box 0.2 wide ends at 3.1, so the pair parts; at width 1 it ends at
    // 3.5 and they meet again. Detached with its local values kept, the zone falls back to x = 0.
    const Case cases[] = {
        {"the parent moves", [&] { holder->GetTransform()->SetPosition({3, 0, 0}); }, enter},
        {"the body moves along",
         [&] { mover->GetTransform()->SetPosition({3.6f, 0, 0}); },
         {"Zone.Stay(Mover)", "Mover.Stay(Zone)"}},
        {"a shape field shrinks", [&] { box->Size = {0.2f, 1, 1}; }, exit},
        {"a shape field grows", [&] { box->Size = {1, 1, 1}; }, enter},
        {"reparented keeping local values", [&] { zone->GetTransform()->SetParent(nullptr, false); }, exit},
        {"taken back under the parent", [&] { zone->GetTransform()->SetParent(holder->GetTransform(), false); }, enter},
        {"the parent turns away", [&] { holder->GetTransform()->SetRotation(QuaternionMath::Euler(0, 0, 90)); }, {}},
        {"the parent turns back", [&] { holder->GetTransform()->SetRotation(Quaternion(1, 0, 0, 0)); }, {}},
        {"disabled (the exits are told at once)", [&] { box->SetEnabled(false); }, {"Mover.Exit(Zone)", "Zone.Exit(Mover)"}},
        {"moved while disabled, then enabled",
         [&] {
             holder->GetTransform()->SetPosition({0, 0, 0});
             box->SetEnabled(true);
         },
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        query();
        // Emptied before the change, not after, since SetEnabled sends its exits at once and they
        // belong to this row.
        Take();
        c.Change();
        StepFrames(1);
        Calls got = Take();
        // A turn of the holder keeps the zone on the mover or not: compare with a fresh shape.
        if (std::string(c.What).find("turns") != std::string::npos) {
            const bool touching = physics::Overlaps(box->ComputeWorldShape(),
                                                    mover->GetComponent<SphereCollider>()->ComputeWorldShape());
            EXPECT_EQ(Engine().Service<PhysicsWorld>().ContactCount(), touching ? 1u : 0u);
            continue;
        }
        EXPECT_EQ(got, c.Expected);
    }

    // A body moved by the step itself meets the zone in that step.
    GameObject* falling = GameObject::Create("Falling");
    falling->GetTransform()->SetPosition({1.0f, 0, 0});
    auto* rb = falling->AddComponent<Rigidbody>();
    rb->UseGravity = false;
    falling->AddComponent<SphereCollider>()->Radius = 0.25f;
    StepFrames(1);
    query();
    Take();
    // The sphere's near side starts at x = 0.75, outside the zone's edge at 0.5; the step takes it
    // to 0.25. Falling has no TriggerLog, so the zone's call stands alone.
    rb->Velocity = {-30, 0, 0};  // half a unit in one 1/60 s step
    StepFrames(1);
    EXPECT_EQ(Take(), (Calls{"Zone.Enter(Falling)"}));

    // A collider type of its own is asked for its shape every step.
    GameObject* odd = GameObject::Create("Odd");
    odd->GetTransform()->SetPosition({0, 0, 3});
    odd->AddComponent<Rigidbody>()->IsKinematic = true;
    auto* plain = odd->AddComponent<PlainRadiusCollider>();
    odd->AddComponent<TriggerLog>();
    StepFrames(1);
    query();
    Take();
    // Grown to 3, the sphere at z = 3 reaches back to the zone at the origin.
    plain->PlainRadius = 3.0f;
    StepFrames(1);
    auto aboutOdd = [](Calls calls) {
        // Falling is still moving at -30 and leaves the zone meanwhile, so its calls are filtered
        // out and just those naming Odd are compared.
        std::erase_if(calls, [](const std::string& call) { return call.find("Odd") == std::string::npos; });
        return calls;
    };
    EXPECT_EQ(aboutOdd(Take()), (Calls{"Zone.Enter(Odd)", "Odd.Enter(Zone)"}));

    // Destroyed: the step before the end-of-frame destroy still has it (a dying object gets no
    // calls), the next ones do not.
    Destroy(odd);
    StepFrames(2);
    EXPECT_EQ(aboutOdd(Take()), (Calls{"Zone.Stay(Odd)", "Zone.Exit(Odd)"}));
}

TEST_F(PhysicsTriggerTest, RigidbodyVelocityChangeGravityAndKinematicMove) {
    GameObject* go = GameObject::Create("Ball");
    auto* rb = go->AddComponent<Rigidbody>();
    rb->UseGravity = false;
    rb->AddForce({6, 0, 0}, ForceMode::VelocityChange);
    EXPECT_EQ(rb->Velocity, Vector3(0, 0, 0)) << "applied at the next step";
    Time::SetFixedDeltaTime(0.02f);
    // The frame is given the same 0.02 as the fixed step so that one step runs; at 6 units a
    // second it moves the ball 0.12.
    StepFrames(1, 0.02);
    EXPECT_FLOAT_EQ(rb->Velocity.x, 6.0f);
    EXPECT_NEAR(go->GetTransform()->Position().x, 0.12f, 1e-5f);
    rb->Mass = 2;
    rb->AddForce({0, 0, 2}, ForceMode::Impulse);
    StepFrames(1, 0.02);
    EXPECT_FLOAT_EQ(rb->Velocity.z, 1.0f) << "an impulse is divided by the mass";
    rb->UseGravity = true;
    StepFrames(1, 0.02);
    EXPECT_NEAR(rb->Velocity.y, -9.81f * 0.02f, 1e-5f);
    rb->IsKinematic = true;
    rb->MovePosition({1, 2, 3});
    // MovePosition on a kinematic body takes effect in the step, which brings it to the target in
    // one go.
    StepFrames(1, 0.02);
    EXPECT_EQ(go->GetTransform()->Position(), Vector3(1, 2, 3));
}

}  // namespace

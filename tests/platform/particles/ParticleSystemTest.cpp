/*
 * Checks how a particle system emits, ages, stops, clears and reports collisions. Make builds a
 * system with a one-second lifetime, so expected counts can be worked out as rate times time and
 * compared after stepping the engine. The collision tests attach a CollisionReader to both sides,
 * which gathers the events during the callback because they do not last beyond the frame. The
 * world collision tests fire particles from a fixed hose at a floor, so the time and point of
 * impact are known in advance.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/object/Transform.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/physics/BoxCollider.h"
#include "support/EngineFixture.h"

using namespace quillon::platform;
using quillon::testing::EngineFixture;

namespace {

// Reads the collision events the way the water pillars do.
class CollisionReader : public Behaviour {
    QUILLON_COMPONENT(CollisionReader)

public:
    ParticleSystem* System = nullptr;
    std::vector<std::string> Others;
    std::vector<ParticleCollisionEvent> Events;
    std::vector<ParticleCollisionEvent> Seen;
    // Runs on the system's object and on the object hit, each seeing the other. A reader with no
    // System records names alone. GetCollisionEvents replaces what is in Events, so Seen gathers
    // the history: two reports of one event give 2 entries, where an appending read would give 1 +
    // 2 = 3.
    void OnParticleCollision(GameObject& other) override {
        Others.push_back(other.Name());
        if (System) {
            System->GetCollisionEvents(other, Events);
            Seen.insert(Seen.end(), Events.begin(), Events.end());
        }
    }
};

class ParticleSystemTest : public EngineFixture {
protected:
    ParticleSystem* Make(const char* name, float rate, bool loop = true, float duration = 5.0f,
                         bool playOnAwake = false) {
        // The settings are made inside the callback, before the new object awakes, so that
        // PlayOnAwake is already right when it takes effect. The lifetime of 1 s makes the steady
        // particle count equal to the rate.
        GameObject* go = Instantiate([&](GameObject& g) {
            g.SetName(name);
            auto* ps = g.AddComponent<ParticleSystem>();
            ps->Main().PlayOnAwake = playOnAwake;
            ps->Main().Loop = loop;
            ps->Main().Duration = duration;
            ps->Main().StartLifetime = 1.0f;
            ps->Emission().RateOverTime = rate;
        });
        return go->GetComponent<ParticleSystem>();
    }
};

TEST_F(ParticleSystemTest, EmitsByRateAndParticlesDieAtTheirLifetime) {
    ParticleSystem* ps = Make("Fire", 30.0f);
    EXPECT_TRUE(ps->IsStopped());
    ps->Play();
    EXPECT_TRUE(ps->IsPlaying());
    EXPECT_TRUE(ps->IsEmitting());
    StepSeconds(0.5);
    EXPECT_NEAR(ps->ParticleCount(), 15, 1);
    StepSeconds(2.0);
    EXPECT_NEAR(ps->ParticleCount(), 30, 1) << "a steady state of rate x lifetime";

    ps->Emission().RateOverTime = MinMaxCurve(ps->Emission().RateOverTime.Constant + 30.0f);
    // Twice the lifetime, so particles born at the old rate are gone and the count settles at 60 x
    // 1 s.
    StepSeconds(2.0);
    EXPECT_NEAR(ps->ParticleCount(), 60, 1);
}

TEST_F(ParticleSystemTest, StopEmittingLetsParticlesLiveOutAndClearEndsThem) {
    ParticleSystem* ps = Make("Fire", 20.0f);
    ps->Play();
    StepSeconds(0.5);
    const int alive = ps->ParticleCount();
    ASSERT_GT(alive, 0);
    // A plain Stop ends emission alone, which leaves a state that is neither playing nor stopped
    // until the last particle dies. That takes at most the lifetime of 1 s, hence the step of 1.1
    // s below.
    ps->Stop();
    EXPECT_FALSE(ps->IsPlaying());
    EXPECT_FALSE(ps->IsEmitting());
    EXPECT_FALSE(ps->IsStopped()) << "particles are still alive";
    StepFrames(1);
    EXPECT_LE(ps->ParticleCount(), alive);
    StepSeconds(1.1);
    EXPECT_EQ(ps->ParticleCount(), 0);
    EXPECT_TRUE(ps->IsStopped());

    ps->Play();
    StepSeconds(0.5);
    ps->Stop(true, ParticleSystemStopBehavior::StopEmittingAndClear);
    EXPECT_EQ(ps->ParticleCount(), 0);
    EXPECT_TRUE(ps->IsStopped());
    ps->Play();
    StepSeconds(0.5);
    ps->Clear();
    EXPECT_EQ(ps->ParticleCount(), 0);
    EXPECT_TRUE(ps->IsPlaying()) << "Clear does not stop the emission";
}

TEST_F(ParticleSystemTest, PlayAndStopReachChildSystems) {
    ParticleSystem* root = Make("Root", 10.0f);
    ParticleSystem* child = Make("Child", 10.0f);
    child->GetTransform()->SetParent(root->GetTransform());
    root->Play(false);
    EXPECT_FALSE(child->IsPlaying());
    root->Play();
    EXPECT_TRUE(child->IsPlaying());
    StepSeconds(0.5);
    root->Stop(true, ParticleSystemStopBehavior::StopEmittingAndClear);
    EXPECT_TRUE(child->IsStopped());
    EXPECT_EQ(child->ParticleCount(), 0);
}

TEST_F(ParticleSystemTest, NonLoopingSystemEndsAfterItsDurationAndLastParticle) {
    ParticleSystem* ps = Make("Puff", 0.0f, false, 0.5f);
    ps->Emission().Bursts.push_back(ParticleBurst{0.0f, MinMaxCurve(12.0f), 1, 0.0f});
    // Two cycles of 3, at 0.25 s and 0.35 s, add 6 to the first burst's 12, giving 18 by the end
    // of the 0.5 s duration. The last of them dies at about 1.35 s, before the steps below reach
    // 1.5 s.
    ps->Emission().Bursts.push_back(ParticleBurst{0.25f, MinMaxCurve(3.0f), 2, 0.1f});
    ps->Play();
    StepFrames(1);
    EXPECT_EQ(ps->ParticleCount(), 12);
    StepSeconds(0.5);
    EXPECT_EQ(ps->ParticleCount(), 18);
    EXPECT_FALSE(ps->IsEmitting());
    EXPECT_TRUE(ps->IsPlaying()) << "playing while its particles live";
    StepSeconds(1.0);
    EXPECT_EQ(ps->ParticleCount(), 0);
    EXPECT_TRUE(ps->IsStopped());
}

TEST_F(ParticleSystemTest, PlayOnAwakeAndSimulationSpeedAndPause) {
    ParticleSystem* ps = Make("Auto", 10.0f, true, 5.0f, true);
    EXPECT_TRUE(ps->IsPlaying());
    // Half a second at double speed is 1 s of particle time: 10 x 1 = 10.
    ps->Main().SimulationSpeed = 2.0f;
    StepSeconds(0.5);
    EXPECT_NEAR(ps->ParticleCount(), 10, 1);
    ps->Pause();
    const int held = ps->ParticleCount();
    StepSeconds(1.0);
    EXPECT_EQ(ps->ParticleCount(), held);
    EXPECT_TRUE(ps->IsPaused());
    ps->Play();
    EXPECT_TRUE(ps->IsPlaying());
    // Switching the object off drops the particles at once; switching it on plays again, as this
    // system has PlayOnAwake set.
    ps->GetGameObject()->SetActive(false);
    EXPECT_EQ(ps->ParticleCount(), 0);
    ps->GetGameObject()->SetActive(true);
    EXPECT_TRUE(ps->IsPlaying());
}

TEST_F(ParticleSystemTest, ParticlesCanBeReadChangedAndWrittenBack) {
    ParticleSystem* ps = Make("Drop", 0.0f);
    ps->Main().StartColor = Color(0, 0, 1, 1);
    ps->Main().StartSpeed = 0.0f;
    ps->Emit(50);
    std::vector<Particle> buffer(45);
    EXPECT_EQ(ps->GetParticles(buffer), 45);
    EXPECT_EQ(buffer[0].StartColor, Color32(0, 0, 255, 255));
    for (auto& p : buffer) {
        p.Position = Vector3(1, 2, 3);
        p.StartColor.a = 0;
    }
    buffer[44].RemainingLifetime = 0.0f;
    // The write replaces the whole set: the 5 of 50 particles that did not fit the buffer are
    // gone, and the one with no lifetime left is dropped, so 45 - 1 = 44 remain.
    ps->SetParticles(buffer, 45);
    EXPECT_EQ(ps->ParticleCount(), 44);
    std::vector<Particle> back(100);
    EXPECT_EQ(ps->GetParticles(back), 44);
    EXPECT_EQ(back[10].Position, Vector3(1, 2, 3));
    EXPECT_EQ(back[10].StartColor.a, 0);
}

TEST_F(ParticleSystemTest, ReportedCollisionReachesBothSidesWithItsEventsOnly) {
    ParticleSystem* ps = Make("WaterPillars", 10.0f);
    auto* reader = ps->GetGameObject()->AddComponent<CollisionReader>();
    reader->System = ps;
    GameObject* ground = GameObject::Create("Ground");
    ground->SetLayer(8);
    auto* hitSide = ground->AddComponent<CollisionReader>();

    ps->ReportCollision(*ground, Vector3(1, 0, 2), Vector3(0, 1, 0), Vector3(0, -3, 0));
    ps->ReportCollision(*ground, Vector3(4, 0, 4), Vector3(0, 1, 0));
    EXPECT_EQ(reader->Others, (std::vector<std::string>{"Ground", "Ground"}));
    EXPECT_EQ(hitSide->Others, (std::vector<std::string>{"WaterPillars", "WaterPillars"}));
    ASSERT_EQ(reader->Seen.size(), 2u) << "each call reads its own events, not the earlier ones again";
    EXPECT_EQ(reader->Seen[0].Intersection, Vector3(1, 0, 2));
    EXPECT_EQ(reader->Seen[0].Normal, Vector3(0, 1, 0));
    EXPECT_EQ(reader->Seen[0].Velocity, Vector3(0, -3, 0));
    EXPECT_EQ(reader->Seen[1].Intersection, Vector3(4, 0, 4));
    EXPECT_EQ(reader->Seen[1].Other.Get()->Layer(), 8);

    std::vector<ParticleCollisionEvent> events;
    GameObject* elsewhere = GameObject::Create("Else");
    EXPECT_EQ(ps->GetCollisionEvents(*elsewhere, events), 0);
    // The second report took the place of the first, so one event is held and not two.
    EXPECT_EQ(ps->GetSafeCollisionEventSize(), 1);
    StepFrames(1);
    EXPECT_EQ(ps->GetCollisionEvents(*ground, events), 0) << "events belong to the frame they came in";
}

}  // namespace

namespace {

// A long hitch (or a tiny cycle) must neither hang the step nor overflow the spawn count.
TEST_F(ParticleSystemTest, AHugeStepEndsAndFillsUpToTheCap) {
    struct Case {
        float Duration;
        float Rate;
        float Step;
    };
    // At 1e9 s with a 0.0001 s cycle there are 1e13 cycles, too many to walk one by one, and at
    // 1e20 s their number no longer fits 64 bits. The third case owes 1e14 particles, far above
    // what a 32-bit int holds.
    const Case cases[] = {{0.0001f, 10.0f, 1e9f}, {0.0001f, 10.0f, 1e20f}, {5.0f, 1e12f, 100.0f}, {5.0f, 10.0f, 1e12f}};
    for (const Case& c : cases) {
        ParticleSystem* ps = Make("Spray", c.Rate, true, c.Duration);
        ps->Main().MaxParticles = 50;
        ps->Emission().Bursts.push_back(ParticleBurst{0.0f, MinMaxCurve(3.0f), 1, 0.01f});
        ps->Play();
        ps->Simulate(c.Step);
        EXPECT_EQ(ps->ParticleCount(), 50) << "duration " << c.Duration << " rate " << c.Rate << " step " << c.Step;
        EXPECT_TRUE(ps->IsPlaying());
        EXPECT_GE(ps->Time(), 0.0f);
        // The clock must wrap to below Duration even where the step is so large that neighbouring
        // float values lie further apart than a whole cycle.
        EXPECT_LT(ps->Time(), c.Duration);
    }
}

}  // namespace

namespace {

// A hose 5 units above a floor (top at y = 0) and a wall, pointing straight down.
class ParticleWorldCollisionTest : public EngineFixture {
protected:
    // The base fixture must have the engine ready by the end of its own constructor, since objects
    // are made here and not in SetUp.
    ParticleWorldCollisionTest() {
        floor_ = GameObject::Create("Floor");
        floor_->GetTransform()->SetPosition({0, -0.5f, 0});
        floor_->AddComponent<BoxCollider>()->Size = {20, 1, 20};
        floor_->AddComponent<CollisionReader>();
        GameObject* go = GameObject::Create("Hose");
        go->GetTransform()->SetPosition({1, 5, 2});
        go->GetTransform()->SetEulerAngles({90, 0, 0});  // +z looks down
        system_ = go->AddComponent<ParticleSystem>();
        system_->Main().PlayOnAwake = false;
        system_->Main().StartSpeed = 10.0f;
        system_->Main().StartLifetime = 3.0f;
        system_->Main().SimulationSpace = ParticleSystemSimulationSpace::World;
        system_->Emission().RateOverTime = 0.0f;
        // With no shape, particles leave from the hose's own position along its axis, so the hit
        // must be at x = 1, z = 2.
        system_->Shape().Enabled = false;
        system_->Collision().Enabled = true;
        system_->Collision().Bounce = 0.5f;
        reader_ = go->AddComponent<CollisionReader>();
        reader_->System = system_;
    }

    GameObject* floor_;
    ParticleSystem* system_;
    CollisionReader* reader_;
};

TEST_F(ParticleWorldCollisionTest, AParticleMeetingTheFloorIsReportedWithPointAndNormal) {
    system_->Play();
    system_->Emit(1);
    // 5 units at speed 10 take 0.5 s; the rest of the second shows that the bounce causes no
    // second report.
    StepSeconds(1.0);
    ASSERT_EQ(reader_->Others, std::vector<std::string>{"Floor"}) << "one collision, with the floor";
    ASSERT_EQ(reader_->Seen.size(), 1u);
    const ParticleCollisionEvent& e = reader_->Seen[0];
    EXPECT_NEAR(e.Intersection.x, 1.0f, 1e-3f);
    EXPECT_NEAR(e.Intersection.y, 0.0f, 1e-3f);
    EXPECT_NEAR(e.Intersection.z, 2.0f, 1e-3f);
    EXPECT_NEAR(e.Normal.y, 1.0f, 1e-4f);
    EXPECT_LT(e.Velocity.y, -9.0f) << "the velocity it came in with";
    EXPECT_EQ(e.Other.Get(), floor_);
    EXPECT_EQ(floor_->GetComponent<CollisionReader>()->Others, std::vector<std::string>{"Hose"})
        << "the object hit hears of it too";
    // It bounced up at half the speed and stays above the floor.
    std::vector<Particle> particles(4);
    ASSERT_EQ(system_->GetParticles(particles), 1);
    EXPECT_GE(particles[0].Position.y, 0.0f);
}

TEST_F(ParticleWorldCollisionTest, ParticlesPassCollidersOffTheirLayersAndTriggers) {
    struct Case {
        const char* name;
        int collidesWith;
        bool floorIsTrigger;
    };
    // ~1 clears bit 0, the floor's layer, and keeps the others; -1 has each bit set, so in the
    // second case the trigger flag alone lets the particle through.
    const Case cases[] = {
        {"floor layer left out", ~1, false},
        {"floor is a trigger", -1, true},
    };
    for (const Case& c : cases) {
        // One system serves both cases, so names and particles left from the first must not reach
        // the second.
        reader_->Others.clear();
        system_->Clear();
        system_->Collision().CollidesWith = c.collidesWith;
        floor_->GetComponent<BoxCollider>()->IsTrigger = c.floorIsTrigger;
        system_->Play();
        system_->Emit(1);
        // Twice the 0.5 s fall, so an empty list means the particle went through and not that it
        // was still on its way.
        StepSeconds(1.0);
        EXPECT_TRUE(reader_->Others.empty()) << c.name;
    }
}

}  // namespace

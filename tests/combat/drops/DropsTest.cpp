/*
 * Checks pickups from their appearance to their effect on whoever collects them. A Drop ends
 * either taken or run out and reports one of the two; a taken value goes to the receiver's
 * DropHandler, which passes it on to health or mana. The other tests cover the timed glow of a
 * pickup effect and the particle cloud of an EnemyDrop flying to its collector. Much of this
 * depends on timers, so the steps are chosen to fall just before and just after each limit.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "combat/CombatTestSupport.h"
#include "combat/damage/Damagable.h"
#include "combat/drops/CollectibleReceiver.h"
#include "combat/drops/Drop.h"
#include "combat/drops/DropHandler.h"
#include "combat/drops/EnemyDrop.h"
#include "combat/drops/PickupEffect.h"
#include "combat/damage/Mana.h"
#include "platform/particles/ParticleSystem.h"

namespace quillon::testing {
namespace {

class DropsTest : public CombatFixture {
protected:
    // The values are set inside the build callback and the listeners are added once Instantiate
    // has returned, so an outcome raised during creation would not be counted.
    Drop* MakePickup(float minValue, float maxValue, float lifetime = 8.0f) {
        platform::GameObject* go = platform::Instantiate([&](platform::GameObject& o) {
            o.SetName("Pickup");
            auto* d = o.AddComponent<Drop>();
            d->DropIdentifier = "hp";
            d->MinValue = minValue;
            d->MaxValue = maxValue;
            d->Lifetime = lifetime;
        });
        auto* drop = go->GetComponent<Drop>();
        drop->OnDropTaken.AddListener([this](DropArgs args) { taken.push_back(args.Value); });
        drop->OnDropNotTaken.AddListener([this] { ++notTaken; });
        return drop;
    }
    // The handler's values go to a separate list from the pickup's own, so a test can compare what
    // the two sides were told.
    platform::GameObject* MakeReceiver() {
        platform::GameObject* go = Make("Hero", Drop::RECEIVER_TAG);
        go->AddComponent<DropHandler>()->DropOccured.AddListener([this](DropArgs args) { handled.push_back(args.Value); });
        return go;
    }
    std::vector<float> taken;
    std::vector<float> handled;
    int notTaken = 0;
};

TEST_F(DropsTest, APickupIsTakenOnceWithOneValue) {
    Drop* drop = MakePickup(2.0f, 5.0f);
    platform::GameObject* hero = MakeReceiver();
    StepFrames(1);
    EXPECT_TRUE(drop->Take(*hero));
    // The pickup stays in the world for a while after being taken, so a second touch can reach it
    // and must be refused.
    EXPECT_FALSE(drop->Take(*hero)) << "a second touch within the removal delay takes nothing";
    ASSERT_EQ(taken.size(), 1u);
    ASSERT_EQ(handled.size(), 1u);
    // The value is drawn once from 2 to 5. A separate draw for the event and for the handler would
    // make these two differ.
    EXPECT_FLOAT_EQ(taken[0], handled[0]);
    EXPECT_GE(taken[0], 2.0f);
    EXPECT_LE(taken[0], 5.0f);
    // Long enough to pass the 8 s lifetime as well as the removal delay, so a lifetime timer still
    // running would show up in notTaken.
    StepSeconds(10.0);
    EXPECT_EQ(notTaken, 0) << "a taken pickup is never also reported as not taken";
    EXPECT_TRUE(platform::FindObjectsOfType<Drop>().empty());
}

TEST_F(DropsTest, AnUntakenPickupRunsOutAndCannotBeTakenAfterwards) {
    Drop* drop = MakePickup(1.0f, 1.0f);
    platform::GameObject* hero = MakeReceiver();
    // The steps add up to 7.9 s, 8.1 s, 9.9 s and 10.2 s. The first two enclose the end of the 8 s
    // lifetime, the last two the removal 2 s later.
    StepSeconds(7.9);
    EXPECT_EQ(notTaken, 0);
    StepSeconds(0.2);
    EXPECT_EQ(notTaken, 1);
    EXPECT_FALSE(drop->Take(*hero)) << "run out: taking it now would report both outcomes";
    EXPECT_TRUE(taken.empty());
    StepSeconds(1.8);
    EXPECT_FALSE(platform::FindObjectsOfType<Drop>().empty());
    StepSeconds(0.3);
    EXPECT_TRUE(platform::FindObjectsOfType<Drop>().empty()) << "gone 2 s after its lifetime";
}

TEST_F(DropsTest, ReceiverWithoutHandlerStillRaisesTaken) {
    Drop* drop = MakePickup(3.0f, 3.0f);
    // This object has the receiver tag but no DropHandler, so there is nobody to pass the value
    // to, yet the pickup still counts as taken.
    platform::GameObject* plain = Make("Rock", Drop::RECEIVER_TAG);
    EXPECT_TRUE(drop->Take(*plain));
    ASSERT_EQ(taken.size(), 1u);
    EXPECT_FLOAT_EQ(taken[0], 3.0f);
}

class PickupEffectTest : public CombatFixture {};

TEST_F(PickupEffectTest, ZeroSecondsIsNothingAndASecondTurnOnRestartsTheTimer) {
    // The handler has no pickup to deal with here; it is simply the component handed to TurnOn as
    // owner.
    auto* owner = MakeWith<DropHandler>("Owner");
    platform::GameObject* glow = Make("Glow");
    glow->SetActive(false);
    PickupEffect effect;
    effect.Effect = glow;
    // A time of 0 must neither show the glow nor write the log line.
    effect.TurnOn(*owner, 0.0f);
    EXPECT_FALSE(glow->ActiveSelf());
    EXPECT_FALSE(Logs().Contains("turn on: "));
    effect.TurnOn(*owner, 1.0f);
    EXPECT_TRUE(glow->ActiveSelf());
    EXPECT_TRUE(Logs().Contains("turn on: 1"));
    StepSeconds(0.6);
    // The second call comes 0.6 s into a 1 s timer and moves the end to 1.6 s. At 1.2 s the glow
    // is still on, at 1.7 s it is off.
    effect.TurnOn(*owner, 1.0f);
    StepSeconds(0.6);
    EXPECT_TRUE(glow->ActiveSelf()) << "the first timer no longer hides it";
    StepSeconds(0.5);
    EXPECT_FALSE(glow->ActiveSelf());
}

TEST_F(PickupEffectTest, UntouchableUsesTheGrantedTime) {
    platform::GameObject* hero = platform::Instantiate([](platform::GameObject& o) {
        o.SetName("Hero");
        o.AddComponent<Damagable>()->MaxShieldTime = 3.0f;
        // Bubble is the first child created on the hero, which is why GetChild(0) finds it below.
        o.CreateChild("Bubble")->SetActive(false);
        o.AddComponent<CollectibleReceiver>();
    });
    auto* receiver = hero->GetComponent<CollectibleReceiver>();
    receiver->Damagable = hero->GetComponent<Damagable>();
    receiver->UntouchableEffect.Effect = hero->GetTransform()->GetChild(0)->GetGameObject();
    // Two grants of 2 s would make 4 s, but MaxShieldTime limits them to 3 s. The effect has to
    // follow the granted time, so it is off after 3.1 s.
    receiver->Untouchable(2.0f);
    receiver->Untouchable(2.0f);  // capped at 3 s in all
    EXPECT_TRUE(static_cast<bool>(receiver->Damagable->IsInvulnerable));
    StepSeconds(3.1);
    EXPECT_FALSE(receiver->UntouchableEffect.Effect->ActiveSelf());
}

class EnemyDropTest : public CombatFixture {
protected:
    // The cloud has three particles, 1 unit apart along x from the given point. Their 100 s
    // lifetime far exceeds the time these tests run, so none expires on its own during the flight.
    EnemyDrop* MakeCloud(platform::Vector3 at) {
        platform::GameObject* go = platform::Instantiate([&](platform::GameObject& o) {
            o.SetName("Coins");
            o.GetTransform()->SetPosition(at);
            o.AddComponent<platform::ParticleSystem>();
            o.AddComponent<EnemyDrop>();
        });
        auto* ps = go->GetComponent<platform::ParticleSystem>();
        std::vector<platform::Particle> particles(3);
        for (std::size_t i = 0; i < particles.size(); ++i) {
            particles[i].Position = at + platform::Vector3(static_cast<float>(i), 0.0f, 0.0f);
            particles[i].RemainingLifetime = 100.0f;
            particles[i].StartLifetime = 100.0f;
        }
        ps->SetParticles(particles);
        return go->GetComponent<EnemyDrop>();
    }
};

TEST_F(EnemyDropTest, FirstCollectorWinsAndTheCloudReachesIt) {
    EnemyDrop* drop = MakeCloud(platform::Vector3(0.0f, 2.0f, 0.0f));
    platform::GameObject* hero = Make("Hero", "Player", platform::Vector3(5.0f, 0.0f, 0.0f));
    platform::GameObject* other = Make("Other", "Player", platform::Vector3(-5.0f, 0.0f, 0.0f));
    std::vector<bool> collected;
    platform::GameObject* reached = nullptr;
    drop->Collected.Add([&](bool c) { collected.push_back(c); });
    drop->ReachedCollector.Add([&](EnemyDrop&, platform::GameObject* by) { reached = by; });
    drop->LerpToPosition(hero);
    // The two collectors stand on opposite sides of the cloud. The second call must not redirect a
    // flight that has begun.
    drop->LerpToPosition(other);
    EXPECT_EQ(drop->Collector(), hero);
    // The listeners capture local variables by reference, so the flight has to finish here, while
    // those are still alive.
    StepSeconds(5.0);
    EXPECT_TRUE(platform::FindObjectsOfType<EnemyDrop>().empty());
    ASSERT_EQ(collected.size(), 1u);
    EXPECT_TRUE(collected[0]);
    EXPECT_EQ(reached, hero);
}

TEST_F(EnemyDropTest, ACollectorDestroyedMidFlightLeavesItsLastPosition) {
    EnemyDrop* drop = MakeCloud(platform::Vector3(0.0f, 2.0f, 0.0f));
    platform::GameObject* hero = Make("Hero", "Player", platform::Vector3(5.0f, 0.0f, 0.0f));
    drop->LerpToPosition(hero);
    StepFrames(1);
    // The hero goes after the flight has begun, and one more frame lets the destruction take
    // effect. The collector then reads as null, but its last x of 5 remains as the goal.
    platform::Object::Destroy(hero);
    StepFrames(1);
    EXPECT_EQ(drop->Collector(), nullptr);
    EXPECT_FLOAT_EQ(drop->_pos.x, 5.0f);
    StepSeconds(5.0);
    EXPECT_TRUE(platform::FindObjectsOfType<EnemyDrop>().empty()) << "it still arrives and is removed";
}

TEST_F(DropsTest, TheHandlerPassesPickupsToTheReceiversHealthAndMana) {
    platform::GameObject* hero = MakeReceiver();
    auto* health = hero->AddComponent<Damagable>();
    health->MaxHP = 100.0f;
    auto* mana = hero->AddComponent<Mana>();
    // Start-up has to be over before the amounts are set, or a pool that fills itself at the start
    // could overwrite them.
    StepFrames(1);
    health->CurrentHP = 50.0f;
    mana->SetCurrentMana(2.0f);
    auto* handler = hero->GetComponent<DropHandler>();
    handler->Damagable = health;
    handler->Mana = mana;
    // Health goes from 50 to 70 and mana from 2 to 5. "gold" fits neither component, so it reaches
    // just the DropOccured listeners.
    handler->HandleDrop({"hp", 20.0f});
    handler->HandleDrop({"Mana", 3.0f});
    handler->HandleDrop({"gold", 9.0f});
    EXPECT_FLOAT_EQ(health->CurrentHP, 70.0f);
    EXPECT_NEAR(mana->CurrentMana(), 5.0f, 0.05f);
    EXPECT_EQ(handled.size(), 3u) << "DropOccured still hears every pickup";
}

}  // namespace
}  // namespace quillon::testing

/*
 * Plays one fight in the shipped arena from key presses alone and reads the outcome from the
 * components and the HUD. Input goes through InputInjector, frames are stepped by hand, and the
 * test looks up the hero and dummy by tag or name. The steps depend on one another: the walk
 * brings the hero into reach, the slash leaves 6 HP, the axe takes those, and the HUD figures are
 * computed from the moment of the axe cast. Changing a wait therefore shifts the numbers checked
 * at the end.
 */
#include <gtest/gtest.h>

#include "combat/actions/PlayerActions.h"
#include "combat/damage/Damagable.h"
#include "combat/damage/Mana.h"
#include "platform/ui/controls/FillGlobeView.h"
#include "core/GameTypes.h"
#include "platform/content/Resources.h"
#include "platform/content/SceneLoader.h"
#include "platform/input/InputSystem.h"
#include "platform/loop/Time.h"
#include "platform/math/VectorMath.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/graphics/Image.h"
#include "support/EngineFixture.h"

namespace quillon::testing {
namespace {

using platform::GameObject;
using platform::InputInjector;
using platform::Key;

// The shipped test arena, played headless by scripted input: the knight walks to a training
// dummy, slashes it and throws an axe; the dummy loses exactly those damages and dies once, and
// the HUD shows the mana paid and the axe's cooldown.
class ArenaScenarioTest : public EngineFixture {
protected:
    void SetUp() override {
        RegisterGameTypes();
        platform::Resources::SetContentRoot(QUILLON_CONTENT_DIR);
        // LoadScene takes the index that registration returns, so the scene has to be registered
        // first; a negative index stops the setup.
        const int index = platform::SceneLoader::RegisterScene("TestArena");
        ASSERT_GE(index, 0);
        platform::SceneManager::LoadScene(index);
        StepFrames(3);
    }
    // The key is held across one step and released across another, so the game sees both the press
    // and the release. Time after a Tap is thus one frame past the press.
    void Tap(Key key) {
        InputInjector::KeyDown(key);
        StepFrames();
        InputInjector::KeyUp(key);
        StepFrames();
    }
};

TEST_F(ArenaScenarioTest, TheHeroWalksToADummyCastsAndTheDummyDiesOnce) {
    GameObject* hero = GameObject::FindWithTag("Player");
    ASSERT_NE(hero, nullptr);
    GameObject* dummyObject = GameObject::Find("DummyA");
    ASSERT_NE(dummyObject, nullptr);
    Damagable* dummy = dummyObject->GetComponent<Damagable>();
    int deaths = 0;
    float hpAtDeath = 1;
    // HP is copied at the moment of death because the dummy is removed afterwards and its pointer
    // can no longer be read.
    dummy->OnDeath.AddListener([&] {
        ++deaths;
        hpAtDeath = dummy->CurrentHP;
    });

    auto planarDistance = [&] {
        platform::Vector3 d = dummyObject->GetTransform()->Position() - hero->GetTransform()->Position();
        // Height is dropped, so a dummy whose origin lies higher or lower than the hero's does not
        // count as farther away.
        d.y = 0.0f;
        return platform::VectorMath::Magnitude(d);
    };
    const float startDistance = planarDistance();
    InputInjector::KeyDown(Key::W);
    // Walking stops at 2 units or after 300 frames, so a blocked path ends in the failed check
    // below and not in an endless loop.
    for (int i = 0; i < 300 && planarDistance() > 2.0f; ++i) StepFrames();
    InputInjector::KeyUp(Key::W);
    StepFrames(2);
    ASSERT_LE(planarDistance(), 2.1f) << "walked from " << startDistance;

    StepSeconds(1.0);  // both actions start on cooldown
    Tap(Key::Space);
    StepSeconds(0.3);
    EXPECT_FLOAT_EQ(dummy->CurrentHP, 6.0f) << "the slash deals 4";
    EXPECT_EQ(deaths, 0);

    Mana* mana = hero->GetComponent<Mana>();
    ASSERT_NE(mana, nullptr);
    const float manaBefore = mana->CurrentMana();
    Tap(Key::E);
    // The cast fell in the press frame and the clock has since moved on by the release frame, so
    // one frame is taken off.
    const float castTime = platform::Time::GetTime() - platform::Time::DeltaTime();
    EXPECT_NEAR(mana->CurrentMana(), manaBefore - 3.0f, 0.05f) << "the axe costs 3";
    StepSeconds(0.5);
    EXPECT_EQ(deaths, 1) << "the axe deals 6: 10 HP in all";
    EXPECT_LE(hpAtDeath, 0.0f);
    StepSeconds(1.0);
    EXPECT_EQ(deaths, 1) << "death runs once";
    EXPECT_EQ(GameObject::Find("DummyA"), nullptr) << "the dummy is removed";

    // The HUD: the mana globe shows the pool's fraction, the axe's ring what is left of its cooldown.
    auto* manaGlobe = GameObject::Find("HUD/ManaGlobe")->GetComponent<platform::FillGlobeView>();
    EXPECT_NEAR(manaGlobe->Value(), mana->CurrentMana() / mana->MaxMana, 1e-3f);
    // Mana comes back at 0.25 a second out of a pool of 10. With 10 before the cast and 1.5 s
    // since, that is (10 - 3 + 0.375) / 10, or about 0.74.
    EXPECT_NEAR(manaGlobe->Value(), (manaBefore - 3.0f + 0.25f * (platform::Time::GetTime() - castTime)) / 10.0f, 0.01f);
    auto* ring = GameObject::Find("HUD/CastButton/Ring")->GetComponent<platform::Image>();
    const float elapsed = platform::Time::GetTime() - castTime;
    // About 1.52 s have passed at 60 frames a second, just over the 1.5 s cooldown, so the
    // expected fill is near -0.01. The tolerance covers a ring that stops at 0, but longer waits
    // above would exceed it.
    EXPECT_NEAR(ring->FillAmount(), 1.0f - elapsed / 1.5f, 0.03f);
    auto* actions = hero->GetComponent<PlayerActions>();
    EXPECT_NEAR(actions->Elements()[1].CdProgress(), elapsed / 1.5f, 0.03f);
}

}  // namespace
}  // namespace quillon::testing

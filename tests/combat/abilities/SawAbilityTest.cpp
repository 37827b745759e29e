/*
 * Checks how a saw ability places, adds, removes and upgrades the blades around its container.
 * MakeSaws builds a hero whose ability already holds its blades when it returns, so a test can
 * read Saws() at once, apply upgrades by string key and then compare the blade list with the
 * numbers the ability reports. Angles turns blade positions into degrees for the spacing checks.
 * The fixture owns the action and the blade template, and the abilities hold plain pointers to
 * both.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "combat/CombatTestSupport.h"
#include "combat/abilities/SawAbility.h"
#include "combat/actions/VectorAttack.h"
#include "combat/damage/Damager.h"
#include "platform/content/Template.h"
#include "platform/math/VectorMath.h"

namespace quillon::testing {
namespace {

using platform::Vector3;

class SawAbilityTest : public CombatFixture {
protected:
    void SetUp() override {
        CombatFixture::SetUp();
        // The upgrade keys below start with this name, as in "Saws_amount", so renaming the action
        // means changing the keys too.
        sawAction.SetName("Saws");
        auto root = platform::GameObject::CreateTemplate("Blade");
        root->AddComponent<Damager>();
        blade = platform::Template::FromRoot(std::move(root));
    }
    // Runs before the fixture's members are destroyed, so sawAction and blade still exist during
    // Shutdown.
    void TearDown() override { Shutdown(); }

    SawAbility* MakeSaws(int amount, float damage = 4.0f) {
        platform::GameObject* go = platform::Instantiate([&](platform::GameObject& o) {
            o.SetName("Hero");
            auto* container = o.CreateChild("Saws");
            // Starts hidden so that the activation test can see Activate switch it on.
            container->SetActive(false);
            auto* saws = o.AddComponent<SawAbility>();
            saws->_action = &sawAction;
            saws->_sawContainer = container;
            saws->_sawPrefab = blade.get();
            saws->_initialAmount = amount;
            saws->_initialDamage = damage;
        });
        return go->GetComponent<SawAbility>();
    }
    // The yaw of each blade around the container, in list order, in degrees.
    static std::vector<float> Angles(const SawAbility& saws) {
        std::vector<float> out;
        for (const auto& saw : saws.Saws()) {
            const Vector3 p = saw->GetTransform()->LocalPosition();
            // With x first and z second, 0 degrees lies along +z and the angle grows towards +x.
            float a = std::atan2(p.x, p.z) * 180.0f / 3.14159265f;
            // atan2 gives -90 for the blade at 270 degrees, so negative angles are shifted by 360.
            // The small margin keeps a rounding error just below zero from turning into almost
            // 360.
            if (a < -0.01f) a += 360.0f;
            out.push_back(a);
        }
        return out;
    }

    VectorAttack sawAction;
    std::unique_ptr<platform::Template> blade;
};

TEST_F(SawAbilityTest, BladesAreSpacedInWholeDegrees) {
    struct Case {
        int amount;
        // The step is 360 / amount with the fraction cut off: 360 / 7 is 51.43, expected as 51.
        float step;
    } cases[] = {{1, 360.0f}, {3, 120.0f}, {4, 90.0f}, {7, 51.0f}};
    for (const Case& c : cases) {
        SawAbility* saws = MakeSaws(c.amount);
        ASSERT_EQ(static_cast<int>(saws->Saws().size()), c.amount);
        const std::vector<float> angles = Angles(*saws);
        for (int i = 0; i < c.amount; ++i) {
            EXPECT_NEAR(angles[i], c.step * static_cast<float>(i), 1e-3f) << c.amount << " blades, blade " << i;
            EXPECT_NEAR(platform::VectorMath::Magnitude(saws->Saws()[i]->GetTransform()->LocalPosition()), 3.0f, 1e-4f);
        }
    }
    // Seven blades: six gaps of 51 degrees and 54 between the last and the first.
    const std::vector<float> seven = Angles(*MakeSaws(7));
    EXPECT_NEAR(360.0f - seven.back(), 54.0f, 1e-3f);
}

TEST_F(SawAbilityTest, AmountUpgradesAddWholeBladesAndResetTakesThemBack) {
    SawAbility* saws = MakeSaws(3);
    // 3 + 1.7 is 4.7, which counts as 4 blades, and the old blades move too: the step shrinks from
    // 120 to 90 degrees.
    saws->Upgrade("Saws_amount", 1.7f);
    EXPECT_EQ(saws->Saws().size(), 4u);
    const std::vector<float> four = Angles(*saws);
    EXPECT_NEAR(four[1], 90.0f, 1e-3f);
    EXPECT_NEAR(four[3], 270.0f, 1e-3f);

    saws->Reset();
    EXPECT_EQ(saws->Saws().size(), 3u);
    EXPECT_EQ(saws->CurrentAmount(), 3);
    saws->Upgrade("Saws_amount", 1.0f);
    EXPECT_EQ(saws->Saws().size(), 4u) << "re-applying does not stack";

    // The total is now 3 + 1 - 5 = -1.
    saws->Upgrade("Saws_amount", -5.0f);
    EXPECT_TRUE(saws->Saws().empty()) << "a negative total removes every blade and places none";
    // Searching the scene after a frame also catches blades that left the list but were never
    // destroyed.
    StepFrames(1);
    EXPECT_EQ(platform::FindObjectsOfType<Damager>().size(), 0u);
}

TEST_F(SawAbilityTest, RangeAndDamageUpgradesReachEveryBladeAndResetTakesThemBack) {
    SawAbility* saws = MakeSaws(3, 4.0f);
    // Three keys feed the same range, so it goes from 3 to 6; the duration key below changes
    // neither range nor damage.
    for (const char* key : {"Saws_range", "Saws_area", "Saws_aoe"}) saws->Upgrade(key, 1.0f);
    saws->Upgrade("Saws_duration", 9.0f);
    saws->Upgrade("Saws_damage", 2.0f);
    // Level-up multiplies what the damage key has already raised: (4 + 2) * 2 = 12, whereas 4 * 2
    // + 2 would be 10.
    saws->Upgrade("Saws_levelup", 2.0f);
    EXPECT_FLOAT_EQ(saws->CurrentRange(), 6.0f);
    EXPECT_FLOAT_EQ(saws->Damage(), 12.0f);
    for (const auto& saw : saws->Saws()) {
        EXPECT_FLOAT_EQ(saw->Damage, 12.0f);
        EXPECT_NEAR(platform::VectorMath::Magnitude(saw->GetTransform()->LocalPosition()), 6.0f, 1e-4f);
    }
    saws->Reset();
    EXPECT_FLOAT_EQ(saws->CurrentRange(), 3.0f);
    for (const auto& saw : saws->Saws()) {
        EXPECT_FLOAT_EQ(saw->Damage, 4.0f);
        EXPECT_NEAR(platform::VectorMath::Magnitude(saw->GetTransform()->LocalPosition()), 3.0f, 1e-4f);
    }
    EXPECT_TRUE(saws->OriginalValues().empty());
}

TEST_F(SawAbilityTest, ActivatingShowsTheBladesAndADestroyedBladeIsReplaced) {
    SawAbility* saws = MakeSaws(3);
    saws->Activate();
    EXPECT_TRUE(saws->_sawContainer->ActiveSelf());
    platform::Destroy(saws->Saws()[1]->GetGameObject());
    StepFrames(1);
    saws->UpdateAmount();
    EXPECT_EQ(saws->Saws().size(), 3u);
    // The size alone would not reveal a list that still holds the destroyed blade, so each handle
    // is tested as well.
    for (const auto& saw : saws->Saws()) EXPECT_TRUE(saw);
}

}  // namespace
}  // namespace quillon::testing

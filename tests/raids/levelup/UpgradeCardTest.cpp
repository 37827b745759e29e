/*
 * Populates one instance of the shipped card template with three upgrades in turn and compares the
 * header, the visibility of two child objects and the ability view with the loaded content. The
 * same card is kept throughout, so whatever one upgrade leaves behind is visible to the checks of
 * the next.
 */
#include <gtest/gtest.h>

#include <string>

#include "base/abilities/AbilityModel.h"
#include "core/GameTypes.h"
#include "core/upgrades/Upgrade.h"
#include "platform/content/Resources.h"
#include "platform/content/Template.h"
#include "platform/object/GameObject.h"
#include "raids/levelup/UpgradeCard.h"
#include "support/EngineFixture.h"
#include "ui/abilities/AbilityInfoView.h"

namespace quillon::testing {
namespace {

class UpgradeCardTest : public EngineFixture {
protected:
    void SetUp() override { RegisterGameTypes(); }
};

TEST_F(UpgradeCardTest, TheShippedCardShowsTheAssociatedAbilityOnItsAbilityCard) {
    const auto* tpl = platform::Resources::Load<platform::Template>("Views/Raid/UpgradeCard");
    ASSERT_NE(tpl, nullptr);
    auto* card = platform::InstantiateAs<UpgradeCard>(*tpl);
    ASSERT_NE(card, nullptr);
    // Asserted up front because the loop dereferences the view and takes element 0 of both lists;
    // a template wired differently stops here instead of crashing there.
    ASSERT_NE(card->_abilityInfoView.Get(), nullptr);
    ASSERT_EQ(card->_abilityInfoObjects.size(), 1u);
    ASSERT_EQ(card->_abilityUnlockObjects.size(), 1u);
    struct Case {
        const char* Upgrade;
        const char* Ability;  // null: no associated ability
        bool Unlock;
    };
    // The unlock first, so that the plain upgrade after it must hide what the unlock showed.
    const Case cases[] = {{"Upgrades/PlayerTemp/UnlockFireBomb", "Abilities/FireBomb", true},
                          {"Upgrades/PlayerTemp/Damage", nullptr, false},
                          {"Upgrades/PlayerTemp/UnlockMagicBolt", "Abilities/MagicBolt", true}};
    for (const Case& c : cases) {
        auto* upgrade = platform::Resources::Load<Upgrade>(c.Upgrade);
        ASSERT_NE(upgrade, nullptr) << c.Upgrade;
        card->Populate(upgrade);
        EXPECT_EQ(card->Header->Text(), upgrade->Name) << c.Upgrade;
        EXPECT_EQ(card->_abilityInfoObjects[0]->ActiveSelf(), c.Ability != nullptr) << c.Upgrade;
        EXPECT_EQ(card->_abilityUnlockObjects[0]->ActiveSelf(), c.Unlock) << c.Upgrade;
        // The plain upgrade names no ability, so there is nothing to compare the view with; its
        // hidden info object has already been checked.
        if (!c.Ability) continue;
        auto* ability = platform::Resources::Load<AbilityModel>(c.Ability);
        AbilityInfoView* view = card->_abilityInfoView.Get();
        // Compares pointers, so the card and this load must end up with the same AbilityModel
        // object, not merely an equal one.
        EXPECT_EQ(view->Model(), ability) << c.Upgrade;
        ASSERT_NE(view->_name.Get(), nullptr);
        EXPECT_EQ(view->_name->Text(), ability->Name) << c.Upgrade;
        ASSERT_NE(view->_level.Get(), nullptr);
        EXPECT_EQ(view->_level->Text(), "1") << c.Upgrade;
    }
}

}  // namespace
}  // namespace quillon::testing

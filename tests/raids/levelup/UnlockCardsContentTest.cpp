#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "base/abilities/AbilityModel.h"
#include "combat/actions/PlayerAction.h"
#include "combat/actions/PlayerActionMB.h"
#include "combat/actions/PlayerActions.h"
#include "core/GameTypes.h"
#include "core/upgrades/Upgrade.h"
#include "core/upgrades/UpgradeExt.h"
#include "platform/content/Resources.h"
#include "platform/content/Template.h"
#include "support/EngineFixture.h"

namespace quillon::testing {
namespace {

class UnlockCardsContentTest : public EngineFixture {
protected:
    void SetUp() override { RegisterGameTypes(); }
};

// Every hero can use what the raid shows: the HUD's first abilities (Slash and Throwing Axe) are
// castable from the start, and every ability a level-up card unlocks is there, locked, on a key
// of its own, so that the card's pick is what makes it castable.
TEST_F(UnlockCardsContentTest, EveryHeroCarriesTheStartingAbilitiesAndEveryUnlockableOneLocked) {
    std::vector<const Upgrade*> unlocks;
    for (const Upgrade* upgrade : platform::Resources::LoadAll<Upgrade>("Upgrades/PlayerTemp")) {
        if (UpgradeExt::IsUnlock(*upgrade)) unlocks.push_back(upgrade);
    }
    ASSERT_FALSE(unlocks.empty());
    for (const char* path : {"Heroes/Knight", "Heroes/Mage", "Heroes/Ranger"}) {
        SCOPED_TRACE(path);
        const auto* tpl = platform::Resources::Load<platform::Template>(path);
        ASSERT_NE(tpl, nullptr);
        auto* actions = tpl->GetComponent<PlayerActions>();
        ASSERT_NE(actions, nullptr);
        for (const char* start : {"Abilities/Slash", "Abilities/ThrowingAxe"}) {
            const auto* ability = platform::Resources::Load<AbilityModel>(start);
            ASSERT_NE(ability, nullptr);
            const PlayerActionMB* element = actions->GetAction(ability->Action);
            ASSERT_NE(element, nullptr) << start;
            EXPECT_TRUE(element->Available) << start;
        }
        for (const Upgrade* unlock : unlocks) {
            const auto* ability = dynamic_cast<const AbilityModel*>(unlock->AssociatedAbility);
            ASSERT_NE(ability, nullptr) << unlock->Name << ": an unlock names its ability";
            EXPECT_EQ(ability->Action, unlock->TargetAction) << unlock->Name;
            const PlayerActionMB* element = actions->GetAction(ability->Action);
            ASSERT_NE(element, nullptr) << unlock->Name;
            EXPECT_FALSE(element->Available) << unlock->Name << " is castable before its card";
            // No other element of the hero fires on the unlockable action's keys.
            for (const PlayerActionMB& other : actions->_actions) {
                if (&other == element || !other.Action) continue;
                for (const std::string& binding : element->Action->action.Bindings) {
                    const auto& theirs = other.Action->action.Bindings;
                    EXPECT_EQ(std::find(theirs.begin(), theirs.end(), binding), theirs.end())
                        << unlock->Name << " shares " << binding << " with " << other.Action->Name();
                }
            }
        }
    }
}

}  // namespace
}  // namespace quillon::testing

/*
 * Checks where picked-up gold ends up, by comparing the raid's extra gold with the amount in the
 * player's economy. GameState reaches the player through a provider function, so the fixture sets
 * one that returns its own player and takes it away again at the end. Whether a BattleManager
 * exists decides which of the two places is paid.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "combat/drops/CollectibleReceiver.h"
#include "combat/drops/DroppableLogic.h"
#include "core/GameTypes.h"
#include "core/model/GameState.h"
#include "core/model/Player.h"
#include "core/model/PlayerEconomy.h"
#include "core/model/ResourceModel.h"
#include "platform/content/Resources.h"
#include "platform/object/GameObject.h"
#include "raids/battle/BattleManager.h"
#include "support/EngineFixture.h"

namespace quillon::testing {
namespace {

// Gold from a pickup reaches the player once: during a raid as the raid's extra gold (paid with
// the raid's rewards), outside a raid straight into the economy.
class GoldDropTest : public EngineFixture {
protected:
    void SetUp() override {
        RegisterGameTypes();
        gold_ = platform::Resources::Load<ResourceModel>("Resources/Gold");
        ASSERT_NE(gold_, nullptr);
        // Gold starts at 0, so the amounts read later are exactly what a pickup paid in.
        std::vector<ResourceAmountTuple> resources{{gold_, 0}};
        player_ = Player::Create(nullptr, resources, nullptr);
        // The lambda holds a plain pointer and ownership stays with player_, so the provider must
        // not be used once the fixture is gone.
        Player* p = player_.get();
        GameState::SetPlayerProvider([p] { return p; });
    }
    void TearDown() override {
        // The world ends while the player can still be looked up; after that the provider is
        // cleared, before player_ is destroyed.
        Shutdown();
        GameState::SetPlayerProvider(nullptr);
    }
    ResourceModel* gold_ = nullptr;
    std::unique_ptr<Player> player_;
};

TEST_F(GoldDropTest, DuringARaidThePickupsGoldGoesToTheRaidOnly) {
    auto* battle = platform::GameObject::Create("BattleManager")->AddComponent<BattleManager>();
    // The logic is given no reference to the battle, so it has to find the running raid by itself.
    auto* logic = platform::GameObject::Create("Logic")->AddComponent<DroppableLogic>();
    logic->GoldDrop(25);
    EXPECT_EQ(battle->ExtraGold(), 25);
    EXPECT_FLOAT_EQ(player_->Economy().Amount(gold_), 0.0f) << "not paid a second time at once";
}

TEST_F(GoldDropTest, TheHerosReceiverPaysIntoTheEconomyOnce) {
    // There is no BattleManager in this test, which makes it the case outside a raid.
    auto* receiver = platform::GameObject::Create("Hero")->AddComponent<CollectibleReceiver>();
    receiver->Gold = gold_;
    receiver->GoldDrop(25.0f);
    EXPECT_FLOAT_EQ(player_->Economy().Amount(gold_), 25.0f);
}

}  // namespace
}  // namespace quillon::testing

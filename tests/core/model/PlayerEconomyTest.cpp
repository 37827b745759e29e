/*
 * Exercises PlayerEconomy: buying, adding, notifying and collecting for the resources it was
 * created with. Make builds an economy from gold and energy in that order and leaves stranger out,
 * which makes it the unknown resource. The economy is given pointers to the fixture's resource
 * models, which stay alive for the whole test, and errors are read from the captured log.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/model/PlayerEconomy.h"
#include "platform/log/Log.h"
#include "platform/time/Clock.h"

using namespace quillon;
using namespace quillon::platform;

namespace {

class PlayerEconomyTest : public ::testing::Test {
protected:
    PlayerEconomyTest() {
        gold.SetName("Gold");
        energy.SetName("Energy");
        stranger.SetName("Orb");
    }
    std::unique_ptr<PlayerEconomy> Make(float goldAmount, float energyAmount) {
        const ResourceAmountTuple start[] = {{&gold, goldAmount}, {&energy, energyAmount}};
        return PlayerEconomy::Create(start);
    }

    ResourceModel gold, energy, stranger;
    LogCapture logs;
};

TEST_F(PlayerEconomyTest, PurchasesTable) {
    struct Case {
        float held, cost;
        bool bought;
        float left;
    };
    // A purchase needs at least the cost in hand: 10 buys for 10 and leaves 0, but not for 10.5.
    // Holding -2 refuses even a cost of 0, because -2 is less than 0.
    const Case cases[] = {{10, 10, true, 0}, {10, 10.5f, false, 10}, {10, 0, true, 10}, {0.5f, 0.25f, true, 0.25f},
                          {-2, 0, false, -2}};
    for (const Case& c : cases) {
        auto economy = Make(0, c.held);
        // CanPurchase goes first and must leave the amount alone, or TryPurchase would start from
        // another balance.
        EXPECT_EQ(economy->CanPurchase({&energy, c.cost}), c.bought) << c.held << " / " << c.cost;
        EXPECT_EQ(economy->TryPurchase({&energy, c.cost}), c.bought) << c.held << " / " << c.cost;
        EXPECT_FLOAT_EQ(economy->Amount(&energy), c.left);
    }
}

TEST_F(PlayerEconomyTest, AddingIsNotClampedAndNotifiesTheNewTotalEventFirst) {
    auto economy = Make(3, 0);
    std::vector<std::string> seen;
    economy->ResourcesChanged.Add([&](ResourceModel* r, float total) {
        seen.push_back("event " + r->ObjectName() + " " + std::to_string(static_cast<int>(total)));
        EXPECT_FLOAT_EQ(economy->Amount(r), total) << "listeners see the new amount";
    });
    auto sub = economy->OnResourceChanged().Subscribe([&](const std::pair<ResourceModel*, float>& change) {
        seen.push_back("stream " + change.first->ObjectName() + " " + std::to_string(static_cast<int>(change.second)));
    });
    // 3 - 5 gives -2: the amount may go below zero, and listeners get that total and not the
    // change of -5.
    economy->AddResource(&gold, -5);
    EXPECT_FLOAT_EQ(economy->Amount(&gold), -2.0f);
    EXPECT_EQ(seen, (std::vector<std::string>{"event Gold -2", "stream Gold -2"}));

    seen.clear();
    EXPECT_FALSE(economy->TryPurchase(&gold, 1));
    EXPECT_TRUE(seen.empty()) << "a refused purchase notifies nothing";
}

TEST_F(PlayerEconomyTest, UnknownResourceIsLoggedAndChangesNothing) {
    auto economy = Make(3, 4);
    int notified = 0;
    economy->ResourcesChanged.Add([&](ResourceModel*, float) { ++notified; });
    economy->AddResource(&stranger, 5);
    // A cost of 0 would pass for a known resource holding 0 or more, so the refusal comes from the
    // resource being unknown.
    EXPECT_FALSE(economy->TryPurchase(&stranger, 0));
    EXPECT_FALSE(economy->CanPurchase(nullptr, 0));
    EXPECT_EQ(notified, 0);
    EXPECT_EQ(economy->ResourcesTuple(), (std::vector<ResourceAmountTuple>{{&gold, 3}, {&energy, 4}}));
    // One error for each of the three calls above, the null resource included.
    EXPECT_EQ(logs.Count(LogLevel::Error), 3u);
    EXPECT_TRUE(logs.Contains("every resource the game uses must be among the starting resources"));
}

TEST_F(PlayerEconomyTest, DuplicateStartingResourceKeepsTheFirst) {
    const ResourceAmountTuple start[] = {{&gold, 1}, {&energy, 2}, {&gold, 7}};
    // The later gold entry of 7 is dropped, neither added to the 1 nor put in its place.
    auto economy = PlayerEconomy::Create(start);
    EXPECT_EQ(economy->Resources().size(), 2u);
    EXPECT_FLOAT_EQ(economy->Amount(&gold), 1.0f);
    EXPECT_TRUE(logs.Contains(LogLevel::Error, "is listed twice"));
}

TEST_F(PlayerEconomyTest, CollectingAddsTheMinersAmount) {
    auto economy = Make(1, 0);
    platform::ScopedManualClock clock;
    // One tick of 2.5 made, the clock standing still.
    economy->CollectResources(WorkStatus(platform::TimeSpan::FromSeconds(1), 1.0f, 2.5f, 0.1f, 100.0f, &gold));
    // 1 held and 2.5 made give 3.5.
    EXPECT_FLOAT_EQ(economy->Amount(&gold), 3.5f);
}

}  // namespace

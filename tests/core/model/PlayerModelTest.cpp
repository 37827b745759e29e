/*
 * Checks the player model: how a new user is seeded from the settings, how slots and resources are
 * queried, and how the mmr amount selects an arena. The fixture loads its assets from the "model"
 * content root. StartWithMmr builds a session and installs its player as the one that GameState's
 * static queries answer for, so it has to run before a test calls those queries without a player
 * argument. The provider is global state and is taken out again when the fixture goes.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>

#include "base/buildings/BarracksOccupierModel.h"
#include "base/buildings/MinerOccupierModel.h"
#include "base/buildings/UpgradeOccupierModel.h"
#include "core/CoreTestSupport.h"
#include "support/EngineFixture.h"
#include "core/model/GameData.h"
#include "core/model/GameModels.h"
#include "core/model/GameState.h"
#include "platform/time/Clock.h"
#include "platform/log/Log.h"
#include "platform/content/Resources.h"

using namespace quillon;
using namespace quillon::platform;
using quillon::testing::ScopedContentRoot;

namespace {

class PlayerModelTest : public ::testing::Test {
protected:
    // Members are built in declaration order, so the log capture and then the content root are in
    // place before the body loads assets.
    PlayerModelTest() : root("model") {
        settings = Resources::Load<GameSettings>("Settings");
        gold = Resources::Load<ResourceModel>("Resources/Gold");
        mmr = Resources::Load<ResourceModel>("Resources/Mmr");
    }
    // The provider holds a raw pointer into `data`. This body runs before the members are
    // destroyed, so the provider is gone before its player is.
    ~PlayerModelTest() override { GameState::SetPlayerProvider(nullptr); }

    // A session whose current player is a new user from the fixture's settings, with `mmrAmount`.
    void StartWithMmr(float mmrAmount) {
        // A repeated call, as in ArenasByMmr, destroys the previous session and its player, which
        // is why the provider is replaced in the same method.
        data = GameData::Create(nullptr, settings);
        Player* player = &data->GetUser().GetPlayer();
        // The amount is added to the seeded one. The settings seed mmr with 0, so the player ends
        // up with exactly `mmrAmount`.
        player->Economy().AddResource(mmr, mmrAmount);
        GameState::SetPlayerProvider([player] { return player; });
    }

    LogCapture logs;
    ScopedContentRoot root;
    GameSettings* settings;
    ResourceModel* gold;
    ResourceModel* mmr;
    std::unique_ptr<GameData> data;
};

TEST_F(PlayerModelTest, NewUserIsSeededFromTheSettings) {
    ASSERT_NE(settings, nullptr);
    // With the clock standing still, the login time taken inside CreateNewUser can be compared for
    // equality with a later Clock::Now().
    ScopedManualClock clock(DateTime(2026, 3, 5, 18, 4, 9, DateTimeKind::Utc), TimeSpan::FromHours(1));
    auto user = User::CreateNewUser(settings);
    EXPECT_TRUE(user->NewUser());
    EXPECT_EQ(user->Settings(), settings);
    EXPECT_EQ(user->LastLogin, Clock::Now());
    Player& player = user->GetPlayer();
    EXPECT_EQ(player.GetUser(), user.get());
    // The vector comparison also fixes the order, gold before mmr, and shows that a resource with
    // amount 0 still has its entry.
    EXPECT_EQ(player.Economy().ResourcesTuple(), (std::vector<ResourceAmountTuple>{{gold, 100}, {mmr, 0}}));
    EXPECT_EQ(player.Slots().size(), 6u);
    for (const auto& slot : player.Slots()) EXPECT_EQ(slot->Status(), SlotStatus::Locked);
    EXPECT_TRUE(player.Avatars().empty());
}

TEST_F(PlayerModelTest, StartingCharactersAlwaysHaveThreeEntries) {
    ASSERT_EQ(settings->StartingCharacters.size(), 3u) << "one authored entry is padded";
    EXPECT_NE(settings->StartingCharacters[0], nullptr);
    EXPECT_EQ(settings->StartingCharacters[1], nullptr);
    GameSettings fresh;
    EXPECT_EQ(fresh.StartingCharacters.size(), 3u);
    // Validate has to cut as well as pad: five entries go in and three remain.
    fresh.StartingCharacters.assign(5, settings->StartingCharacters[0]);
    fresh.Validate();
    EXPECT_EQ(fresh.StartingCharacters.size(), 3u);
    EXPECT_EQ(fresh.NumberOfOpenSlots, 2);
    EXPECT_FLOAT_EQ(fresh.softMaxRegen, 50.0f);
    EXPECT_FLOAT_EQ(fresh.energyPerSec, 0.01f);
}

TEST_F(PlayerModelTest, OnlyPlayerCharactersBecomeAvatars) {
    StartWithMmr(0);
    Player& player = data->GetUser().GetPlayer();
    CharacterModel* knight = settings->StartingCharacters[0];
    // A character of the wrong type is refused with a logged error, not an exception, and leaves
    // the list as it was.
    player.AddAvatar(CharacterInstance::Create(knight, CharacterType::Enemy));
    EXPECT_TRUE(player.Avatars().empty());
    EXPECT_TRUE(logs.Contains(LogLevel::Error, "Cannot add non player type characters to the avatar list of the player."));
    player.AddAvatar(CharacterInstance::Create(knight, CharacterType::Player));
    ASSERT_EQ(player.Avatars().size(), 1u);
    EXPECT_EQ(player.Avatars()[0]->Model, knight);
}

TEST_F(PlayerModelTest, SlotQueries) {
    quillon::testing::EngineWorld world;  // constructions wait in the frame loop
    ScopedManualClock clock;
    StartWithMmr(0);
    Player& player = data->GetUser().GetPlayer();
    EXPECT_TRUE(player.MinerInstances().empty());
    EXPECT_EQ(player.BarrackInstanceCount(), 0);
    EXPECT_TRUE(player.AvailableSlots().empty());

    auto* barracks = Resources::Load<BarracksOccupierModel>("Buildings/Barracks");
    auto* mine = Resources::Load<MinerOccupierModel>("Buildings/GoldMine");
    auto* armory = Resources::Load<UpgradeOccupierModel>("Buildings/Armory");
    ASSERT_TRUE(barracks && mine && armory);
    const auto& slots = player.Slots();
    // Built buildings: constructed and finished at once; one stays under construction.
    const auto build = [](SlotOccupierModel* model, Slot* slot) {
        auto building = model->CreateInstance(slot);
        building->Construct();
        building->ForceFinishConstruction();
        return building;
    };
    build(barracks, slots[0].get());
    // Constructed but not finished, so slot 1 appears neither among the occupied nor among the
    // available slots below.
    auto pending = barracks->CreateInstance(slots[1].get());
    pending->Construct();
    auto miner = build(mine, slots[2].get());
    build(armory, slots[3].get());  // neither a miner nor a barracks
    slots[4]->Open();
    // The status is a set of flags. A slot with Emphasized added still counts as available, so the
    // query has to test the AvailableEmpty bit and not compare the whole value.
    slots[5]->SetStatus(SlotStatus::AvailableEmpty | SlotStatus::Emphasized);

    EXPECT_EQ(player.OccupiedSlots(), (std::vector<Slot*>{slots[0].get(), slots[2].get(), slots[3].get()}));
    EXPECT_EQ(player.AvailableSlots(), (std::vector<Slot*>{slots[4].get(), slots[5].get()}));
    EXPECT_EQ(player.BarrackInstanceCount(), 1) << "a building under construction does not count";
    EXPECT_EQ(player.MinerInstances(), (std::vector<MinerOccupierInstance*>{static_cast<MinerOccupierInstance*>(miner.get())}));
    EXPECT_EQ(data->SlotOccupierDefinitions().size(), 3u);
    EXPECT_EQ(data->BarrackDefinitions(), (std::vector<SlotOccupierModel*>{barracks}));
}

TEST_F(PlayerModelTest, ResourceLookupByAssetNameText) {
    StartWithMmr(399.9f);
    EXPECT_EQ(GameState::GetPlayerResourceAmount("mmr"), 399) << "truncated";
    EXPECT_EQ(GameState::GetPlayerResourceAmount("MMR"), 399);
    // Part of a name is enough: "old" lies within "Gold". "orb" lies in neither name, which gives
    // a null resource and the amount 0.
    EXPECT_EQ(GameState::GetPlayerResource("old"), gold);
    EXPECT_EQ(GameState::GetPlayerResource("orb"), nullptr);
    EXPECT_EQ(GameState::GetPlayerResourceAmount("orb"), 0);

    // Two resources whose object names contain "mmr": the first in the economy's order wins; a
    // resource whose display name has it but whose object name does not is never matched.
    ResourceModel season, display;
    season.SetName("SeasonMMR");
    display.SetName("Trophies");
    display.Name = "mmr";
    // The three amounts tell the outcomes apart: 5 would mean a match on the display name, 9 that
    // the earlier object name was passed over. "SeasonMMR" matches regardless of case and comes
    // before the mmr asset, so 7 is expected.
    const ResourceAmountTuple start[] = {{&display, 5}, {&season, 7}, {mmr, 9}};
    auto user = User::CreateNewUser(settings);
    user->GetPlayer().Economy().Initialize(start);
    EXPECT_EQ(GameState::GetPlayerResourceAmount(&user->GetPlayer(), "mmr"), 7);
}

TEST_F(PlayerModelTest, AmountsTruncateSafely) {
    struct Case {
        float amount;
        int expected;
    };
    // Casting NaN or an out-of-range float to int is undefined in C++, so these inputs need
    // results of their own: NaN gives 0 and 1e20 stops at the largest int. Ordinary values drop
    // their fraction towards zero, so -2.7 gives -2 and not -3.
    const Case cases[] = {{399.9f, 399}, {-2.7f, -2}, {std::nanf(""), 0}, {1e20f, std::numeric_limits<int>::max()},
                          {-1e20f, std::numeric_limits<int>::min()}, {std::numeric_limits<float>::infinity(),
                                                                      std::numeric_limits<int>::max()}};
    for (const Case& c : cases) EXPECT_EQ(GameState::TruncateAmount(c.amount), c.expected) << c.amount;
}

TEST_F(PlayerModelTest, ArenasByMmr) {
    auto* first = Resources::Load<Arena>("Arenas/A1");
    auto* second = Resources::Load<Arena>("Arenas/A2");
    ASSERT_EQ(GameModels::Arenas(), (std::vector<Arena*>{first, second}));
    struct Case {
        float mmr;
        Arena* current;
        Arena* next;
        bool secondLocked;
    };
    // The second arena begins at exactly 400; 399.9 is not rounded up to it. Below zero the first
    // arena is still the current one, and past the last arena's range the last one stays current
    // with no next.
    const Case cases[] = {
        {0, first, second, true},     {399.9f, first, second, true}, {400, second, nullptr, false},
        {899, second, nullptr, false}, {900, second, nullptr, false}, {5000, second, nullptr, false},
        {-50, first, second, true},
    };
    for (const Case& c : cases) {
        StartWithMmr(c.mmr);
        EXPECT_EQ(GameState::CurrentArena(), c.current) << c.mmr;
        EXPECT_EQ(GameState::NextArena(), c.next) << c.mmr;
        EXPECT_EQ(second->IsLocked(), c.secondLocked) << c.mmr;
        // Only amounts from 0 up are checked; for -50 the condition holds whether or not the first
        // arena is locked.
        EXPECT_FALSE(first->IsLocked() && c.mmr >= 0) << c.mmr;
    }
    EXPECT_EQ(logs.Count(LogLevel::Error), 0u);
}

TEST_F(PlayerModelTest, ArenaBlocksArePickedAmongAll) {
    auto* second = Resources::Load<Arena>("Arenas/A2");
    std::set<DungeonBlockModel*> seen;
    // The set keeps distinct blocks. If both are equally likely, 200 draws miss one of them with a
    // chance of 2 in 2^200, so the random test is stable in practice.
    for (int i = 0; i < 200; ++i) seen.insert(second->Random());
    EXPECT_EQ(seen.size(), 2u);
    Arena empty;
    EXPECT_EQ(empty.Random(), nullptr);
    EXPECT_TRUE(logs.Contains(LogLevel::Error, "has no blocks"));
}

// This test stands outside the fixture and installs no player. With no arenas both queries must
// still return null, and the error line tells why.
TEST(NoArenaTest, CurrentArenaIsNoneWithALogLine) {
    LogCapture logs;
    ScopedContentRoot root("empty");
    EXPECT_EQ(GameState::CurrentArena(), nullptr);
    EXPECT_EQ(GameState::NextArena(), nullptr);
    EXPECT_TRUE(logs.Contains(LogLevel::Error, "There are no arena assets; there is no current arena."));
}

}  // namespace

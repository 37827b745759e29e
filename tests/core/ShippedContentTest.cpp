/*
 * Loads the game's real content instead of a fixture and checks the rules that the player model,
 * the arena ladder and the upgrades rely on. The fixture saves the content root, registers the
 * game types, switches to the shipped folder and loads the settings, from which the tests build
 * new users. A failure here therefore usually points at edited content. ASSERT guards whatever is
 * dereferenced later, while EXPECT lets one run report several bad assets.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "core/GameTypes.h"
#include "core/model/GameData.h"
#include "core/model/GameModels.h"
#include "core/model/GameState.h"
#include "core/upgrades/Upgrade.h"
#include "platform/log/Log.h"
#include "platform/content/Resources.h"

using namespace quillon;
using namespace quillon::platform;

namespace {

// The game's own content: what the player model and upgrades need of it.
class ShippedContentTest : public ::testing::Test {
protected:
    ShippedContentTest() : previous(Resources::ContentRoot()) {
        RegisterGameTypes();
        // The types are registered before the first load, and the root is switched before
        // GameSettings is looked up by its relative name.
        Resources::SetContentRoot(QUILLON_CONTENT_DIR);
        settings = Resources::Load<GameSettings>("GameSettings");
    }
    ~ShippedContentTest() override {
        // The ladder test installs a provider that holds a raw pointer to a player owned by that
        // test's local user. Clearing it keeps the pointer from reaching a later test.
        GameState::SetPlayerProvider(nullptr);
        Resources::SetContentRoot(previous);
    }

    LogCapture logs;
    std::filesystem::path previous;
    GameSettings* settings = nullptr;
};

TEST_F(ShippedContentTest, SettingsSeedEveryResourceTheGameUses) {
    ASSERT_NE(settings, nullptr);
    ASSERT_NE(settings->PlayerDungeon, nullptr);
    // A new dungeon may not open more slots than it has.
    EXPECT_GE(settings->PlayerDungeon->NumberOfSlots, static_cast<std::uint32_t>(settings->NumberOfOpenSlots));
    ASSERT_EQ(settings->StartingCharacters.size(), 3u);
    for (CharacterModel* character : settings->StartingCharacters) {
        ASSERT_NE(character, nullptr);
    }

    auto user = User::CreateNewUser(settings);
    Player* player = &user->GetPlayer();
    EXPECT_NE(GameState::GetPlayerResource(player, "mmr"), nullptr);
    EXPECT_NE(GameState::GetPlayerResource(player, "gold"), nullptr);
    EXPECT_NE(GameState::GetPlayerResource(player, "energy"), nullptr);
    ASSERT_NE(settings->RaidCost.Resource, nullptr);
    EXPECT_TRUE(player->Economy().Contains(settings->RaidCost.Resource)) << "the raid-cost resource is held";
    EXPECT_GT(settings->RaidCost.Amount, 0.0f);
    // A cost above the regeneration cap could not be reached by waiting, so a player without other
    // income would be stuck.
    EXPECT_LE(settings->RaidCost.Amount, settings->softMaxRegen) << "regeneration alone can pay for a raid";
    std::set<std::string> names;
    for (const auto& [resource, amount] : player->Economy().Resources()) {
        // insert reports false for a name already in the set, so two different resource objects
        // sharing a Name are caught here.
        EXPECT_TRUE(names.insert(resource->Name).second) << "the save keys resources by Name: " << resource->Name;
    }
}

TEST_F(ShippedContentTest, ArenasCoverTheLadderWithoutGaps) {
    const auto arenas = GameModels::Arenas();
    ASSERT_FALSE(arenas.empty());
    EXPECT_EQ(arenas.front()->MMRRange.x, 0.0f);
    for (std::size_t i = 0; i < arenas.size(); ++i) {
        EXPECT_LT(arenas[i]->MMRRange.x, arenas[i]->MMRRange.y) << arenas[i]->Name();
        EXPECT_FALSE(arenas[i]->Blocks.empty()) << arenas[i]->Name();
        for (DungeonBlockModel* block : arenas[i]->Blocks) {
            EXPECT_NE(block, nullptr) << arenas[i]->Name();
        }
        EXPECT_EQ(arenas[i]->Number, static_cast<int>(i) + 1);
        if (i > 0) {
            // The bounds must match exactly: a higher start leaves a gap with no arena, a lower
            // one an overlap with two.
            EXPECT_EQ(arenas[i]->MMRRange.x, arenas[i - 1]->MMRRange.y) << "each arena starts where one ends";
        }
    }

    // Walking the ladder from a new player reaches the last arena.
    auto user = User::CreateNewUser(settings);
    Player* player = &user->GetPlayer();
    GameState::SetPlayerProvider([player] { return player; });
    EXPECT_EQ(GameState::CurrentArena(), arenas.front());
    std::size_t steps = 0;
    for (Arena* next = GameState::NextArena(); next; next = GameState::NextArena()) {
        // Adds just enough to stand on the next arena's lower bound. With 120 held and a start of
        // 300 the climb is 180, and the arena must count 300 as its own.
        const float climb = next->MMRRange.x - static_cast<float>(GameState::GetPlayerResourceAmount("mmr"));
        player->Economy().AddResource(GameState::GetPlayerResource("mmr"), climb);
        EXPECT_EQ(GameState::CurrentArena(), next);
        // Going from the first of N arenas to the last takes N - 1 steps, so a longer walk means
        // that NextArena does not advance. The assertion also ends what would otherwise be an
        // endless loop.
        ASSERT_LT(++steps, arenas.size());
    }
    EXPECT_EQ(GameState::CurrentArena(), arenas.back());
}

TEST_F(ShippedContentTest, UpgradeFoldersLoadWithDistinctIdentities) {
    for (const char* folder : {"Upgrades/Player", "Upgrades/PlayerTemp"}) {
        const auto upgrades = Resources::LoadAll<Upgrade>(folder);
        // An asset that fails to load would make the list shorter than the folder's list of paths.
        EXPECT_EQ(upgrades.size(), Resources::Paths(folder).size()) << "every file in " << folder << " loads";
        ASSERT_FALSE(upgrades.empty()) << folder;
        // Starts anew for each folder, so identities are compared within a folder and not across
        // the two.
        std::set<std::string> identities;
        for (Upgrade* upgrade : upgrades) {
            EXPECT_FALSE(upgrade->UpgradeKey().empty()) << upgrade->ObjectName();
            EXPECT_EQ(upgrade->Amount(), 0);
            EXPECT_TRUE(upgrade->CanUpgrade()) << upgrade->ObjectName();
            EXPECT_TRUE(identities.insert(upgrade->UniqueIdentity()).second) << upgrade->UniqueIdentity();
        }
    }
    EXPECT_EQ(logs.Count(LogLevel::Error), 0u);
}

}  // namespace

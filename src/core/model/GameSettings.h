#pragma once

#include <vector>

#include "base/characters/CharacterModel.h"
#include "base/slots/DungeonBlockModel.h"
#include "core/model/ResourceModel.h"
#include "platform/content/Asset.h"
#include "platform/content/AssetIssues.h"
#include "platform/content/ContentFields.h"

namespace quillon {

// The game-wide settings that seed a new player (one per game).
class GameSettings : public platform::Asset {
    QUILLON_ASSET(GameSettings)

public:
    static constexpr std::size_t STARTING_CHARACTER_COUNT = 3;

    GameSettings() : StartingCharacters(STARTING_CHARACTER_COUNT, nullptr) {}

    // The block a new player's base is made of.
    DungeonBlockModel* PlayerDungeon = nullptr;
    // Locked slots opened at random at every start of the game.
    int NumberOfOpenSlots = 2;
    // Every resource the game uses must be listed here.
    std::vector<ResourceAmountTuple> StartingResources;
    // Its resource is the energy that regenerates.
    ResourceAmountTuple RaidCost;
    // Energy regenerates up to this amount and no further.
    float softMaxRegen = 50.0f;
    float energyPerSec = 0.01f;
    // Always three entries; entry 0 is given on the new-user path.
    std::vector<CharacterModel*> StartingCharacters;

    // Keeps StartingCharacters at exactly three entries (the first three; missing ones empty).
    void Validate() { StartingCharacters.resize(STARTING_CHARACTER_COUNT, nullptr); }
    // No block for the player's base, no first starting character, a regeneration that is not
    // positive.
    void Validate(platform::AssetIssues& issues) const override;
    void OnEnable() override { Validate(); }

    QUILLON_FIELDS(GameSettings, PlayerDungeon, NumberOfOpenSlots, StartingResources, RaidCost, softMaxRegen,
                   energyPerSec, StartingCharacters)
};

}  // namespace quillon

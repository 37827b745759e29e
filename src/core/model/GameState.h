#pragma once

#include <functional>
#include <string_view>

#include "core/model/Arena.h"
#include "core/model/Player.h"
#include "core/model/ResourceModel.h"

namespace quillon {

// Queries over the current player: resources found by text, the player's MMR and arenas.
//
// The current player comes from the provider that the session manager installs
// (SetPlayerProvider); without one, or while it gives none, amounts read 0 and the MMR is 0.
class GameState {
public:
    GameState() = delete;

    static constexpr std::string_view MMR_TEXT = "mmr";

    static void SetPlayerProvider(std::function<Player*()> provider);
    static Player* CurrentPlayer();

    // The first of the player's resources whose asset object name, lower-cased, contains `text`
    // lower-cased: its amount truncated toward zero (0 when none matches), or the resource.
    static int GetPlayerResourceAmount(std::string_view resourceName);
    static ResourceModel* GetPlayerResource(std::string_view resourceName);
    static int GetPlayerResourceAmount(const Player* player, std::string_view resourceName);
    static ResourceModel* GetPlayerResource(const Player* player, std::string_view resourceName);

    // The first arena whose range holds the MMR, else the one whose upper bound is nearest.
    // None (logged) when there are no arenas.
    static Arena* CurrentArena();
    // The arena starting where the current one ends; none after the last.
    static Arena* NextArena();
    static bool IsLocked(const Arena& arena);

    // A float amount as the int the game counts with: truncated, NaN as 0, clamped to the int range.
    static int TruncateAmount(float amount);
};

}  // namespace quillon

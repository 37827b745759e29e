/*
 * Answers questions about the current player by searching the economy for a resource by text, and
 * derives arenas from the MMR found that way. The player is fetched from the installed provider on
 * each call and nothing is cached, so answers follow the economy at once. A missing player reads
 * as MMR 0, so the arena queries still work without one.
 */
#include "core/model/GameState.h"

#include <cmath>
#include <limits>
#include <string>

#include "core/model/GameModels.h"
#include "platform/log/Log.h"
#include "shared/ExtensionMethods.h"

namespace quillon {

namespace {

// A function-local static is built on first use, so a provider can be installed whatever the order
// of static initialisation.
std::function<Player*()>& Provider() {
    static std::function<Player*()> provider;
    return provider;
}

std::string Lower(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return out;
}

// The result points into the economy's own vector and goes stale when that vector is refilled. An
// empty text matches the first resource.
const PlayerEconomy::Entry* FindEntry(const Player* player, std::string_view resourceName) {
    if (!player) return nullptr;
    const std::string wanted = Lower(resourceName);
    for (const auto& entry : player->Economy().Resources()) {
        if (Lower(entry.first->ObjectName()).find(wanted) != std::string::npos) return &entry;
    }
    return nullptr;
}

}  // namespace

void GameState::SetPlayerProvider(std::function<Player*()> provider) { Provider() = std::move(provider); }

Player* GameState::CurrentPlayer() { return Provider() ? Provider()() : nullptr; }

int GameState::TruncateAmount(float amount) {
    if (std::isnan(amount)) return 0;
    // As a float the int maximum rounds up to 2147483648, so this test must include equality:
    // casting that value to int would be undefined.
    if (amount >= static_cast<float>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
    if (amount <= static_cast<float>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
    return static_cast<int>(amount);
}

int GameState::GetPlayerResourceAmount(const Player* player, std::string_view resourceName) {
    const auto* entry = FindEntry(player, resourceName);
    return entry ? TruncateAmount(entry->second) : 0;
}

ResourceModel* GameState::GetPlayerResource(const Player* player, std::string_view resourceName) {
    const auto* entry = FindEntry(player, resourceName);
    return entry ? entry->first : nullptr;
}

int GameState::GetPlayerResourceAmount(std::string_view resourceName) {
    return GetPlayerResourceAmount(CurrentPlayer(), resourceName);
}

ResourceModel* GameState::GetPlayerResource(std::string_view resourceName) {
    return GetPlayerResource(CurrentPlayer(), resourceName);
}

Arena* GameState::CurrentArena() {
    const float mmr = static_cast<float>(GetPlayerResourceAmount(MMR_TEXT));
    const std::vector<Arena*> arenas = GameModels::Arenas();
    if (arenas.empty()) {
        platform::Log::Error("There are no arena assets; there is no current arena. Add Arena assets under assets/Arenas.");
        return nullptr;
    }
    for (Arena* arena : arenas) {
        if (arena->MMRRange.x <= mmr && mmr < arena->MMRRange.y) return arena;
    }
    // Reached when the MMR lies outside the ranges. With [0, 100) and [100, 200) and an MMR of
    // 250, the distances are 150 and 50, so the second arena is chosen.
    return ExtensionMethods::GetClosest(arenas, [mmr](Arena* arena) { return std::abs(arena->MMRRange.y - mmr); });
}

Arena* GameState::NextArena() {
    Arena* current = CurrentArena();
    if (!current) return nullptr;
    for (Arena* arena : GameModels::Arenas()) {
        // The bounds must match exactly: an arena ending at 100 is followed by one starting at
        // 100, not at 101.
        if (arena->MMRRange.x == current->MMRRange.y) return arena;
    }
    return nullptr;
}

bool GameState::IsLocked(const Arena& arena) {
    // Only the lower bound counts, so an arena the player has outgrown stays unlocked.
    return static_cast<float>(GetPlayerResourceAmount(MMR_TEXT)) < arena.MMRRange.x;
}

}  // namespace quillon

/*
 * Answers whether the player's MMR has reached a bracket, draws an opponent block from it and
 * reports content mistakes, reading the MMR through GameState so that the asset holds no player
 * data.
 */
#include "core/model/Arena.h"

#include "core/model/GameState.h"
#include <fmt/format.h>

#include "platform/content/AssetIssues.h"
#include "platform/log/Log.h"
#include "shared/ExtensionMethods.h"

namespace quillon {

bool Arena::IsLocked() const { return GameState::IsLocked(*this); }

DungeonBlockModel* Arena::Random() const {
    if (Blocks.empty()) {
        platform::Log::Error("The arena " + ToString() + " has no blocks to raid; the raid gets no opponent block. "
                             "List at least one block asset in the arena's Blocks.");
        return nullptr;
    }
    // A null entry in Blocks can be drawn too, so the result may be null even when the arena has
    // blocks.
    return ExtensionMethods::ChooseRandom(Blocks);
}

void Arena::Validate(platform::AssetIssues& issues) const {
    if (Blocks.empty()) {
        issues.Report("Blocks", "the arena has no blocks, so a raid in it gets no opponent block; "
                                "list at least one block asset");
    }
    for (std::size_t i = 0; i < Blocks.size(); ++i) {
        if (!Blocks[i]) {
            issues.Report(fmt::format("Blocks[{}]", i), "the entry names no block, so a raid may draw none; "
                                                        "name a block asset or remove the entry");
        }
    }
    // The negated comparison also reports a NaN bound. Equal bounds fail as well: [100, 100)
    // excludes its own upper end and so holds nothing.
    if (!(MMRRange.x < MMRRange.y)) {
        issues.Report("MMRRange", fmt::format("[{}, {}) holds no MMR, so no player's MMR ever falls in this arena; "
                                              "make the second number larger than the first",
                                              MMRRange.x, MMRRange.y));
    }
}

}  // namespace quillon

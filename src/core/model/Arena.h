#pragma once

#include <string>
#include <vector>

#include "base/slots/DungeonBlockModel.h"
#include "platform/math/MathTypes.h"
#include "platform/content/Asset.h"
#include "platform/content/AssetIssues.h"
#include "platform/content/ContentFields.h"

namespace quillon {

// An MMR bracket: the opponent blocks raided in it and its MMR range (x inclusive, y exclusive).
class Arena : public platform::Asset {
    QUILLON_ASSET(Arena)

public:
    std::vector<DungeonBlockModel*> Blocks;
    platform::Vector2 MMRRange{0.0f, 0.0f};
    int Number = 0;
    std::string Icon;
    std::string DescriptiveName;

    // Above the player's MMR.
    bool IsLocked() const;
    // One of the blocks, uniformly; null (logged) for an arena without blocks.
    DungeonBlockModel* Random() const;

    // An arena without blocks, an empty block entry, an MMR range that holds no value.
    void Validate(platform::AssetIssues& issues) const override;

    QUILLON_FIELDS(Arena, Blocks, MMRRange, Number, Icon, DescriptiveName)
};

}  // namespace quillon

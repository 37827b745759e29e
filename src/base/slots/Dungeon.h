#pragma once

#include <memory>
#include <vector>

#include "base/slots/DungeonBlockInstance.h"
#include "base/slots/DungeonBlockModel.h"

namespace quillon {

// The player's base: a layout of exactly one block.
class Dungeon {
public:
    static std::unique_ptr<Dungeon> Create(DungeonBlockModel* playerBlock);

    const std::vector<std::unique_ptr<DungeonBlockInstance>>& Layout() const { return layout_; }
    DungeonBlockInstance& Active() const { return *layout_.front(); }

private:
    std::vector<std::unique_ptr<DungeonBlockInstance>> layout_;
};

}  // namespace quillon

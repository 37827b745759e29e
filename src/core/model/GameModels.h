#pragma once

#include <vector>

#include "core/model/Arena.h"
#include "core/model/ResourceModel.h"

namespace quillon {

// Every arena and resource asset of the resource folders, in the folders' order (by path).
// Loaded assets are shared, so repeated calls are cheap lookups of the same instances.
class GameModels {
public:
    GameModels() = delete;
    static std::vector<Arena*> Arenas();
    static std::vector<ResourceModel*> Resources();
};

}  // namespace quillon

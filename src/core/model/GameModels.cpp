/*
 * Asks the resource loader for the assets of one type on each call, keeping no list here.
 */
#include "core/model/GameModels.h"

#include "platform/content/Resources.h"

namespace quillon {

std::vector<Arena*> GameModels::Arenas() {
    return platform::Resources::LoadAll<Arena>("");
}

std::vector<ResourceModel*> GameModels::Resources() {
    return platform::Resources::LoadAll<ResourceModel>("");
}

}  // namespace quillon

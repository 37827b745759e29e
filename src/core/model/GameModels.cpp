#include "core/model/GameModels.h"

#include "core/CoreAssets.h"
#include "platform/content/Resources.h"

namespace quillon {

std::vector<Arena*> GameModels::Arenas() {
    CoreAssets::Register();
    return platform::Resources::LoadAll<Arena>("");
}

std::vector<ResourceModel*> GameModels::Resources() {
    CoreAssets::Register();
    return platform::Resources::LoadAll<ResourceModel>("");
}

}  // namespace quillon

#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/content/Asset.h"
#include "platform/content/ContentFields.h"
#include "platform/content/Reflection.h"
#include "platform/rendering/Material.h"
#include "platform/scene/Scene.h"

namespace quillon {

class DungeonBlockInstance;

// A base block definition: the scene loaded on top of the main scene, how many building places
// it has and the ground materials one is picked from at each load.
class DungeonBlockModel : public platform::Asset {
    QUILLON_ASSET(DungeonBlockModel)

public:
    static void Reflect(platform::Reflection<DungeonBlockModel>& r);
    // A scene path under content/scenes, such as "Base/PlayerBase".
    std::string ScenePath;
    std::uint32_t NumberOfSlots = 0;
    std::vector<std::shared_ptr<platform::Material>> MaterialVariance;

    const std::string& ObjectName() const { return Asset::Name(); }
    platform::Scene Scene() const;
    int SceneBuildIndex() const;

    std::unique_ptr<DungeonBlockInstance> CreateInstance();
};

}  // namespace quillon

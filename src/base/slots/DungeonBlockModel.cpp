/*
 * Looks up a block definition's scene by path and makes run-time blocks from the definition.
 */
#include "base/slots/DungeonBlockModel.h"

#include "base/slots/DungeonBlockInstance.h"
#include "platform/scene/SceneManager.h"

namespace quillon {

platform::Scene DungeonBlockModel::Scene() const { return platform::SceneManager::GetSceneByPath(ScenePath); }

int DungeonBlockModel::SceneBuildIndex() const { return platform::SceneManager::GetBuildIndexByScenePath(ScenePath); }

// The block keeps this raw pointer and reads the scene path and materials through it later, so the
// definition must outlive it.
std::unique_ptr<DungeonBlockInstance> DungeonBlockModel::CreateInstance() { return DungeonBlockInstance::Create(this); }

void DungeonBlockModel::Reflect(platform::Reflection<DungeonBlockModel>& r) {
    r.Field("ScenePath", &DungeonBlockModel::ScenePath)
     .Field("NumberOfSlots", &DungeonBlockModel::NumberOfSlots);
}

}  // namespace quillon

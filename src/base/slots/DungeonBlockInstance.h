#pragma once

#include <memory>
#include <utility>
#include <vector>

#include "base/slots/DungeonBlockModel.h"
#include "base/slots/Slot.h"
#include "platform/loop/AsyncOperation.h"
#include "platform/loop/Task.h"
#include "platform/object/Ref.h"
#include "platform/reactive/Disposable.h"
#include "platform/scene/Scene.h"

namespace quillon {

class Position;

// The run-time side of a base block: its slots, the hero spawn points of its scene and whether
// the scene is loaded. The block owns its slots; disposing of it disposes of their buildings too.
class DungeonBlockInstance {
public:
    // A block with the model's number of slots, all Locked and without views.
    static std::unique_ptr<DungeonBlockInstance> Create(DungeonBlockModel* model);
    DungeonBlockInstance(const DungeonBlockInstance&) = delete;
    DungeonBlockInstance& operator=(const DungeonBlockInstance&) = delete;
    ~DungeonBlockInstance();

    DungeonBlockModel* Model() const { return model_; }
    const std::vector<std::unique_ptr<Slot>>& Slots() const { return slots_; }
    // The slots whose status is exactly Locked, in slot order.
    std::vector<Slot*> LockedSlots() const;
    std::vector<Position*> PlayerSpawnPoints() const;
    bool IsLoaded() const { return loaded_; }

    // Opens one locked slot at random among all but the last locked one (the only one when one is left).
    void OpenRandomSlot();
    // Starts loading the block scene additively; the views are bound when it is loaded.
    std::pair<platform::AsyncOperationPtr, platform::Scene> Load();
    std::pair<platform::AsyncOperationPtr, platform::Scene> Unload();
    // Unloads the scene (waiting for it), disposes of the buildings and destroys the slots.
    // The block itself stays until its owner lets it go; keep it until the task ends.
    platform::Task<void> Dispose();
    void ClearAllSlots();

    // The path the engine knows the block scene by ("scenes/<ScenePath>").
    std::string ScenePath() const;

private:
    DungeonBlockInstance() = default;
    void SceneLoaded();

    DungeonBlockModel* model_ = nullptr;
    std::vector<std::unique_ptr<Slot>> slots_;
    std::vector<platform::Ref<Position>> spawnPoints_;
    bool loaded_ = false;
    platform::DisposablePtr loadHandler_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace quillon

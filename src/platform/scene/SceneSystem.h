#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/loop/AsyncOperation.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneManager.h"

namespace quillon::platform {

class Engine;

namespace detail {

// The engine's scenes: the build list, the loaded scenes in load order and the queue of loads
// and unloads that the frame's scene phase works through.
class SceneSystem {
public:
    explicit SceneSystem(Engine& engine);
    ~SceneSystem();

    SceneRecord* Record(int handle) const;
    SceneRecord* Active() const { return active_; }
    bool SetActive(SceneRecord* record);
    // Where new objects go: the scene being built, else the active one.
    SceneRecord* CreationTarget() const { return building_ ? building_ : active_; }
    SceneRecord* DontDestroyScene();
    const std::vector<SceneRecord*>& Loaded() const { return loaded_; }
    std::vector<GameObject*> AllRoots() const;
    // The same into `out` (cleared first), reusing its storage.
    void AllRoots(std::vector<GameObject*>& out) const;

    int Register(std::string name, std::string path, SceneManager::Builder builder);
    int BuildCount() const { return static_cast<int>(build_.size()); }
    int FindBuild(std::string_view nameOrPath) const;
    int BuildIndexByPath(std::string_view path) const;

    void QueueLoad(int buildIndex, LoadSceneMode mode, AsyncOperationPtr op);
    AsyncOperationPtr QueueUnload(SceneRecord* record);
    // The frame's scene phase.
    void Advance();

    void AddRoot(SceneRecord* scene, std::unique_ptr<GameObject> go);
    std::unique_ptr<GameObject> TakeRoot(GameObject* go);
    void MoveRoot(GameObject* go, SceneRecord* target);
    // Engine shutdown: every object of every scene.
    void DestroyAll();

    DisposablePtr AddLoaded(std::function<void(Scene, LoadSceneMode)> listener);
    DisposablePtr AddUnloaded(std::function<void(Scene)> listener);

private:
    struct Definition {
        std::string Name;
        std::string Path;
        SceneManager::Builder Build;
    };
    struct Op {
        bool Load = true;
        int BuildIndex = -1;
        LoadSceneMode Mode = LoadSceneMode::Single;
        AsyncOperationPtr Async;
        int Target = 0;  // scene handle to unload
        bool Done = false;
    };
    void DoLoad(const Op& op);
    void DoUnload(SceneRecord* record);
    SceneRecord* NewRecord(std::string name, std::string path, int buildIndex);

    Engine& engine_;
    std::vector<Definition> build_;
    std::vector<std::unique_ptr<SceneRecord>> records_;
    std::vector<SceneRecord*> loaded_;
    SceneRecord* active_ = nullptr;
    SceneRecord* building_ = nullptr;
    SceneRecord* dontDestroy_ = nullptr;
    std::vector<Op> ops_;
    int nextListenerId_ = 1;
    std::vector<std::pair<int, std::function<void(Scene, LoadSceneMode)>>> loadedListeners_;
    std::vector<std::pair<int, std::function<void(Scene)>>> unloadedListeners_;
    // Listener handles hold it weakly: disposing one after the engine is gone does nothing.
    std::shared_ptr<SceneSystem*> self_ = std::make_shared<SceneSystem*>(this);
};

}  // namespace detail
}  // namespace quillon::platform

#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "platform/loop/AsyncOperation.h"
#include "platform/reactive/Disposable.h"
#include "platform/scene/Scene.h"

namespace quillon::platform {

enum class LoadSceneMode { Single, Additive };

// Scenes of the running engine. A scene is registered with a builder that creates its objects;
// loads and unloads happen in the frame's scene phase (after deferred destroys). A single load
// destroys the objects of every other scene except those kept with DontDestroyOnLoad.
class SceneManager {
public:
    using Builder = std::function<void(Scene)>;

    // Adds a scene to the build list; returns its build index.
    static int RegisterScene(std::string name, std::string path, Builder builder);
    static int SceneCountInBuildSettings();
    // -1 when no registered scene has this path.
    static int GetBuildIndexByScenePath(std::string_view path);

    static void LoadScene(int buildIndex, LoadSceneMode mode = LoadSceneMode::Single);
    // By name or by path.
    static void LoadScene(std::string_view nameOrPath, LoadSceneMode mode = LoadSceneMode::Single);
    // Null (logged) for an unknown scene.
    static AsyncOperationPtr LoadSceneAsync(int buildIndex, LoadSceneMode mode = LoadSceneMode::Single);
    static AsyncOperationPtr LoadSceneAsync(std::string_view nameOrPath, LoadSceneMode mode = LoadSceneMode::Single);
    // Null (logged) when the scene is not loaded or is the last one loaded.
    static AsyncOperationPtr UnloadSceneAsync(Scene scene);
    static AsyncOperationPtr UnloadSceneAsync(std::string_view nameOrPath);

    static Scene GetActiveScene();
    static bool SetActiveScene(Scene scene);
    static int SceneCount();
    static Scene GetSceneAt(int index);
    static Scene GetSceneByName(std::string_view name);
    static Scene GetSceneByPath(std::string_view path);
    static Scene GetSceneByBuildIndex(int buildIndex);
    // Root objects only.
    static void MoveGameObjectToScene(GameObject* go, Scene scene);

    // After a scene's objects got their Awake and OnEnable calls.
    static DisposablePtr AddSceneLoaded(std::function<void(Scene, LoadSceneMode)> listener);
    static DisposablePtr AddSceneUnloaded(std::function<void(Scene)> listener);
};

}  // namespace quillon::platform

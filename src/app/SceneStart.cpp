#include "app/SceneStart.h"

#include <cstdio>
#include <fmt/format.h>

#include "platform/content/Resources.h"
#include "platform/content/SceneLoader.h"
#include "platform/log/Log.h"
#include "platform/loop/Engine.h"
#include "platform/scene/SceneManager.h"
#include "platform/loop/Time.h"

namespace quillon::app {

using platform::Log;
using platform::SceneManager;

int SceneStart::Begin() {
    int sceneCount = platform::SceneLoader::RegisterBuildScenes();
    if (sceneCount < 1) {
        std::fprintf(stderr, "quillon: no scenes to start from in '%s'\n",
                     platform::Resources::ContentRoot().string().c_str());
        return EXIT_BROKEN_CONTENT;
    }
    sceneLog_ = SceneManager::AddSceneLoaded([](platform::Scene scene, platform::LoadSceneMode mode) {
        Log::Info(fmt::format("Scene '{}' (build index {}) {} at frame {}", scene.Name(), scene.BuildIndex(),
                              mode == platform::LoadSceneMode::Single ? "is active" : "loaded additively",
                              platform::Time::FrameCount()));
    });
    SceneManager::LoadScene(0);
    return 0;
}

void SceneStart::Close(platform::Engine& engine) {
    engine.SendApplicationPause(true);
    engine.Quit();
}

}  // namespace quillon::app

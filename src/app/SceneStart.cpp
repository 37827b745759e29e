/*
 * Takes a run from registered scenes to a loaded scene 0, and later to a close and an exit code.
 * Begin stops with EXIT_BROKEN_CONTENT before loading anything if there are no scenes or if
 * registering them reported errors. Both Begin and ExitCode read the running error count of
 * ContentReader: Begin looks at its growth, ExitCode at the total.
 */
#include "app/SceneStart.h"

#include <cstdio>
#include <fmt/format.h>

#include "platform/content/ContentReader.h"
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
    // The count covers the whole process, so it is noted first: errors reported before this point
    // do not block the start, though ExitCode still counts them.
    const int errorsBefore = platform::ContentReader::ReportedErrors();
    int sceneCount = platform::SceneLoader::RegisterBuildScenes();
    if (sceneCount < 1) {
        std::fprintf(stderr, "quillon: no scenes to start from in '%s'\n",
                     platform::Resources::ContentRoot().string().c_str());
        return EXIT_BROKEN_CONTENT;
    }
    if (platform::ContentReader::ReportedErrors() > errorsBefore) {
        std::fprintf(stderr,
                     "quillon: the scenes in '%s' are broken (the lines above name the files and fields); the game "
                     "does not start on them. Fix those files and start again.\n",
                     platform::Resources::ContentRoot().string().c_str());
        return EXIT_BROKEN_CONTENT;
    }
    // Subscribed before LoadScene, so that scene 0 is logged too. The subscription is held by
    // sceneLog_ and ends with this object.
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

int SceneStart::ExitCode() {
    // Taken from the total, so a single error at any point gives exit code 1.
    const int errors = platform::ContentReader::ReportedErrors();
    if (errors == 0) return 0;
    std::fprintf(stderr, "quillon: the run met %d content error(s) (see the log); fix the files they name.\n", errors);
    return EXIT_BROKEN_CONTENT;
}

}  // namespace quillon::app

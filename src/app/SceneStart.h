#pragma once

#include "platform/reactive/Disposable.h"

namespace quillon::platform {
class Engine;
}

namespace quillon::app {

// Starting and closing the game's scenes, the same in every run mode: registers the build scenes
// of the content, logs each scene that becomes active or loads, loads scene 0 (Boot), and at the
// end closes as a player closing the game would. Lives inside the engine it starts.
class SceneStart {
public:
    static constexpr int EXIT_BROKEN_CONTENT = 1;

    SceneStart() = default;
    SceneStart(const SceneStart&) = delete;
    SceneStart& operator=(const SceneStart&) = delete;

    // Registers the build scenes and loads scene 0 into the running engine. 0 when it started,
    // else the exit code, after one line on stderr that says why.
    int Begin();
    // Sends pause(true), then quits: OnApplicationQuit, then every object is destroyed.
    static void Close(platform::Engine& engine);
    // The exit code of a run that has closed: 0, or EXIT_BROKEN_CONTENT (after one line on
    // stderr) when it met content errors.
    static int ExitCode();

private:
    platform::ScopedDisposable sceneLog_;
};

}  // namespace quillon::app

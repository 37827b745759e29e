#pragma once

#include <filesystem>

#include "app/RunOptions.h"

namespace quillon::app {

// A run in the desktop window: the game's scenes in real time until the player closes the window
// (or the game quits, or --seconds of play are over, writing --screenshot first), then a close as
// a player closing the game would. Without a display it says so in one line and suggests
// --headless.
class WindowRun {
public:
    static constexpr int EXIT_NO_WINDOW = 1;

    WindowRun(RunOptions options, std::filesystem::path dataDir);
    // The process exit code: 0 after a run that ended as asked.
    int Run();

private:
    RunOptions options_;
    std::filesystem::path dataDir_;
};

}  // namespace quillon::app

#pragma once

#include <filesystem>

namespace quillon::app {

// A run without a window: the game's scenes in fixed 1/60 s frames for a given span of game
// time, then a close as a player closing the game would.
class HeadlessRun {
public:
    HeadlessRun(double seconds, std::filesystem::path dataDir);
    // The process exit code: 0 after a full run.
    int Run();

private:
    double seconds_;
    std::filesystem::path dataDir_;
};

}  // namespace quillon::app

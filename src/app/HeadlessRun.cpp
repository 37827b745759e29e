/*
 * Plays the scenes without a window: it starts them, steps the engine through the whole span in
 * one call, closes, and returns the exit code.
 */
#include "app/HeadlessRun.h"

#include <fmt/format.h>

#include "app/SceneStart.h"
#include "platform/log/Log.h"
#include "platform/loop/Engine.h"
#include "platform/loop/Time.h"

namespace quillon::app {

using platform::Log;

HeadlessRun::HeadlessRun(double seconds, std::filesystem::path dataDir)
    : seconds_(seconds), dataDir_(std::move(dataDir)) {}

int HeadlessRun::Run() {
    platform::Engine engine;
    SceneStart scenes;
    // A nonzero result is the exit code of a failed start, and no frame is stepped.
    if (int failed = scenes.Begin()) return failed;
    Log::Info(fmt::format("Quillon headless run: {} s of game time, data in '{}'", seconds_, dataDir_.string()));
    engine.StepSeconds(seconds_);
    SceneStart::Close(engine);
    Log::Info(fmt::format("Quillon closed after {} frames", platform::Time::FrameCount()));
    return SceneStart::ExitCode();
}

}  // namespace quillon::app

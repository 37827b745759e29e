/*
 * Plays the game in a desktop window: opens it, builds an engine, starts the scenes, lets the
 * runner drive them until it returns, then closes and picks the exit code. Nested scopes set the
 * teardown order: the runner goes before the close, and the scenes and engine go before the
 * window. Built without the frontend, Run just reports that and fails.
 */
#include "app/WindowRun.h"

#include <cstdio>
#include <memory>
#include <string>

#include <fmt/format.h>

#include "app/SceneStart.h"
#include "platform/app/Application.h"
#include "platform/log/Log.h"
#include "platform/loop/Engine.h"
#include "platform/loop/Time.h"

#ifdef QUILLON_HAS_FRONTEND
#include "frontend/DesktopRunner.h"
#include "frontend/DesktopWindow.h"
#endif

namespace quillon::app {

using platform::Log;

WindowRun::WindowRun(RunOptions options, std::filesystem::path dataDir)
    : options_(std::move(options)), dataDir_(std::move(dataDir)) {}

#ifdef QUILLON_HAS_FRONTEND

int WindowRun::Run() {
    frontend::WindowSettings settings;
    settings.Width = options_.WindowWidth;
    settings.Height = options_.WindowHeight;
    std::string why;
    std::unique_ptr<frontend::DesktopWindow> window = frontend::DesktopWindow::Open(settings, why);
    if (!window) {
        std::fprintf(stderr, "quillon: %s; run with --headless to play without a window\n", why.c_str());
        return EXIT_NO_WINDOW;
    }
    platform::Application::SetDesktopUrlLaunching(true);
    int exitCode = 0;
    {
        // The engine is made before SceneStart because Begin loads into the engine that is running
        // and takes none as an argument.
        platform::Engine engine;
        SceneStart scenes;
        // Nothing was loaded when Begin fails, so the run returns without Close; the scopes still
        // destroy the engine and then the window.
        if (int failed = scenes.Begin()) return failed;
        Log::Info(fmt::format("Quillon in a {}x{} window, data in '{}'", settings.Width, settings.Height,
                              dataDir_.string()));
        frontend::DesktopRunSettings run;
        // Seconds holds 10 even when the flag was not given. Copying it unconditionally would end
        // every window run after 10 seconds.
        if (options_.SecondsGiven) run.Seconds = options_.Seconds;
        run.ScreenshotPath = options_.Screenshot;
        {
            // The runner refers to both window and engine; this scope ends it before Close quits
            // the engine.
            frontend::DesktopRunner runner(*window, engine);
            if (!runner.Run(run, why)) {
                std::fprintf(stderr, "quillon: the screenshot was not written: %s\n", why.c_str());
                Log::Error("The screenshot was not written: " + why + "; the game closes as usual");
                exitCode = EXIT_NO_WINDOW;
            }
        }
        SceneStart::Close(engine);
        Log::Info(fmt::format("Quillon closed after {} frames", platform::Time::FrameCount()));
    }
    // A failed screenshot keeps its own code; the game's quit code is used only when nothing
    // failed here.
    if (exitCode == 0 && platform::Application::IsQuitRequested()) exitCode = platform::Application::QuitExitCode();
    return exitCode;
}

#else

int WindowRun::Run() {
    std::fprintf(stderr, "quillon: this build has no desktop window (SDL2 was not found); run with --headless\n");
    return EXIT_NO_WINDOW;
}

#endif

}  // namespace quillon::app

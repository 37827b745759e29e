#include <CLI/CLI.hpp>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fmt/format.h>
#include <memory>
#include <optional>
#include <string>
#include <system_error>

#include "core/GameTypes.h"
#include "platform/app/Application.h"
#include "platform/time/Clock.h"
#include "platform/loop/Engine.h"
#include "platform/log/Log.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/scene/SceneManager.h"
#include "platform/storage/SqlitePreferencesStore.h"
#include "platform/content/Resources.h"
#include "platform/content/SceneLoader.h"
#include "platform/sdk/AttributionSdk.h"
#include "platform/sdk/Sdks.h"

#ifdef QUILLON_HAS_FRONTEND
#include "frontend/DesktopRunner.h"
#include "frontend/DesktopWindow.h"
#endif

namespace {

using quillon::platform::Engine;
using quillon::platform::FileLogSink;
using quillon::platform::Log;
using quillon::platform::SceneManager;

constexpr int EXIT_NO_CONTENT = 1;
constexpr int EXIT_BAD_USAGE = 2;
constexpr int EXIT_NO_WINDOW = 1;
constexpr double DEFAULT_SECONDS = 10.0;
constexpr int DEFAULT_WINDOW_WIDTH = 540;  // portrait 9:16, phone-shaped
constexpr int DEFAULT_WINDOW_HEIGHT = 960;
constexpr int MAX_WINDOW_SIDE = 16384;

struct Options {
    bool Headless = false;
    bool Mobile = false;
    std::optional<std::string> Seconds;
    std::string DataDir;
    std::optional<std::string> ClockOffset;
    std::optional<std::string> PublisherDelay;
    std::optional<std::string> Window;
    std::optional<std::string> Screenshot;
};

// "WxH" in pixels, each side 1 .. MAX_WINDOW_SIDE.
bool ParseWindowSize(const std::string& text, int& width, int& height) {
    const std::size_t x = text.find_first_of("xX");
    if (x == std::string::npos || x == 0 || x + 1 >= text.size()) return false;
    auto side = [](const std::string& digits, int& out) {
        if (digits.empty() || digits.size() > 5) return false;
        for (char c : digits) {
            if (c < '0' || c > '9') return false;
        }
        out = std::stoi(digits);
        return out >= 1 && out <= MAX_WINDOW_SIDE;
    };
    return side(text.substr(0, x), width) && side(text.substr(x + 1), height);
}

std::optional<double> ParseSeconds(const std::string& text) {
    if (text.empty()) return std::nullopt;
    char* end = nullptr;
    double value = std::strtod(text.c_str(), &end);
    if (end != text.c_str() + text.size() || !std::isfinite(value) || value < 0) return std::nullopt;
    return value;
}

// Seconds, or "never" for an SDK that does not report ready.
std::optional<double> ParseDelay(const std::string& text) {
    if (text == "never") return -1.0;
    return ParseSeconds(text);
}

int BadUsage(const std::string& message) {
    std::fprintf(stderr, "quillon: %s\n", message.c_str());
    return EXIT_BAD_USAGE;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    CLI::App app{"Quillon"};
    app.add_flag("--headless", options.Headless, "Run without a window, in fixed 1/60 s frames");
    app.add_flag("--mobile", options.Mobile, "Play as the phone build (on-screen controls, mobile flags)");
    app.add_option("--seconds", options.Seconds, "Seconds of game time to run, then close");
    app.add_option("--data-dir", options.DataDir, "Where saves and the log live");
    app.add_option("--clock-offset", options.ClockOffset, "Shift the wall clock, e.g. 2h, -90m, 3d4h");
    app.add_option("--publisher-delay", options.PublisherDelay,
                   "Seconds until the stand-in publisher SDK reports ready, or 'never'");
    app.add_option("--window", options.Window, "Window size in pixels, WxH (default 540x960)");
    app.add_option("--screenshot", options.Screenshot, "After --seconds of play, write the window to this PNG and close");
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        std::printf("%s", app.help().c_str());
        return 0;
    } catch (const CLI::ParseError& e) {
        std::string what = e.what();
        if (what.empty()) what = "bad command line";
        return BadUsage(what);
    }
    int windowWidth = DEFAULT_WINDOW_WIDTH;
    int windowHeight = DEFAULT_WINDOW_HEIGHT;
    if (options.Window && !ParseWindowSize(*options.Window, windowWidth, windowHeight)) {
        return BadUsage(fmt::format("--window: '{}' is not a size like 540x960 (1 to {} pixels a side)", *options.Window,
                                    MAX_WINDOW_SIDE));
    }
    if (options.Screenshot && options.Headless) {
        return BadUsage("--screenshot needs the window; leave out --headless");
    }
    if (options.Screenshot && (options.Screenshot->empty() || !options.Seconds)) {
        return BadUsage("--screenshot FILE needs --seconds S: the picture is taken after S seconds of play");
    }
    double seconds = DEFAULT_SECONDS;
    if (options.Seconds) {
        std::optional<double> parsed = ParseSeconds(*options.Seconds);
        if (!parsed) return BadUsage(fmt::format("--seconds: '{}' is not a number of seconds (0 or more)", *options.Seconds));
        seconds = *parsed;
    }
    if (options.ClockOffset) {
        auto offset = quillon::platform::ParseClockOffset(*options.ClockOffset);
        if (!offset) {
            return BadUsage(fmt::format("--clock-offset: '{}' is not an offset like 2h, -90m or 3d4h", *options.ClockOffset));
        }
        quillon::platform::Clock::SetShift(*offset);
    }
    if (options.PublisherDelay) {
        std::optional<double> delay = ParseDelay(*options.PublisherDelay);
        if (!delay) {
            return BadUsage(fmt::format("--publisher-delay: '{}' is not a number of seconds (0 or more) or 'never'",
                                        *options.PublisherDelay));
        }
        auto publisher = std::make_shared<quillon::platform::LocalPublisherSdk>();
        publisher->SetReadyDelay(*delay);
        quillon::platform::Sdks::SetPublisher(publisher);
    }

    std::filesystem::path dataDir = quillon::platform::SqlitePreferencesStore::ResolveDataDir(options.DataDir);
    std::error_code ec;
    std::filesystem::create_directories(dataDir, ec);
    if (ec || !std::filesystem::is_directory(dataDir)) {
        return BadUsage(fmt::format("--data-dir: cannot create '{}': {}", dataDir.string(), ec.message()));
    }
    auto logSink = std::make_shared<FileLogSink>((dataDir / "quillon.log").string());
    if (logSink->IsOpen()) {
        Log::AddSink(logSink);
    } else {
        Log::Warning(fmt::format("Cannot open the log file in '{}'", dataDir.string()));
    }

    quillon::platform::Application::SetPersistentDataPath(dataDir.string());
    // Everything the game stores goes to the one preferences file in the data dir.
    std::shared_ptr<quillon::platform::IPreferencesStore> store =
        quillon::platform::SqlitePreferencesStore::OpenInDataDir(dataDir);
    quillon::platform::PlayerPrefs::SetStore(store);

#ifdef QUILLON_HAS_FRONTEND
    std::unique_ptr<quillon::frontend::DesktopWindow> window;
    if (!options.Headless) {
        std::string why;
        quillon::frontend::WindowSettings settings;
        settings.Width = windowWidth;
        settings.Height = windowHeight;
        window = quillon::frontend::DesktopWindow::Open(settings, why);
        if (!window) {
            std::fprintf(stderr, "quillon: %s; run with --headless to play without a window\n", why.c_str());
            return EXIT_NO_WINDOW;
        }
        quillon::platform::Application::SetDesktopUrlLaunching(true);
    }
#else
    if (!options.Headless) {
        std::fprintf(stderr, "quillon: this build has no desktop window (SDL2 was not found); run with --headless\n");
        return EXIT_NO_WINDOW;
    }
#endif

    if (options.Mobile) quillon::platform::Application::SetMobilePlatform(true);
    quillon::RegisterGameTypes();
    // The attribution SDK starts with the application; its settings come from the environment.
    quillon::platform::Sdks::Attribution()->Initialize(quillon::platform::AttributionSettings::FromEnvironment());
    int exitCode = 0;
    {
        Engine engine;
        int sceneCount = quillon::platform::SceneLoader::RegisterBuildScenes();
        if (sceneCount < 1) {
            std::fprintf(stderr, "quillon: no scenes to start from in '%s'\n",
                         quillon::platform::Resources::ContentRoot().string().c_str());
            exitCode = EXIT_NO_CONTENT;
        } else {
            auto sceneLog = SceneManager::AddSceneLoaded([](quillon::platform::Scene scene, quillon::platform::LoadSceneMode mode) {
                Log::Info(fmt::format("Scene '{}' (build index {}) {} at frame {}", scene.Name(), scene.BuildIndex(),
                                      mode == quillon::platform::LoadSceneMode::Single ? "is active" : "loaded additively",
                                      quillon::platform::Time::FrameCount()));
            });
            SceneManager::LoadScene(0);
#ifdef QUILLON_HAS_FRONTEND
            if (window) {
                Log::Info(fmt::format("Quillon in a {}x{} window, data in '{}'", windowWidth, windowHeight, dataDir.string()));
                quillon::frontend::DesktopRunSettings run;
                if (options.Seconds) run.Seconds = seconds;
                if (options.Screenshot) run.ScreenshotPath = *options.Screenshot;
                quillon::frontend::DesktopRunner runner(*window, engine);
                std::string why;
                if (!runner.Run(run, why)) {
                    std::fprintf(stderr, "quillon: screenshot not written: %s\n", why.c_str());
                    Log::Error("Screenshot not written: " + why);
                    exitCode = EXIT_NO_WINDOW;
                }
            } else
#endif
            {
                Log::Info(fmt::format("Quillon headless run: {} s of game time, data in '{}'", seconds, dataDir.string()));
                engine.StepSeconds(seconds);
            }
            // Close as a player closing the game would.
            engine.SendApplicationPause(true);
            engine.Quit();
            Log::Info(fmt::format("Quillon closed after {} frames", quillon::platform::Time::FrameCount()));
        }
    }
    quillon::platform::PlayerPrefs::Save();
    quillon::platform::PlayerPrefs::SetStore(nullptr);
    store.reset();
    Log::RemoveSink(logSink);
    return exitCode;
}

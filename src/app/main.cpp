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

namespace {

using quillon::platform::Engine;
using quillon::platform::FileLogSink;
using quillon::platform::Log;
using quillon::platform::SceneManager;

constexpr int EXIT_NO_CONTENT = 1;
constexpr int EXIT_BAD_USAGE = 2;
constexpr double DEFAULT_SECONDS = 10.0;

struct Options {
    bool Headless = false;
    bool Mobile = false;
    std::optional<std::string> Seconds;
    std::string DataDir;
    std::optional<std::string> ClockOffset;
    std::optional<std::string> PublisherDelay;
};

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

    if (!options.Headless) {
        Log::Info("The desktop window is not available yet; running headless for 10 s");
        seconds = DEFAULT_SECONDS;
    }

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
            Log::Info(fmt::format("Quillon headless run: {} s of game time, data in '{}'", seconds, dataDir.string()));
            engine.StepSeconds(seconds);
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

/*
 * Turns the command line into one run, windowed or headless, and returns its exit code. The steps
 * build on each other: options are parsed, the content directory is found and set as root,
 * process-wide options are applied, the data directory is opened, and types are registered before
 * a run can load scenes. Each step that fails returns at once with its own exit code.
 */
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "app/ContentDir.h"
#include "app/DataDir.h"
#include "app/HeadlessRun.h"
#include "app/RunOptions.h"
#include "app/SceneStart.h"
#include "app/WindowRun.h"
#include "core/GameTypes.h"
#include "platform/app/Application.h"
#include "platform/content/Resources.h"
#include "platform/sdk/AttributionSdk.h"
#include "platform/sdk/Sdks.h"
#include "platform/time/Clock.h"

namespace {

using quillon::app::RunOptions;
namespace platform = quillon::platform;

// What the options change for the whole process, before anything runs.
void ApplyOptions(const RunOptions& options) {
    if (options.ClockOffset) platform::Clock::SetShift(*options.ClockOffset);
    // The test is for presence, not value: 0 and negative delays are passed on as well, and a
    // negative one means never ready.
    if (options.PublisherDelay) {
        auto publisher = std::make_shared<platform::LocalPublisherSdk>();
        publisher->SetReadyDelay(*options.PublisherDelay);
        platform::Sdks::SetPublisher(publisher);
    }
    if (options.Mobile) platform::Application::SetMobilePlatform(true);
}

}  // namespace

int main(int argc, char** argv) {
    quillon::app::ParsedCommandLine parsed = quillon::app::ParsedCommandLine::Parse(argc, argv);
    // No options means the process is already done: after printed help, or after a bad flag.
    if (!parsed.Options) return parsed.ExitCode;
    RunOptions options = *parsed.Options;

    std::string error;
    std::optional<std::filesystem::path> content =
        quillon::app::ContentDir::Resolve(options.ContentDir, quillon::app::ContentDir::Executable(argv[0]), error);
    if (!content) {
        // The same failure has two codes: a directory named by the user is a usage error (2),
        // while a missing default one is broken content (1).
        if (options.ContentDir) return quillon::app::BadUsage(error);
        std::fprintf(stderr, "quillon: %s\n", error.c_str());
        return quillon::app::SceneStart::EXIT_BROKEN_CONTENT;
    }
    platform::Resources::SetContentRoot(*content);
    ApplyOptions(options);

    // Held until main returns, so the data directory object outlives the run that uses its path.
    std::unique_ptr<quillon::app::DataDir> dataDir = quillon::app::DataDir::Open(options.DataDir, error);
    if (!dataDir) return quillon::app::BadUsage(error);

    quillon::RegisterGameTypes();
    // The attribution SDK starts with the application; its settings come from the environment.
    platform::Sdks::Attribution()->Initialize(platform::AttributionSettings::FromEnvironment());

    if (!options.Headless) return quillon::app::WindowRun(options, dataDir->Path()).Run();
    return quillon::app::HeadlessRun(options.Seconds, dataDir->Path()).Run();
}

/*
 * Ties a run's log, persistent path and preferences to one directory. Open makes the directory
 * before it constructs the object, the constructor hooks the log up first so later steps can write
 * to it, and the destructor saves and unhooks.
 */
#include "app/DataDir.h"

#include <fmt/format.h>
#include <system_error>

#include "platform/app/Application.h"
#include "platform/log/Log.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/storage/SqlitePreferencesStore.h"

namespace quillon::app {

using platform::Log;

std::unique_ptr<DataDir> DataDir::Open(const std::optional<std::string>& flag, std::string& error) {
    std::filesystem::path path = platform::SqlitePreferencesStore::ResolveDataDir(flag.value_or(""));
    std::error_code ec;
    std::filesystem::create_directories(path, ec);
    if (ec || !std::filesystem::is_directory(path)) {
        error = fmt::format("--data-dir: cannot create '{}': {}", path.string(), ec.message());
        return nullptr;
    }
    // The constructor is private, so make_unique could not reach it.
    return std::unique_ptr<DataDir>(new DataDir(std::move(path)));
}

DataDir::DataDir(std::filesystem::path path) : path_(std::move(path)) {
    logSink_ = std::make_shared<platform::FileLogSink>((path_ / "quillon.log").string());
    if (logSink_->IsOpen()) {
        Log::AddSink(logSink_);
    } else {
        // A log file that cannot be opened costs only the log; the run goes on.
        Log::Warning(fmt::format("Cannot open the log file in '{}'", path_.string()));
    }
    platform::Application::SetPersistentDataPath(path_.string());
    // Everything the game stores goes to the one preferences file in the data dir.
    store_ = platform::SqlitePreferencesStore::OpenInDataDir(path_);
    platform::PlayerPrefs::SetStore(store_);
}

DataDir::~DataDir() {
    // Save must come before SetStore(nullptr), while this store is still the current one. The log
    // sink goes last, so messages from the save still reach the file.
    platform::PlayerPrefs::Save();
    platform::PlayerPrefs::SetStore(nullptr);
    store_.reset();
    Log::RemoveSink(logSink_);
}

}  // namespace quillon::app

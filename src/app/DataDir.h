#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace quillon::platform {
class FileLogSink;
class IPreferencesStore;
}  // namespace quillon::platform

namespace quillon::app {

// The data dir of a run, in use while this lives: the log file <dir>/quillon.log is a log sink,
// the application's persistent data path points here, and the preferences store of the dir is
// the current PlayerPrefs store. Going away saves the preferences and undoes all three.
class DataDir {
public:
    // Resolves the flag (none for the default dir), makes the directory and opens it. Null,
    // with a one-line reason in `error`, when the directory cannot be made.
    static std::unique_ptr<DataDir> Open(const std::optional<std::string>& flag, std::string& error);
    ~DataDir();
    DataDir(const DataDir&) = delete;
    DataDir& operator=(const DataDir&) = delete;

    const std::filesystem::path& Path() const { return path_; }

private:
    explicit DataDir(std::filesystem::path path);

    std::filesystem::path path_;
    std::shared_ptr<platform::FileLogSink> logSink_;
    std::shared_ptr<platform::IPreferencesStore> store_;
};

}  // namespace quillon::app

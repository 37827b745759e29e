#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "platform/storage/PreferencesStore.h"

struct sqlite3;
struct sqlite3_stmt;

namespace quillon::platform {

// The store on disk: one SQLite file, table prefs(key TEXT PRIMARY KEY, kind TEXT NOT NULL,
// value NOT NULL) with kind "int", "float" or "string", in WAL mode with synchronous NORMAL.
// Everything is read into memory when the store opens; writes change memory only, and Save
// writes the changed and deleted keys in one transaction. A crash between saves leaves the last
// saved state whole. A file that cannot be opened as a store is renamed to
// "<file>.corrupt-<UTC timestamp>" (its -wal and -shm files along with it), an error is logged
// and a fresh store starts; nothing is deleted. When the file cannot be used at all (in use by
// another process, or no fresh file can be made) the store keeps working in memory, says so in
// the log, and saves nothing.
class SqlitePreferencesStore final : public TablePreferencesStore {
public:
    static constexpr const char* FILE_NAME = "prefs.sqlite3";

    explicit SqlitePreferencesStore(std::filesystem::path file);
    // The store of a data dir: <dataDir>/prefs.sqlite3 (the directory is made when missing).
    static std::unique_ptr<SqlitePreferencesStore> OpenInDataDir(const std::filesystem::path& dataDir);
    // The data dir: the flag's value when given, else $XDG_DATA_HOME/quillon (when absolute), else
    // ~/.local/share/quillon, else "quillon-data" in the working directory.
    static std::filesystem::path ResolveDataDir(std::string_view flag, std::string_view xdgDataHome, std::string_view home);
    static std::filesystem::path ResolveDataDir(std::string_view flag);
    // Saves what is pending, then closes.
    ~SqlitePreferencesStore() override;
    SqlitePreferencesStore(const SqlitePreferencesStore&) = delete;
    SqlitePreferencesStore& operator=(const SqlitePreferencesStore&) = delete;

    // Writes pending changes; nothing at all when there are none. A failed write is logged and
    // the changes stay pending for the next save.
    void Save() override;

    // Closes without saving, dropping pending changes, as a crash would.
    void Abandon();

    const std::filesystem::path& File() const { return file_; }
    // False when the store runs in memory only.
    bool IsPersistent() const { return db_ != nullptr; }
    // Where a bad file was moved when this store opened; empty when none was.
    const std::filesystem::path& MovedAsideTo() const { return movedAsideTo_; }

private:
    enum class OpenResult { Opened, Bad, InUse };
    OpenResult TryOpen(std::string& reason);
    bool MoveAside(const std::string& reason);
    void Close();
    bool Step(sqlite3_stmt* statement);

    std::filesystem::path file_;
    std::filesystem::path movedAsideTo_;
    std::string lastError_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* begin_ = nullptr;
    sqlite3_stmt* commit_ = nullptr;
    sqlite3_stmt* rollback_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* delete_ = nullptr;
    sqlite3_stmt* deleteAll_ = nullptr;
};

}  // namespace quillon::platform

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
// saved state whole. Only a file that is not a database, is corrupt, fails the full integrity
// check or has another schema is renamed to "<file>.corrupt-<UTC timestamp>" (its -wal and -shm
// files along with it); an error is logged and a fresh store starts; nothing is deleted. When the
// file cannot be used for a reason outside it (a full disk, no permission, in use by another
// process, an I/O error) the store keeps working in memory, says so in one error line, saves
// nothing and leaves the files exactly as they were (a file the attempt created is removed). A
// read-only file is read into memory and not saved.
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

    // Writes pending changes; nothing at all when there are none. A failed write keeps the
    // changes pending for the next save; the first failure in a row is logged.
    void Save() override;

    // Closes without saving, dropping pending changes, as a crash would.
    void Abandon();

    const std::filesystem::path& File() const { return file_; }
    // False when the store runs in memory only.
    bool IsPersistent() const { return db_ != nullptr; }
    // Whether the file could only be read: its values are in memory, and nothing is saved.
    bool IsReadOnly() const { return readOnly_; }
    // Where a bad file was moved when this store opened; empty when none was.
    const std::filesystem::path& MovedAsideTo() const { return movedAsideTo_; }

private:
    // Bad: the file is not a store (moved aside). Unusable: it cannot be used now, for a reason
    // outside the file (left alone). ReadOnly: read into memory, closed again.
    enum class OpenResult { Opened, ReadOnly, Bad, Unusable };
    // TryOpen, then removes whatever a failed attempt created that was not there before.
    OpenResult TryOpenLeavingNoTrace(std::string& reason, const char*& advice);
    OpenResult TryOpen(std::string& reason, const char*& advice);
    bool LoadRows(int& rc);
    bool MoveAside(const std::string& reason, std::string& error);
    void Close();
    bool Step(sqlite3_stmt* statement);
    void SaveFailed(const std::string& message, int code);

    std::filesystem::path file_;
    std::filesystem::path movedAsideTo_;
    std::string lastError_;
    int lastErrorCode_ = 0;
    bool readOnly_ = false;
    // Saves failed since the last one that worked; only the first failure is logged.
    int failedSaves_ = 0;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* begin_ = nullptr;
    sqlite3_stmt* commit_ = nullptr;
    sqlite3_stmt* rollback_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* delete_ = nullptr;
    sqlite3_stmt* deleteAll_ = nullptr;
};

}  // namespace quillon::platform

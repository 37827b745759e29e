#include "platform/storage/SqlitePreferencesStore.h"

#include <sqlite3.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <system_error>
#include <utility>

#include "platform/time/Clock.h"
#include "platform/log/Log.h"

namespace quillon::platform {

namespace {

constexpr const char* CREATE_TABLE = "CREATE TABLE prefs(key TEXT PRIMARY KEY, kind TEXT NOT NULL, value NOT NULL)";

const char* KindText(PreferenceKind kind) {
    switch (kind) {
        case PreferenceKind::Int: return "int";
        case PreferenceKind::Float: return "float";
        case PreferenceKind::String: return "string";
    }
    return "string";
}

// A stored number as a float. Beyond the float range it is the infinity of its sign, as if it
// had been saved as one (the store writes infinities as "Infinity" / "-Infinity").
float ToFloat(double value) {
    constexpr double LARGEST = static_cast<double>(std::numeric_limits<float>::max());
    if (value > LARGEST) return std::numeric_limits<float>::infinity();
    if (value < -LARGEST) return -std::numeric_limits<float>::infinity();
    return static_cast<float>(value);
}

// Runs one statement that returns no rows we need.
bool Exec(sqlite3* db, const char* sql, std::string& reason) {
    char* message = nullptr;
    const int rc = sqlite3_exec(db, sql, nullptr, nullptr, &message);
    if (rc != SQLITE_OK) {
        reason = message ? message : sqlite3_errstr(rc);
        sqlite3_free(message);
        return false;
    }
    return true;
}

bool IsBusy(int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

// The first column of the first row of a query, as text; false on failure.
bool QueryText(sqlite3* db, const char* sql, std::string& out, int& rc) {
    sqlite3_stmt* statement = nullptr;
    rc = sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
    if (rc != SQLITE_OK) return false;
    rc = sqlite3_step(statement);
    bool ok = false;
    if (rc == SQLITE_ROW) {
        const unsigned char* text = sqlite3_column_text(statement, 0);
        out = text ? reinterpret_cast<const char*>(text) : "";
        ok = true;
        rc = SQLITE_OK;
    } else if (rc == SQLITE_DONE) {
        out.clear();
        ok = true;
        rc = SQLITE_OK;
    }
    sqlite3_finalize(statement);
    return ok;
}

std::string Timestamp() {
    const DateTime now = Clock::UtcNow();
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%04d%02d%02dT%02d%02d%02dZ", now.Year(), now.Month(), now.Day(), now.Hour(),
                  now.Minute(), now.Second());
    return buffer;
}

std::filesystem::path WithSuffix(const std::filesystem::path& file, const std::string& suffix) {
    return std::filesystem::path(file.string() + suffix);
}

}  // namespace

SqlitePreferencesStore::SqlitePreferencesStore(std::filesystem::path file) : file_(std::move(file)) {
    std::error_code ec;
    if (file_.has_parent_path()) std::filesystem::create_directories(file_.parent_path(), ec);

    std::string reason;
    OpenResult result = TryOpen(reason);
    if (result == OpenResult::Bad) {
        if (MoveAside(reason)) {
            result = TryOpen(reason);
        } else {
            result = OpenResult::InUse;  // could not move it: leave the file as it is
        }
    }
    if (result == OpenResult::InUse) {
        Log::Error("Preferences store '" + file_.string() + "' cannot be used (" + reason +
                   "); preferences are kept in memory and will not be saved.");
    } else if (result == OpenResult::Bad) {
        Log::Error("A fresh preferences store '" + file_.string() + "' could not be made (" + reason +
                   "); preferences are kept in memory and will not be saved.");
    }
}

std::unique_ptr<SqlitePreferencesStore> SqlitePreferencesStore::OpenInDataDir(const std::filesystem::path& dataDir) {
    return std::make_unique<SqlitePreferencesStore>(dataDir / FILE_NAME);
}

std::filesystem::path SqlitePreferencesStore::ResolveDataDir(std::string_view flag, std::string_view xdgDataHome,
                                                             std::string_view home) {
    if (!flag.empty()) return std::filesystem::path(flag);
    if (!xdgDataHome.empty() && std::filesystem::path(xdgDataHome).is_absolute()) {
        return std::filesystem::path(xdgDataHome) / "quillon";
    }
    if (!home.empty()) return std::filesystem::path(home) / ".local" / "share" / "quillon";
    return "quillon-data";
}

std::filesystem::path SqlitePreferencesStore::ResolveDataDir(std::string_view flag) {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    const char* home = std::getenv("HOME");
    return ResolveDataDir(flag, xdg ? xdg : "", home ? home : "");
}

SqlitePreferencesStore::~SqlitePreferencesStore() {
    Save();
    Close();
}

SqlitePreferencesStore::OpenResult SqlitePreferencesStore::TryOpen(std::string& reason) {
    Close();
    table_ = PreferencesTable();
    int rc = sqlite3_open_v2(file_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    auto fail = [&](OpenResult result, std::string why) {
        reason = std::move(why);
        Close();
        table_ = PreferencesTable();
        return result;
    };
    auto failRc = [&](int code, std::string why) {
        return fail(IsBusy(code) ? OpenResult::InUse : OpenResult::Bad, std::move(why));
    };
    if (rc != SQLITE_OK) return failRc(rc, db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc));
    sqlite3_busy_timeout(db_, 2000);
    // Keep the -wal file when the connection closes, so that closing a file found bad does not
    // take its journal with it (it is moved aside along with the file).
    int persistWal = 1;
    sqlite3_file_control(db_, "main", SQLITE_FCNTL_PERSIST_WAL, &persistWal);

    // Look before changing anything, so that a file that is not a store is moved aside as it was.
    std::string text;
    if (!QueryText(db_, "PRAGMA quick_check", text, rc)) return failRc(rc, sqlite3_errmsg(db_));
    if (text != "ok") return fail(OpenResult::Bad, "damaged database: " + text);

    // The schema: an empty database gets the table; anything else must be exactly the store's.
    std::string tables;
    if (!QueryText(db_, "SELECT group_concat(name, ',') FROM sqlite_master WHERE type='table'", tables, rc)) {
        return failRc(rc, sqlite3_errmsg(db_));
    }
    if (!tables.empty()) {
        std::string columns;
        if (!QueryText(db_,
                       "SELECT group_concat(name || ':' || pk || ':' || \"notnull\", ',') FROM "
                       "(SELECT * FROM pragma_table_info('prefs') ORDER BY cid)",
                       columns, rc)) {
            return failRc(rc, sqlite3_errmsg(db_));
        }
        if (columns != "key:1:0,kind:0:1,value:0:1") {
            return fail(OpenResult::Bad, "not a preferences store (tables '" + tables + "', columns '" + columns + "')");
        }
    }

    if (!QueryText(db_, "PRAGMA journal_mode=WAL", text, rc)) return failRc(rc, sqlite3_errmsg(db_));
    if (text != "wal") return fail(OpenResult::Bad, "journal mode '" + text + "' instead of WAL");
    if (!Exec(db_, "PRAGMA synchronous=NORMAL", reason)) return fail(OpenResult::Bad, reason);
    if (tables.empty() && !Exec(db_, CREATE_TABLE, reason)) return fail(OpenResult::Bad, reason);

    struct Prepared {
        sqlite3_stmt** target;
        const char* sql;
    } statements[] = {
        {&begin_, "BEGIN IMMEDIATE"},
        {&commit_, "COMMIT"},
        {&rollback_, "ROLLBACK"},
        {&upsert_, "INSERT INTO prefs(key, kind, value) VALUES(?1, ?2, ?3) "
                   "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, value = excluded.value"},
        {&delete_, "DELETE FROM prefs WHERE key = ?1"},
        {&deleteAll_, "DELETE FROM prefs"},
    };
    for (const Prepared& p : statements) {
        rc = sqlite3_prepare_v3(db_, p.sql, -1, SQLITE_PREPARE_PERSISTENT, p.target, nullptr);
        if (rc != SQLITE_OK) return failRc(rc, sqlite3_errmsg(db_));
    }

    sqlite3_stmt* select = nullptr;
    rc = sqlite3_prepare_v2(db_, "SELECT key, kind, value FROM prefs", -1, &select, nullptr);
    if (rc != SQLITE_OK) return failRc(rc, sqlite3_errmsg(db_));
    while ((rc = sqlite3_step(select)) == SQLITE_ROW) {
        const char* keyText = reinterpret_cast<const char*>(sqlite3_column_text(select, 0));
        std::string key(keyText ? keyText : "", static_cast<std::size_t>(sqlite3_column_bytes(select, 0)));
        const char* kindText = reinterpret_cast<const char*>(sqlite3_column_text(select, 1));
        const std::string kind = kindText ? kindText : "";
        const int type = sqlite3_column_type(select, 2);
        if (kind == "int" && type == SQLITE_INTEGER) {
            const sqlite3_int64 value = sqlite3_column_int64(select, 2);
            if (value >= std::numeric_limits<int>::min() && value <= std::numeric_limits<int>::max()) {
                table_.Load(std::move(key), static_cast<int>(value));
                continue;
            }
        } else if (kind == "float" && (type == SQLITE_FLOAT || type == SQLITE_INTEGER)) {
            table_.Load(std::move(key), ToFloat(sqlite3_column_double(select, 2)));
            continue;
        } else if (kind == "float" && type == SQLITE_TEXT) {
            const std::string value = reinterpret_cast<const char*>(sqlite3_column_text(select, 2));
            const float number = value == "NaN"         ? std::numeric_limits<float>::quiet_NaN()
                                 : value == "Infinity"  ? std::numeric_limits<float>::infinity()
                                 : value == "-Infinity" ? -std::numeric_limits<float>::infinity()
                                                        : 0.0f;
            if (number != 0.0f) {
                table_.Load(std::move(key), number);
                continue;
            }
        } else if (kind == "string" && (type == SQLITE_TEXT || type == SQLITE_BLOB)) {
            const void* data = type == SQLITE_TEXT ? static_cast<const void*>(sqlite3_column_text(select, 2))
                                                   : sqlite3_column_blob(select, 2);
            const int bytes = sqlite3_column_bytes(select, 2);
            table_.Load(std::move(key), std::string(static_cast<const char*>(data), static_cast<std::size_t>(bytes)));
            continue;
        }
        Log::Warning("Preferences: the stored key '" + key + "' has an unreadable value of kind '" + kind +
                     "'; it is left on disk and reads as absent.");
    }
    sqlite3_finalize(select);
    if (rc != SQLITE_DONE) return failRc(rc, sqlite3_errmsg(db_));
    // A good store tidies its journal away on close as usual.
    persistWal = 0;
    sqlite3_file_control(db_, "main", SQLITE_FCNTL_PERSIST_WAL, &persistWal);
    return OpenResult::Opened;
}

bool SqlitePreferencesStore::MoveAside(const std::string& reason) {
    Close();
    std::error_code ec;
    if (!std::filesystem::exists(std::filesystem::symlink_status(file_, ec))) {
        return true;  // nothing there to move; a fresh file may still fail, which the caller reports
    }
    const std::string base = file_.string() + ".corrupt-" + Timestamp();
    std::filesystem::path target = base;
    for (int n = 2; std::filesystem::exists(std::filesystem::symlink_status(target, ec)); ++n) {
        target = base + "-" + std::to_string(n);
    }
    std::filesystem::rename(file_, target, ec);
    if (ec) {
        Log::Error("Preferences store '" + file_.string() + "' cannot be opened (" + reason +
                   ") and could not be moved aside: " + ec.message());
        return false;
    }
    // The journal files belong to the old file; a fresh store must not pick them up.
    for (const char* suffix : {"-wal", "-shm"}) {
        const std::filesystem::path journal = WithSuffix(file_, suffix);
        if (std::filesystem::exists(std::filesystem::symlink_status(journal, ec))) {
            std::filesystem::rename(journal, WithSuffix(target, suffix), ec);
        }
    }
    movedAsideTo_ = target;
    Log::Error("Preferences store '" + file_.string() + "' cannot be opened (" + reason + "); moved it to '" +
               target.string() + "' and started a fresh store.");
    return true;
}

void SqlitePreferencesStore::Close() {
    for (sqlite3_stmt** statement : {&begin_, &commit_, &rollback_, &upsert_, &delete_, &deleteAll_}) {
        sqlite3_finalize(*statement);
        *statement = nullptr;
    }
    if (db_) {
        sqlite3_close_v2(db_);
        db_ = nullptr;
    }
}

bool SqlitePreferencesStore::Step(sqlite3_stmt* statement) {
    const int rc = sqlite3_step(statement);
    const bool ok = rc == SQLITE_DONE || rc == SQLITE_ROW;
    if (!ok) lastError_ = sqlite3_errmsg(db_);
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    return ok;
}

void SqlitePreferencesStore::Save() {
    if (!table_.HasChanges()) return;
    if (!db_) {
        table_.ClearChanges();
        return;
    }
    if (!Step(begin_)) {
        Log::Error("Preferences could not be saved (" + lastError_ + "); will retry at the next save.");
        return;
    }
    bool ok = !table_.ClearAllPending() || Step(deleteAll_);
    if (ok) {
        table_.ForEachChanged([&](const std::string& key, const PreferenceValue* value) {
            if (!ok) return;
            if (!value) {
                sqlite3_bind_text(delete_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
                ok = Step(delete_);
                return;
            }
            sqlite3_bind_text(upsert_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
            sqlite3_bind_text(upsert_, 2, KindText(KindOf(*value)), -1, SQLITE_STATIC);
            if (const int* number = std::get_if<int>(value)) {
                sqlite3_bind_int64(upsert_, 3, *number);
            } else if (const float* real = std::get_if<float>(value)) {
                // SQLite keeps NaN as NULL, so values that are not finite go in as text.
                if (std::isnan(*real)) {
                    sqlite3_bind_text(upsert_, 3, "NaN", -1, SQLITE_STATIC);
                } else if (std::isinf(*real)) {
                    sqlite3_bind_text(upsert_, 3, *real > 0 ? "Infinity" : "-Infinity", -1, SQLITE_STATIC);
                } else {
                    sqlite3_bind_double(upsert_, 3, static_cast<double>(*real));
                }
            } else {
                const std::string& text = std::get<std::string>(*value);
                sqlite3_bind_text(upsert_, 3, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
            }
            ok = Step(upsert_);
        });
    }
    if (ok && Step(commit_)) {
        table_.ClearChanges();
        return;
    }
    const std::string message = lastError_;
    Step(rollback_);
    Log::Error("Preferences could not be saved (" + message + "); will retry at the next save.");
}

void SqlitePreferencesStore::Abandon() {
    table_.ClearChanges();
    Close();
}

}  // namespace quillon::platform

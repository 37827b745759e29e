/*
 * Opens, checks, reads and writes the SQLite file behind an in-memory preference table. The
 * constructor tries the file through TryOpen, moves a bad one aside and tries once more, and
 * otherwise falls back to memory alone with a logged error. db_ tells the two states apart: while
 * it is null, Save just drops the pending changes. With a connection open, Save sends the changes
 * recorded in table_ through the prepared statements in one transaction and clears them after the
 * commit succeeds. Step runs those statements and keeps the last error for SaveFailed to log.
 */
#include "platform/storage/SqlitePreferencesStore.h"

#include <sqlite3.h>

#include <cmath>
#include <fmt/format.h>
#include <iterator>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <system_error>
#include <utility>

#include "platform/time/Clock.h"
#include "platform/log/Log.h"

namespace quillon::platform {

namespace {

// Must agree with the column string that TryOpen compares against, or a store created here would
// be judged bad at its next start. The value column has no declared type, so SQLite keeps each
// value in the type it was bound with, and LoadRows can check that type against kind.
constexpr const char* CREATE_TABLE = "CREATE TABLE prefs(key TEXT PRIMARY KEY, kind TEXT NOT NULL, value NOT NULL)";

// These words are stored in the file and LoadRows compares against the same ones, so changing one
// makes the rows already saved under it unreadable.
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
    // The comparison comes before the cast because converting a double outside the float range is
    // undefined behaviour. For example 1e39 becomes infinity, while NaN fails both comparisons and
    // passes through the cast as NaN.
    constexpr double LARGEST = static_cast<double>(std::numeric_limits<float>::max());
    if (value > LARGEST) return std::numeric_limits<float>::infinity();
    if (value < -LARGEST) return -std::numeric_limits<float>::infinity();
    return static_cast<float>(value);
}

// Runs one statement that returns no rows we need.
bool Exec(sqlite3* db, const char* sql, std::string& reason) {
    // SQLite allocates the message, so it goes back through sqlite3_free after being copied into
    // reason. It can stay null, in which case the generic text for the code is used and freeing
    // null does nothing.
    char* message = nullptr;
    const int rc = sqlite3_exec(db, sql, nullptr, nullptr, &message);
    if (rc != SQLITE_OK) {
        reason = message ? message : sqlite3_errstr(rc);
        sqlite3_free(message);
        return false;
    }
    return true;
}

// Only these say that the file itself is bad; every other failure (full disk, permissions, I/O,
// locks, memory) is about the circumstances, and the file is left alone.
bool MeansBadFile(int rc) {
    // The low byte of an extended result code is its primary code, so SQLITE_CORRUPT_VTAB (267)
    // gives 267 & 0xff = 11, which is SQLITE_CORRUPT.
    const int primary = rc & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

// What a player can do about a failure that leaves the file alone.
const char* Advice(int rc) {
    // Each text is placed in the middle of a sentence, as in "To save again, {}, then restart the
    // game", so it has to stay a lower-case instruction without a full stop.
    switch (rc & 0xff) {
        case SQLITE_BUSY:
        case SQLITE_LOCKED: return "close the other program or copy of the game that uses it";
        case SQLITE_FULL: return "free some disk space";
        case SQLITE_READONLY:
        case SQLITE_PERM:
        case SQLITE_CANTOPEN: return "make the file and its folder writable";
        default: return "check the disk and the file's permissions";
    }
}

// The first column of every row of a query, as text, rows joined by "; "; false on failure.
bool QueryText(sqlite3* db, const char* sql, std::string& out, int& rc) {
    // A NULL column reads as empty text, which TryOpen relies on: group_concat over no rows yields
    // NULL, so a database without tables gives an empty string. On success rc is turned from
    // SQLITE_DONE into SQLITE_OK; on failure it keeps the code for the caller to classify.
    out.clear();
    sqlite3_stmt* statement = nullptr;
    rc = sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
    if (rc != SQLITE_OK) return false;
    for (bool first = true; (rc = sqlite3_step(statement)) == SQLITE_ROW; first = false) {
        const unsigned char* text = sqlite3_column_text(statement, 0);
        if (!first) out += "; ";
        out += text ? reinterpret_cast<const char*>(text) : "";
    }
    sqlite3_finalize(statement);
    if (rc != SQLITE_DONE) return false;
    rc = SQLITE_OK;
    return true;
}

// Looks at the link itself rather than its target, so a dangling symbolic link counts as existing.
// A path whose status cannot be read counts as absent.
bool Exists(const std::filesystem::path& path) {
    std::error_code ec;
    return std::filesystem::exists(std::filesystem::symlink_status(path, ec));
}

// UTC without colons or spaces, as it becomes part of a file name. A four-digit year gives 16
// characters, well within the buffer.
std::string Timestamp() {
    const DateTime now = Clock::UtcNow();
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%04d%02d%02dT%02d%02d%02dZ", now.Year(), now.Month(), now.Day(), now.Hour(),
                  now.Minute(), now.Second());
    return buffer;
}

// Appends to the whole name instead of replacing the extension, which is how SQLite names its
// companions: "prefs.sqlite3" goes with "prefs.sqlite3-wal".
std::filesystem::path WithSuffix(const std::filesystem::path& file, const std::string& suffix) {
    return std::filesystem::path(file.string() + suffix);
}

}  // namespace

// Does not report failure to the caller by a result: after a failed open the object still works,
// with db_ null and an empty table. A failure to create the folder is ignored here because opening
// the file then fails and is logged with its reason.
SqlitePreferencesStore::SqlitePreferencesStore(std::filesystem::path file) : file_(std::move(file)) {
    std::error_code ec;
    if (file_.has_parent_path()) std::filesystem::create_directories(file_.parent_path(), ec);

    std::string reason;
    const char* advice = "";
    OpenResult result = TryOpenLeavingNoTrace(reason, advice);
    if (result == OpenResult::Bad) {
        std::string moveError;
        // reason goes in as the explanation for the log line, and moveError comes back with why
        // the rename failed. Returning early leaves db_ null, so nothing is written to the damaged
        // file.
        if (!MoveAside(reason, moveError)) {
            Log::Error(fmt::format(
                "Preferences store '{}' is damaged ({}) but could not be moved aside ({}); preferences are kept in "
                "memory and will not be saved, and the file is left as it is. Move the file away or make its "
                "folder writable, then restart the game.",
                file_.string(), reason, moveError));
            return;
        }
        // The bad file is out of the way now, so this attempt normally creates a new one. A second
        // Bad result is not moved aside again, which keeps the constructor from looping, and the
        // advice is set here because some Bad results come without any.
        result = TryOpenLeavingNoTrace(reason, advice);
        if (result == OpenResult::Bad) advice = "check the disk";
    }
    // TryOpen has already closed the connection in this case but left the rows in table_, so the
    // size logged is the number of preferences read.
    if (result == OpenResult::ReadOnly) {
        readOnly_ = true;
        Log::Error(fmt::format(
            "Preferences store '{}' is read-only; the game runs on its {} stored preferences in memory and will not "
            "save them. To save again, make the file and its folder writable, then restart the game.",
            file_.string(), table_.Size()));
    } else if (result != OpenResult::Opened) {
        Log::Error(fmt::format(
            "Preferences store '{}' cannot be used ({}); preferences are kept in memory and will not be saved, and "
            "the file is left as it is. To save again, {}, then restart the game.",
            file_.string(), reason, advice));
    }
}

std::unique_ptr<SqlitePreferencesStore> SqlitePreferencesStore::OpenInDataDir(const std::filesystem::path& dataDir) {
    return std::make_unique<SqlitePreferencesStore>(dataDir / FILE_NAME);
}

std::filesystem::path SqlitePreferencesStore::ResolveDataDir(std::string_view flag, std::string_view xdgDataHome,
                                                             std::string_view home) {
    // An empty argument means "not given". A relative XDG_DATA_HOME is passed over and the search
    // goes on with the home directory, so xdgDataHome "data" with home "/home/u" gives
    // "/home/u/.local/share/quillon".
    if (!flag.empty()) return std::filesystem::path(flag);
    if (!xdgDataHome.empty() && std::filesystem::path(xdgDataHome).is_absolute()) {
        return std::filesystem::path(xdgDataHome) / "quillon";
    }
    if (!home.empty()) return std::filesystem::path(home) / ".local" / "share" / "quillon";
    return "quillon-data";
}

std::filesystem::path SqlitePreferencesStore::ResolveDataDir(std::string_view flag) {
    // getenv returns null for an unset variable, and a string_view must not be built from null, so
    // unset becomes empty and is treated the same way.
    const char* xdg = std::getenv("XDG_DATA_HOME");
    const char* home = std::getenv("HOME");
    return ResolveDataDir(flag, xdg ? xdg : "", home ? home : "");
}

// Save needs the prepared statements, so it has to come before Close. After Abandon both calls
// find nothing to do.
SqlitePreferencesStore::~SqlitePreferencesStore() {
    Save();
    Close();
}

SqlitePreferencesStore::OpenResult SqlitePreferencesStore::TryOpenLeavingNoTrace(std::string& reason,
                                                                              const char*& advice) {
    const std::filesystem::path files[] = {file_, WithSuffix(file_, "-wal"), WithSuffix(file_, "-shm")};
    bool existed[std::size(files)];
    // Has to be recorded before TryOpen, which opens with SQLITE_OPEN_CREATE and may itself
    // produce these files.
    for (std::size_t i = 0; i < std::size(files); ++i) existed[i] = Exists(files[i]);
    const OpenResult result = TryOpen(reason, advice);
    // An opened store is using its files, and a bad one still needs them for MoveAside. For the
    // other two results TryOpen has closed the connection, so new files can be removed.
    if (result == OpenResult::Opened || result == OpenResult::Bad) return result;
    // A failed start leaves no file behind that was not there before it, so that the next start
    // does not take an empty file for a fresh store (or for a store at all).
    std::error_code ec;
    for (std::size_t i = 0; i < std::size(files); ++i) {
        if (!existed[i] && Exists(files[i])) std::filesystem::remove(files[i], ec);
    }
    return result;
}

// Goes from looking to changing: open, integrity check and schema check come first, then WAL mode,
// table creation, statements and rows. Only Opened leaves db_ set. Bad and Unusable also leave
// table_ empty, while ReadOnly keeps the rows it read.
SqlitePreferencesStore::OpenResult SqlitePreferencesStore::TryOpen(std::string& reason, const char*& advice) {
    Close();
    table_ = PreferencesTable();
    // Takes the text by value because sqlite3_errmsg points into memory owned by the connection,
    // which Close releases. The copy is made before the body runs.
    auto fail = [&](OpenResult result, std::string why) {
        reason = std::move(why);
        Close();
        table_ = PreferencesTable();
        return result;
    };
    // For failures that carry a SQLite code: the code picks both the advice and whether the file
    // is blamed. Bad leads to the file being moved, so a busy or full disk has to come out as
    // Unusable.
    auto failRc = [&](int code, std::string why) {
        advice = Advice(code);
        return fail(MeansBadFile(code) ? OpenResult::Bad : OpenResult::Unusable, std::move(why));
    };
    std::error_code ec;
    // is_regular_file follows links, so a link to an ordinary file is accepted, while a directory
    // or a dangling link is Bad before SQLite touches it.
    if (Exists(file_) && !std::filesystem::is_regular_file(file_, ec)) {
        return fail(OpenResult::Bad, "not a regular file");
    }
    int rc = sqlite3_open_v2(file_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    // A failed open usually still hands back a handle, which holds the message and which fail
    // closes. It is null when SQLite could not allocate one, hence the generic text.
    if (rc != SQLITE_OK) return failRc(rc, db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc));
    // Waits up to two seconds for another process's lock before a statement gives SQLITE_BUSY.
    sqlite3_busy_timeout(db_, 2000);
    // A file we may not write is opened for reading only.
    const bool readOnly = sqlite3_db_readonly(db_, "main") == 1;
    // Keep the -wal file when the connection closes, so that closing a file found bad does not
    // take its journal with it (it is moved aside along with the file).
    int persistWal = 1;
    sqlite3_file_control(db_, "main", SQLITE_FCNTL_PERSIST_WAL, &persistWal);

    // Look before changing anything, so that a file that is not a store is moved aside as it was.
    // The full check also compares the key index with the rows: a damaged index could store a
    // key twice or bring a deleted key back.
    std::string text;
    if (!QueryText(db_, "PRAGMA integrity_check", text, rc)) return failRc(rc, sqlite3_errmsg(db_));
    // A healthy database answers with the single row "ok"; otherwise the rows describe the
    // problems and end up joined in the reason.
    if (text != "ok") return fail(OpenResult::Bad, "damaged database: " + text);

    // The schema: an empty database gets the table; anything else must be exactly the store's.
    std::string tables;
    if (!QueryText(db_, "SELECT group_concat(name, ',') FROM sqlite_master WHERE type='table'", tables, rc)) {
        return failRc(rc, sqlite3_errmsg(db_));
    }
    if (!tables.empty()) {
        std::string columns;
        // Writes each column as name:pk:notnull in table order. The key column gives "key:1:0"
        // because SQLite does not imply NOT NULL for a TEXT primary key. Without a prefs table the
        // result is empty, which fails the comparison and makes the file Bad.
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
    // Leaves before the first step that writes. An empty database has no prefs table to select
    // from, so it counts as read-only with no rows instead of failing in LoadRows.
    if (readOnly) {
        if (!tables.empty() && !LoadRows(rc)) return failRc(rc, sqlite3_errmsg(db_));
        Close();
        return OpenResult::ReadOnly;
    }

    if (!QueryText(db_, "PRAGMA journal_mode=WAL", text, rc)) return failRc(rc, sqlite3_errmsg(db_));
    // SQLite can decline the change without an error and answer with the mode still in force, so
    // the answer has to be compared. There is no result code to look up then, so the advice for a
    // file that cannot be opened is used.
    if (text != "wal") {
        advice = Advice(SQLITE_CANTOPEN);
        return fail(OpenResult::Unusable, "journal mode '" + text + "' instead of WAL");
    }
    if (!Exec(db_, "PRAGMA synchronous=NORMAL", reason)) return failRc(sqlite3_errcode(db_), reason);
    if (tables.empty() && !Exec(db_, CREATE_TABLE, reason)) return failRc(sqlite3_errcode(db_), reason);

    // Pointing at the members lets Close finalize those already prepared when a later one fails.
    // The table must exist by now, since preparing a statement on a missing table fails. BEGIN
    // IMMEDIATE takes the write lock at once, so a competing writer shows up at the start of a
    // save and not halfway through.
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

    if (!LoadRows(rc)) return failRc(rc, sqlite3_errmsg(db_));
    // A good store tidies its journal away on close as usual.
    persistWal = 0;
    sqlite3_file_control(db_, "main", SQLITE_FCNTL_PERSIST_WAL, &persistWal);
    return OpenResult::Opened;
}

// Fills table_ from the open connection, for both the read-only and the writable path. A row whose
// value does not fit its kind is skipped with a warning and does not fail the load; false means
// the query itself failed, with the code in rc. Branches that move key away go straight on to the
// next row, so the warning can still print it.
bool SqlitePreferencesStore::LoadRows(int& rc) {
    sqlite3_stmt* select = nullptr;
    rc = sqlite3_prepare_v2(db_, "SELECT key, kind, value FROM prefs", -1, &select, nullptr);
    if (rc != SQLITE_OK) return false;
    while ((rc = sqlite3_step(select)) == SQLITE_ROW) {
        const char* keyText = reinterpret_cast<const char*>(sqlite3_column_text(select, 0));
        // The byte count keeps a key with an embedded zero character whole.
        std::string key(keyText ? keyText : "", static_cast<std::size_t>(sqlite3_column_bytes(select, 0)));
        const char* kindText = reinterpret_cast<const char*>(sqlite3_column_text(select, 1));
        const std::string kind = kindText ? kindText : "";
        // Read before any column function converts the value, since the type is not defined after
        // a conversion.
        const int type = sqlite3_column_type(select, 2);
        if (kind == "int" && type == SQLITE_INTEGER) {
            const sqlite3_int64 value = sqlite3_column_int64(select, 2);
            // SQLite integers have 64 bits: a stored 3000000000 does not fit an int and falls
            // through to the warning instead of being cut.
            if (value >= std::numeric_limits<int>::min() && value <= std::numeric_limits<int>::max()) {
                table_.Load(std::move(key), static_cast<int>(value));
                continue;
            }
        } else if (kind == "float" && (type == SQLITE_FLOAT || type == SQLITE_INTEGER)) {
            table_.Load(std::move(key), ToFloat(sqlite3_column_double(select, 2)));
            continue;
        } else if (kind == "float" && type == SQLITE_TEXT) {
            const std::string value = reinterpret_cast<const char*>(sqlite3_column_text(select, 2));
            // Zero marks text that is none of the three words. NaN compares unequal to everything,
            // so it passes the test below and is loaded.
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
    // rc still holds the code of the last step, so a read that broke off partway is reported as a
    // failure and not taken for the end of the rows.
    if (rc != SQLITE_DONE) return false;
    rc = SQLITE_OK;
    return true;
}

// Renames the main file first: if that fails, nothing has been changed and the caller stays in
// memory. Closing beforehand makes sure this store has no connection open on the files it renames.
bool SqlitePreferencesStore::MoveAside(const std::string& reason, std::string& error) {
    Close();
    std::error_code ec;
    if (!Exists(file_)) return true;  // nothing there to move; a fresh file may still fail, which the caller reports
    const std::string base = file_.string() + ".corrupt-" + Timestamp();
    std::filesystem::path target = base;
    // A rename can silently replace an existing file, so a free name is looked for. With the plain
    // name taken, the next tries end in "-2", then "-3".
    for (int n = 2; std::filesystem::exists(std::filesystem::symlink_status(target, ec)); ++n) {
        target = base + "-" + std::to_string(n);
    }
    std::filesystem::rename(file_, target, ec);
    if (ec) {
        error = ec.message();
        return false;
    }
    // The journal files belong to the old file; a fresh store must not pick them up.
    for (const char* suffix : {"-wal", "-shm"}) {
        const std::filesystem::path journal = WithSuffix(file_, suffix);
        if (std::filesystem::exists(std::filesystem::symlink_status(journal, ec))) {
            // The suffix goes onto the new name, so the moved database and its journal still match
            // and SQLite can find one from the other.
            std::filesystem::rename(journal, WithSuffix(target, suffix), ec);
        }
    }
    movedAsideTo_ = target;
    Log::Error("Preferences store '" + file_.string() + "' cannot be opened (" + reason + "); moved it to '" +
               target.string() + "' and started a fresh store.");
    return true;
}

// Can be called repeatedly and on a half-opened store: finalizing null does nothing, and the
// pointers are reset. Statements go first because a connection closed with sqlite3_close_v2
// lingers until its last statement is finalized.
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

// Runs a prepared statement once and makes it ready for reuse. The error is copied before later
// calls can replace it. Clearing the bindings matters because Save binds with SQLITE_STATIC, and
// those pointers must not outlive the caller's strings.
bool SqlitePreferencesStore::Step(sqlite3_stmt* statement) {
    const int rc = sqlite3_step(statement);
    const bool ok = rc == SQLITE_DONE || rc == SQLITE_ROW;
    if (!ok) {
        lastError_ = sqlite3_errmsg(db_);
        lastErrorCode_ = rc;
    }
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    return ok;
}

void SqlitePreferencesStore::Save() {
    if (!table_.HasChanges()) return;
    // Without a connection nothing can be written later either, so the pending changes are dropped
    // instead of piling up.
    if (!db_) {
        table_.ClearChanges();
        return;
    }
    // No transaction was started, so there is nothing to roll back, and the changes stay pending.
    if (!Step(begin_)) {
        SaveFailed(lastError_, lastErrorCode_);
        return;
    }
    // A pending clear has to run before the single changes; the other way round it would delete
    // the rows just written.
    bool ok = !table_.ClearAllPending() || Step(deleteAll_);
    if (ok) {
        table_.ForEachChanged([&](const std::string& key, const PreferenceValue* value) {
            // The callback has no way to stop the iteration, so after the first failure the
            // remaining keys are passed over. A null value means the key was deleted.
            if (!ok) return;
            if (!value) {
                sqlite3_bind_text(delete_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
                ok = Step(delete_);
                return;
            }
            // SQLITE_STATIC makes SQLite use the bytes without copying them. That holds here
            // because the key and value live until Step has run the statement and cleared its
            // bindings.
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
                    // Widening a float to double is exact, so ToFloat gets the same float back
                    // when the row is loaded.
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
        if (failedSaves_ > 0) {
            Log::Info(fmt::format("Preferences saved to '{}' again after {} failed saves", file_.string(), failedSaves_));
            failedSaves_ = 0;
        }
        return;
    }
    // Copied first because the rollback goes through Step too and would overwrite both fields if
    // it failed, for instance when SQLite has already rolled back by itself.
    const std::string message = lastError_;
    const int code = lastErrorCode_;
    Step(rollback_);
    SaveFailed(message, code);
}

void SqlitePreferencesStore::SaveFailed(const std::string& message, int code) {
    // Saves come often; one line until a save works again.
    if (failedSaves_++ > 0) return;
    Log::Error(fmt::format(
        "Preferences could not be saved to '{}' ({}); the changes stay in memory and every later save tries "
        "again. To keep them, {}.",
        file_.string(), message, Advice(code)));
}

void SqlitePreferencesStore::Abandon() {
    // Clearing first leaves the destructor's Save with nothing to write.
    table_.ClearChanges();
    Close();
}

}  // namespace quillon::platform

/*
 * Runs the same rules against the in-memory and the SQLite preferences store, then tests what the
 * SQLite store does with its file. Most SQLite tests write through one store, let it go out of
 * scope and open another on the same directory, so what the second one reads must have come from
 * disk. Raw SQL, raw bytes or a foreign lock are put in place between two opens to play damage and
 * other writers. A log capture starts after such preparation, so its counts cover only the opens
 * under test.
 */
#include <gtest/gtest.h>

#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <cmath>
#include <filesystem>
#include <fmt/format.h>
#include <fstream>
#include <iterator>
#include <limits>
#include <memory>
#include <ostream>
#include <string>

#include "platform/time/Clock.h"
#include "platform/log/Log.h"
#include "platform/storage/MemoryPreferencesStore.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/storage/SqlitePreferencesStore.h"
#include "platform/storage/StoreFiles.h"

using namespace quillon::platform;
namespace fs = std::filesystem;

namespace {

fs::path FreshDir() { return quillon::testing::FreshStoreDir(); }
using quillon::testing::ReadBytes;
using quillon::testing::RunSql;
using quillon::testing::WriteBytes;

// Journal files moved along with a store end in -wal or -shm and are left out, so the size of the
// result is the number of stores moved aside. The order is whatever the directory iterator gives.
std::vector<fs::path> MovedAside(const fs::path& dir) {
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(dir)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind("prefs.sqlite3.corrupt-", 0) == 0 && name.find("-wal") == std::string::npos &&
            name.find("-shm") == std::string::npos) {
            found.push_back(entry.path());
        }
    }
    return found;
}

// ---- Rules every store follows ----------------------------------------------------------------

template <class Store>
struct StoreMaker;

template <>
struct StoreMaker<MemoryPreferencesStore> {
    std::unique_ptr<IPreferencesStore> Make() { return std::make_unique<MemoryPreferencesStore>(); }
};

// Each maker has a directory of its own, so one typed test never sees keys that another one saved.
template <>
struct StoreMaker<SqlitePreferencesStore> {
    fs::path dir = FreshDir();
    std::unique_ptr<IPreferencesStore> Make() { return SqlitePreferencesStore::OpenInDataDir(dir); }
};

template <class Store>
class PreferencesStoreRules : public ::testing::Test {
protected:
    // Must stay declared before store: members are initialised in declaration order, and the
    // initialiser of store calls maker.Make().
    StoreMaker<Store> maker;
    std::unique_ptr<IPreferencesStore> store = maker.Make();
};

using StoreTypes = ::testing::Types<MemoryPreferencesStore, SqlitePreferencesStore>;
TYPED_TEST_SUITE(PreferencesStoreRules, StoreTypes);

// A value is readable only as the kind it was last set as. Reading it as another kind gives the
// caller's default and never a conversion.
TYPED_TEST(PreferencesStoreRules, ReadsOfAnotherKindGiveTheDefault) {
    IPreferencesStore& prefs = *this->store;
    EXPECT_EQ(prefs.GetInt("PlayerPrevsVer", -1), -1);
    EXPECT_EQ(prefs.GetString("PlayerName"), "");
    prefs.SetInt("i", 5);
    prefs.SetFloat("f", 2.5f);
    prefs.SetString("s", "text");
    EXPECT_EQ(prefs.GetInt("i"), 5);
    EXPECT_EQ(prefs.GetFloat("f"), 2.5f);
    EXPECT_EQ(prefs.GetString("s"), "text");
    // "i" holds the int 5, yet the float read must give 9.0 and not 5.0.
    EXPECT_EQ(prefs.GetFloat("i", 9.0f), 9.0f);
    EXPECT_EQ(prefs.GetString("i", "d"), "d");
    EXPECT_EQ(prefs.GetInt("f", 7), 7);
    EXPECT_EQ(prefs.GetInt("s", 7), 7);
    EXPECT_EQ(prefs.GetFloat("s", 1.0f), 1.0f);
    // A set replaces the kind.
    prefs.SetString("i", "now text");
    // The string has replaced the int, so neither the old 5 nor a parsed number may come back,
    // only the default -3.
    EXPECT_EQ(prefs.GetInt("i", -3), -3);
    EXPECT_EQ(prefs.GetString("i"), "now text");
    EXPECT_TRUE(prefs.HasKey("f"));
    prefs.DeleteKey("f");
    EXPECT_FALSE(prefs.HasKey("f"));
    // Deleting a key that does not exist must be harmless.
    prefs.DeleteKey("never there");
    prefs.DeleteAll();
    EXPECT_FALSE(prefs.HasKey("s"));
    EXPECT_FALSE(prefs.HasKey("i"));
    // A store emptied by DeleteAll must still take new values and keep them across a Save.
    prefs.SetInt("PlayerPrevsVer", 1);
    prefs.Save();
    EXPECT_EQ(prefs.GetInt("PlayerPrevsVer", -1), 1);
}

TEST(PlayerPrefsTest, FacadeUsesTheCurrentStore) {
    auto outer = std::make_shared<MemoryPreferencesStore>();
    ScopedPreferencesStore outerScope(outer);
    PlayerPrefs::SetInt("Onboarding sequence", 100);
    {
        // A scope made without a store brings its own memory store, which hides the outer one
        // until the block ends.
        ScopedPreferencesStore scope;
        EXPECT_FALSE(PlayerPrefs::HasKey("Onboarding sequence"));
        PlayerPrefs::SetString("PlayerName", "Ada");
        PlayerPrefs::Save();
        EXPECT_EQ(scope.Memory()->SaveCount(), 1u);
        EXPECT_EQ(scope->GetString("PlayerName"), "Ada");
    }
    // Leaving the inner scope puts the outer store back: the answer is the 100 set there, not the
    // default 5.
    EXPECT_EQ(PlayerPrefs::GetInt("Onboarding sequence", 5), 100);
    EXPECT_EQ(PlayerPrefs::Store(), outer);
    // The Save above went to the inner store only, so the outer store's change is still pending.
    EXPECT_TRUE(outer->HasUnsavedChanges());
}

// ---- The SQLite store -------------------------------------------------------------------------

class SqliteStoreTest : public ::testing::Test {
protected:
    fs::path dir = FreshDir();
    fs::path file = dir / "prefs.sqlite3";
    // Fixes the time stamp in the names of files moved aside: 2026-03-05 18:04:09 UTC becomes
    // 20260305T180409Z.
    ScopedManualClock clock{DateTime(2026, 3, 5, 18, 4, 9, DateTimeKind::Utc)};

    std::unique_ptr<SqlitePreferencesStore> Open() { return SqlitePreferencesStore::OpenInDataDir(dir); }
};

TEST_F(SqliteStoreTest, ReopenedStoreHasEveryKindAsSaved) {
    // The length is given because a plain C string would end at the zero byte after "a". The last
    // byte, 0xff, is not valid UTF-8, so the value also shows that strings are kept as raw bytes.
    const std::string binary("a\0b\xff", 4);
    {
        auto store = Open();
        EXPECT_TRUE(store->IsPersistent());
        store->SetInt("min", INT_MIN);
        store->SetInt("max", INT_MAX);
        store->SetFloat("third", 1.0f / 3.0f);
        // SQLite turns a NaN bound as a double into NULL, so this value does not survive a plain
        // float binding.
        store->SetFloat("nan", std::numeric_limits<float>::quiet_NaN());
        store->SetFloat("inf", -std::numeric_limits<float>::infinity());
        store->SetString("empty", "");
        store->SetString("text", "Grüße {\"json\": [1]}");
        store->SetString("binary", binary);
        store->SetString("", "empty key");
        store->Save();
    }
    auto store = Open();
    EXPECT_EQ(store->GetInt("min"), INT_MIN);
    EXPECT_EQ(store->GetInt("max"), INT_MAX);
    EXPECT_EQ(store->GetFloat("third"), 1.0f / 3.0f);
    // NaN compares unequal even to itself, so EXPECT_EQ could not pass here.
    EXPECT_TRUE(std::isnan(store->GetFloat("nan")));
    EXPECT_EQ(store->GetFloat("inf"), -std::numeric_limits<float>::infinity());
    EXPECT_TRUE(store->HasKey("empty"));
    // A saved empty string is a value and not a missing key, so the default must not be used.
    EXPECT_EQ(store->GetString("empty", "default"), "");
    EXPECT_EQ(store->GetString("text"), "Grüße {\"json\": [1]}");
    EXPECT_EQ(store->GetString("binary"), binary);
    EXPECT_EQ(store->GetString(""), "empty key");
    EXPECT_EQ(store->Table().Size(), 9u);
}

TEST_F(SqliteStoreTest, SaveWritesChangesAndDeletionsOnly) {
    {
        auto store = Open();
        store->SetInt("a", 1);
        store->SetInt("b", 2);
        store->SetString("c", "3");
        store->Save();
        // The second save has to carry one update and one removal: "a" goes from 1 to 10 and "b"
        // disappears, while "c", unchanged since the first save, stays.
        store->SetInt("a", 10);
        store->DeleteKey("b");
        store->Save();
    }
    // Another writer's row that this store never touched survives its saves.
    RunSql(file, "INSERT INTO prefs VALUES('other', 'int', 4)");
    {
        auto store = Open();
        EXPECT_EQ(store->GetInt("a"), 10);
        EXPECT_FALSE(store->HasKey("b"));
        EXPECT_EQ(store->GetString("c"), "3");
        EXPECT_EQ(store->GetInt("other"), 4);
    }
}

TEST_F(SqliteStoreTest, SaveWithoutChangesTouchesNoFile) {
    auto store = Open();
    store->SetInt("a", 1);
    store->Save();
    // The store stays open for the whole test, because SQLite normally removes the -wal file when
    // the last connection closes. Commits are appended to this file, so its size and time show
    // whether a save wrote anything.
    const auto walSize = fs::file_size(dir / "prefs.sqlite3-wal");
    const auto walTime = fs::last_write_time(dir / "prefs.sqlite3-wal");
    store->Save();
    store->SetInt("a", 1);  // the same value is no change
    store->Save();
    EXPECT_EQ(fs::file_size(dir / "prefs.sqlite3-wal"), walSize);
    EXPECT_EQ(fs::last_write_time(dir / "prefs.sqlite3-wal"), walTime);
    store->SetInt("a", 2);
    store->Save();
    // The control for the checks above: a real change does grow the journal, so an unchanged file
    // really means that nothing was written.
    EXPECT_GT(fs::file_size(dir / "prefs.sqlite3-wal"), walSize);
}

TEST_F(SqliteStoreTest, CrashBeforeSaveKeepsTheLastSavedState) {
    {
        auto store = Open();
        store->SetInt("level", 3);
        store->SetString("name", "Ada");
        store->Save();
        store->SetInt("level", 4);
        store->DeleteKey("name");
        store->SetFloat("new", 1.5f);
        // A store that is simply closed saves its pending changes, as ClosingSavesPendingChanges
        // shows. Abandon is what makes this a crash, so the new level, the deletion and the new
        // key must all be lost.
        store->Abandon();
    }
    auto store = Open();
    EXPECT_EQ(store->GetInt("level"), 3);
    EXPECT_EQ(store->GetString("name"), "Ada");
    EXPECT_FALSE(store->HasKey("new"));
}

TEST_F(SqliteStoreTest, ProcessKilledBeforeSaveKeepsTheLastSavedState) {
    // No store is open at the fork, and the parent opens one only after the child has ended,
    // because SQLite connections must not be carried across a fork.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The child leaves without closing anything, as a crashing game would.
        auto* store = new SqlitePreferencesStore(file);
        store->SetInt("level", 3);
        store->SetString("attackLog_ppquillon", "[1,2]");
        store->Save();
        // These two changes stay unsaved: _exit runs no destructors, and the store was made with
        // new and is never deleted.
        store->SetInt("level", 4);
        store->DeleteKey("attackLog_ppquillon");
        ::_exit(store->IsPersistent() ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    // The child exits with 0 only if its store was persistent. A child that had fallen back to
    // memory would have left nothing on disk to check.
    ASSERT_EQ(WEXITSTATUS(status), 0);
    auto store = Open();
    EXPECT_EQ(store->GetInt("level"), 3);
    EXPECT_EQ(store->GetString("attackLog_ppquillon"), "[1,2]");
}

TEST_F(SqliteStoreTest, ClosingSavesPendingChanges) {
    // The temporary store is destroyed at the end of this statement, and that must write the
    // change without a call to Save.
    Open()->SetInt("OutcomeStreak", -2);
    EXPECT_EQ(Open()->GetInt("OutcomeStreak"), -2);
}

TEST_F(SqliteStoreTest, DeleteAllThenSave) {
    {
        auto store = Open();
        store->SetInt("a", 1);
        store->SetInt("b", 2);
        store->Save();
        // One save now has to remove "a" and "b" from the file and also write the key set after
        // the DeleteAll.
        store->DeleteAll();
        store->SetInt("PlayerPrevsVer", 1);
        store->Save();
    }
    {
        auto store = Open();
        EXPECT_EQ(store->Table().Keys(), std::vector<std::string>{"PlayerPrevsVer"});
        // This time the key was loaded from the file and not set by this instance, and its row
        // must go just the same.
        store->DeleteAll();
        store->Save();
    }
    EXPECT_EQ(Open()->Table().Size(), 0u);
}

// A store whose key index lost the entries of two rows while the rows stay readable: a quick check
// passes, and a write of that key would store it twice.
void MakeDamagedKeyIndex(const fs::path& file) {
    // A TEXT primary key on an ordinary table gets a separate index, sqlite_autoindex_prefs_1, so
    // the index can be damaged while the rows stay whole.
    RunSql(file, "CREATE TABLE prefs(key TEXT PRIMARY KEY, kind TEXT NOT NULL, value NOT NULL)");
    std::string rows = "INSERT INTO prefs VALUES ";
    for (int i = 0; i < 20; ++i) rows += (i ? "," : "") + fmt::format("('key{:02}', 'int', {})", i, i);
    RunSql(file, rows.c_str());
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    sqlite3_stmt* query = nullptr;
    sqlite3_prepare_v2(db, "SELECT rootpage, (SELECT page_size FROM pragma_page_size) FROM sqlite_master "
                       "WHERE name = 'sqlite_autoindex_prefs_1'", -1, &query, nullptr);
    ASSERT_EQ(sqlite3_step(query), SQLITE_ROW);
    const auto page = static_cast<std::size_t>(sqlite3_column_int(query, 0));
    const auto pageSize = static_cast<std::size_t>(sqlite3_column_int(query, 1));
    sqlite3_finalize(query);
    sqlite3_close(db);
    std::string bytes = ReadBytes(file);
    for (const char* key : {"key07", "key12"}) {
        // SQLite counts pages from 1, so page 3 of 4096 bytes would start at 2 * 4096 = 8192.
        // Starting the search there finds the key's copy in the index and not the one in the
        // table's rows; the next check makes sure the match lies inside that page.
        const std::size_t at = bytes.find(key, (page - 1) * pageSize);
        ASSERT_LT(at, page * pageSize);
        // Offset 4 is the last digit, so key07 becomes key08 and key12 becomes key13. The length
        // and the sort order of the entries stay valid.
        ++bytes[at + 4];  // the index now names the next key twice and this one never
    }
    WriteBytes(file, bytes);
}

// One way to spoil the store file. The maker is a plain function pointer, which takes a named
// function as well as a lambda without captures.
struct BadFile {
    const char* name;
    void (*make)(const fs::path& file);
    friend void PrintTo(const BadFile& bad, std::ostream* out) { *out << bad.name; }
};

class SqliteBadFileTest : public SqliteStoreTest, public ::testing::WithParamInterface<BadFile> {};

TEST_P(SqliteBadFileTest, BadFileIsMovedAsideAndAFreshStoreStarts) {
    GetParam().make(file);
    const bool wasDirectory = fs::is_directory(file);
    // A directory has no bytes to read, so for that case the content comparison further down is
    // skipped.
    const std::string before = wasDirectory ? "" : ReadBytes(file);
    LogCapture capture;
    {
        auto store = Open();
        EXPECT_TRUE(store->IsPersistent());
        EXPECT_EQ(store->Table().Size(), 0u);
        EXPECT_EQ(store->MovedAsideTo(), dir / "prefs.sqlite3.corrupt-20260305T180409Z");
        store->SetInt("fresh", 1);
        store->Save();
    }
    // One error line for the whole recovery, and it must name the place where the old file went.
    EXPECT_EQ(capture.Count(LogLevel::Error), 1u);
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "prefs.sqlite3.corrupt-20260305T180409Z"));
    const std::vector<fs::path> moved = MovedAside(dir);
    ASSERT_EQ(moved.size(), 1u);
    if (!wasDirectory) {
        EXPECT_TRUE(ReadBytes(moved[0]) == before) << "the moved file changed";
    }
    // The replacement must itself be a healthy store that the next start accepts.
    EXPECT_EQ(Open()->GetInt("fresh"), 1);
}

// The first two files are not usable databases: the second holds only 15 bytes, less than SQLite's
// header. OtherTables and WrongColumns are valid databases with a different schema, and they must
// be moved aside too.
INSTANTIATE_TEST_SUITE_P(
    Files, SqliteBadFileTest,
    ::testing::Values(
        BadFile{"NotADatabase", [](const fs::path& f) { WriteBytes(f, std::string(4096, 'x')); }},
        BadFile{"TruncatedHeader", [](const fs::path& f) { WriteBytes(f, "SQLite format 3"); }},
        BadFile{"OtherTables", [](const fs::path& f) { RunSql(f, "CREATE TABLE scores(v INTEGER)"); }},
        BadFile{"WrongColumns", [](const fs::path& f) { RunSql(f, "CREATE TABLE prefs(k TEXT, v TEXT)"); }},
        BadFile{"ADirectory", [](const fs::path& f) { fs::create_directories(f / "inside"); }},
        BadFile{"DamagedKeyIndex", MakeDamagedKeyIndex}),
    [](const ::testing::TestParamInfo<BadFile>& info) { return info.param.name; });

TEST_F(SqliteStoreTest, TheWholeReasonOfAFailedCheckIsLogged) {
    MakeDamagedKeyIndex(file);
    LogCapture capture;
    auto store = Open();
    // Row ids start at 1 and the keys at key00, so the damaged key07 and key12 are rows 8 and 13.
    // Both findings must be in the log, not just the first.
    EXPECT_TRUE(capture.Contains(LogLevel::Error,
                                 "row 8 missing from index sqlite_autoindex_prefs_1; "
                                 "row 13 missing from index sqlite_autoindex_prefs_1"));
}

TEST_F(SqliteStoreTest, MovingAsideTakesTheJournalAlongAndNeverOverwrites) {
    WriteBytes(file, "garbage");
    WriteBytes(dir / "prefs.sqlite3-wal", "old journal");
    WriteBytes(dir / "prefs.sqlite3.corrupt-20260305T180409Z", "an earlier one");
    LogCapture capture;
    auto store = Open();
    // The stamped name is already taken, so the file gets the suffix -2 and the journal follows it
    // as -2-wal. A journal left behind would lie beside the new database under the name of that
    // database's own journal.
    EXPECT_EQ(store->MovedAsideTo(), dir / "prefs.sqlite3.corrupt-20260305T180409Z-2");
    EXPECT_EQ(ReadBytes(dir / "prefs.sqlite3.corrupt-20260305T180409Z"), "an earlier one");
    EXPECT_EQ(ReadBytes(dir / "prefs.sqlite3.corrupt-20260305T180409Z-2"), "garbage");
    EXPECT_EQ(ReadBytes(dir / "prefs.sqlite3.corrupt-20260305T180409Z-2-wal"), "old journal");
    EXPECT_TRUE(store->IsPersistent());
}

TEST_F(SqliteStoreTest, FloatsBeyondFloatRangeLoadAsTheInfinityOfTheirSign) {
    // Opening and closing a store creates the table that the raw INSERT needs.
    Open()->SetInt("good", 1);
    RunSql(file, "INSERT INTO prefs VALUES('huge', 'float', 1e300), ('-huge', 'float', -1e300), "
                 "('bigint', 'float', 9223372036854775807), ('edge', 'float', 3.4028234663852886e38)");
    auto store = Open();
    EXPECT_EQ(store->GetFloat("huge"), std::numeric_limits<float>::infinity());
    EXPECT_EQ(store->GetFloat("-huge"), -std::numeric_limits<float>::infinity());
    // SQLite holds this value as an integer although its kind says float. It is far inside the
    // float range and only rounds, to 2^63.
    EXPECT_EQ(store->GetFloat("bigint"), 9223372036854775807.0f);
    // This double is exactly the largest float, so the range check must not turn it into infinity.
    EXPECT_EQ(store->GetFloat("edge"), std::numeric_limits<float>::max());
}

TEST_F(SqliteStoreTest, UnreadableRowsAreSkippedAndKeptOnDisk) {
    Open()->SetInt("good", 1);
    // "weird" has a kind the store does not know, and 99999999999 does not fit an int, whose
    // maximum is 2147483647.
    RunSql(file, "INSERT INTO prefs VALUES('weird', 'bool', 1), ('big', 'int', 99999999999)");
    LogCapture capture;
    {
        auto store = Open();
        EXPECT_EQ(store->GetInt("good"), 1);
        EXPECT_FALSE(store->HasKey("weird"));
        EXPECT_FALSE(store->HasKey("big"));
        EXPECT_EQ(capture.Count(LogLevel::Warning), 2u);
        EXPECT_TRUE(store->MovedAsideTo().empty());
        // Saved on close; this write must not sweep out the two rows that were skipped.
        store->SetInt("good", 2);
    }
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    sqlite3_stmt* count = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT count(*) FROM prefs", -1, &count, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(count), SQLITE_ROW);
    // Counted over a raw connection, because the store does not show the skipped rows: "good",
    // "weird" and "big" make 3.
    EXPECT_EQ(sqlite3_column_int(count, 0), 3);
    sqlite3_finalize(count);
    sqlite3_close(db);
}

TEST(DataDirTest, FollowsTheFlagThenXdgThenHome) {
    EXPECT_EQ(SqlitePreferencesStore::ResolveDataDir("/tmp/d", "/x", "/home/u"), fs::path("/tmp/d"));
    EXPECT_EQ(SqlitePreferencesStore::ResolveDataDir("", "/x", "/home/u"), fs::path("/x/quillon"));
    EXPECT_EQ(SqlitePreferencesStore::ResolveDataDir("", "", "/home/u"), fs::path("/home/u/.local/share/quillon"));
    // A relative XDG path is ignored, as the XDG rules ask, and the home directory is used
    // instead.
    EXPECT_EQ(SqlitePreferencesStore::ResolveDataDir("", "relative", "/home/u"), fs::path("/home/u/.local/share/quillon"));
    EXPECT_EQ(SqlitePreferencesStore::ResolveDataDir("", "", ""), fs::path("quillon-data"));
}

TEST_F(SqliteStoreTest, StoreInUseElsewhereIsLeftAloneAndKeptInMemory) {
    Open()->SetInt("a", 1);
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
    // In WAL mode BEGIN EXCLUSIVE alone would still let others read; the exclusive locking mode
    // keeps them out as well.
    ASSERT_EQ(sqlite3_exec(other, "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE;", nullptr, nullptr, nullptr), SQLITE_OK);
    LogCapture capture;
    {
        auto store = Open();
        EXPECT_FALSE(store->IsPersistent());
        EXPECT_TRUE(capture.Contains(LogLevel::Error, "will not be saved"));
        store->SetInt("a", 2);
        store->Save();
    }
    sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    // A locked file is not a damaged one, so it must not be moved away from the process that is
    // using it.
    EXPECT_TRUE(MovedAside(dir).empty());
    // The 2 lived only in memory, so the file still holds 1.
    EXPECT_EQ(Open()->GetInt("a"), 1);
}

}  // namespace

/*
 * Opens and runs the SQLite store while its files cannot be written, and checks that the player's
 * data comes through. The parameterised suite prepares the files, takes a snapshot, starts under
 * an injected fault, compares the snapshots and then starts again without the fault. One test
 * switches the fault on and off around a running store, and the permission tests repeat the faulty
 * start with real file modes. A faulty start must fall back to memory, log one error and move
 * nothing aside, since the file itself is not damaged.
 */
#include <gtest/gtest.h>

#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <memory>
#include <ostream>
#include <string>

#include "platform/log/Log.h"
#include "platform/storage/FaultVfs.h"
#include "platform/storage/SqlitePreferencesStore.h"
#include "platform/storage/StoreFiles.h"
#include "platform/time/Clock.h"

using namespace quillon::platform;
using quillon::testing::FaultVfs;
namespace fs = std::filesystem;

namespace {

// How the player's files look when the faulty start happens.
enum class Before { NoFile, SavedAndClosed, KilledWithJournal };

struct FaultCase {
    const char* Name;
    FaultVfs::Fault Fault;
    Before Files;
    friend void PrintTo(const FaultCase& c, std::ostream* out) { *out << c.Name; }
};

class StoreFaultTest : public ::testing::TestWithParam<FaultCase> {
protected:
    fs::path dir = quillon::testing::FreshStoreDir();
    fs::path file = dir / SqlitePreferencesStore::FILE_NAME;
    ScopedManualClock clock{DateTime(2026, 3, 5, 18, 4, 9, DateTimeKind::Utc)};

    std::unique_ptr<SqlitePreferencesStore> Open() { return SqlitePreferencesStore::OpenInDataDir(dir); }

    // Has to run before a fault is installed. A failed ASSERT in here ends only this helper, not
    // the test that called it.
    void Prepare(Before files) {
        if (files == Before::NoFile) return;
        auto store = Open();
        store->SetString("Quillon", "{\"Level\":3}");
        store->SetInt("PlayerPrevsVer", 1);
        store->SetString("first_login", "638000000000000000");
        store->Save();
        if (files == Before::KilledWithJournal) {
            // Committed to the journal only, then gone without a checkpoint.
            // A second connection that leaves without a checkpoint keeps the frames in the -wal file.
            sqlite3* db = nullptr;
            ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
            // The last connection to close normally writes the journal back and deletes it. This
            // flag turns that off for db, which is closed after the store has been abandoned.
            sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
            // sqlite3_open does not read the file yet. The query makes this connection really join
            // the database before the store writes its last change.
            ASSERT_EQ(sqlite3_exec(db, "SELECT count(*) FROM prefs", nullptr, nullptr, nullptr), SQLITE_OK);
            store->SetInt("EnergyRegen", 5);
            store->Save();
            store->Abandon();
            sqlite3_close(db);
            // With an empty journal this case would quietly test the same as SavedAndClosed.
            ASSERT_GT(fs::file_size(dir / "prefs.sqlite3-wal"), 0u);
        }
    }
};

TEST_P(StoreFaultTest, FileStaysAsItWasAndTheNextHealthyStartFindsEveryKey) {
    const FaultCase& c = GetParam();
    Prepare(c.Files);
    const auto before = quillon::testing::Snapshot(dir);
    LogCapture capture;
    {
        // Declared before the store and so destroyed after it: closing the store happens under the
        // fault too.
        FaultVfs fault(c.Fault);
        auto store = Open();
        EXPECT_FALSE(store->IsPersistent());
        EXPECT_TRUE(store->MovedAsideTo().empty());
        // If SQLite had met no refusal, the other checks would say nothing about the fault.
        EXPECT_GT(fault.Refused(), 0) << "the fault was met";
        store->SetInt("PlayedOnAFullDisk", 1);
        store->Save();
    }
    // The failed start and the later Save together may log only one error.
    EXPECT_EQ(capture.Count(LogLevel::Error), 1u);
    EXPECT_TRUE(capture.Contains(LogLevel::Error, file.string()));
    const auto after = quillon::testing::Snapshot(dir);
    EXPECT_TRUE(after == before) << "the files changed: before " << quillon::testing::Describe(before) << ", after "
                                 << quillon::testing::Describe(after);

    // Opened only after the second snapshot, because a healthy start may change the files. The
    // fault ended with the block above.
    auto healthy = Open();
    EXPECT_TRUE(healthy->IsPersistent());
    EXPECT_FALSE(healthy->HasKey("PlayedOnAFullDisk"));
    if (c.Files != Before::NoFile) {
        EXPECT_EQ(healthy->GetString("Quillon"), "{\"Level\":3}");
        EXPECT_EQ(healthy->GetInt("PlayerPrevsVer"), 1);
        EXPECT_EQ(healthy->GetString("first_login"), "638000000000000000");
    }
    if (c.Files == Before::KilledWithJournal) {
        // This key was committed to the journal only, so finding it shows that the faulty start
        // did not lose the journal.
        EXPECT_EQ(healthy->GetInt("EnergyRegen"), 5);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Faults, StoreFaultTest,
    ::testing::Values(FaultCase{"FullDiskNoFile", FaultVfs::Fault::DiskFull, Before::NoFile},
                      FaultCase{"FullDiskSaved", FaultVfs::Fault::DiskFull, Before::SavedAndClosed},
                      FaultCase{"FullDiskJournal", FaultVfs::Fault::DiskFull, Before::KilledWithJournal},
                      FaultCase{"ReadOnlyNoFile", FaultVfs::Fault::ReadOnlyFiles, Before::NoFile},
                      FaultCase{"ReadOnlySaved", FaultVfs::Fault::ReadOnlyFiles, Before::SavedAndClosed},
                      FaultCase{"ReadOnlyJournal", FaultVfs::Fault::ReadOnlyFiles, Before::KilledWithJournal},
                      FaultCase{"ReadOnlyDirNoFile", FaultVfs::Fault::NoNewFiles, Before::NoFile},
                      FaultCase{"ReadOnlyDirSaved", FaultVfs::Fault::NoNewFiles, Before::SavedAndClosed}),
    [](const ::testing::TestParamInfo<FaultCase>& info) { return std::string(info.param.Name); });

TEST(StoreSaveFaultTest, SavesOnAFullDiskKeepTheChangesAndSayItOnce) {
    const fs::path dir = quillon::testing::FreshStoreDir();
    // SQLite ties a connection to its VFS when it opens, so the fault layer is in place first,
    // harmless, and is switched on later.
    FaultVfs fault(FaultVfs::Fault::None);
    auto store = SqlitePreferencesStore::OpenInDataDir(dir);
    store->SetInt("Gold", 10);
    store->Save();
    LogCapture capture;
    fault.Set(FaultVfs::Fault::DiskFull);
    // Five saves fail, for 11 to 15, and the log must hold one error for the whole run.
    for (int gold = 11; gold <= 15; ++gold) {
        store->SetInt("Gold", gold);
        store->Save();
    }
    EXPECT_GT(fault.Refused(), 0);
    fault.Set(FaultVfs::Fault::None);
    EXPECT_EQ(capture.Count(LogLevel::Error), 1u) << "one line for a run of failed saves";
    EXPECT_TRUE(capture.Contains(LogLevel::Error, (dir / "prefs.sqlite3").string()));
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "free some disk space"));
    EXPECT_EQ(store->GetInt("Gold"), 15);
    // A second store reads the file while the first still holds 15 in memory. None of the failed
    // saves may have left a partial write, so it finds 10.
    EXPECT_EQ(SqlitePreferencesStore::OpenInDataDir(dir)->GetInt("Gold"), 10) << "the last saved state stays whole";

    // Nothing was set since the last failure, so this save writes only if the store still counts
    // the change as pending.
    store->Save();
    EXPECT_TRUE(capture.Contains(LogLevel::Information, "again after 5 failed saves"));
    // Closes the store first, so the 15 read next comes from the file.
    store.reset();
    EXPECT_EQ(SqlitePreferencesStore::OpenInDataDir(dir)->GetInt("Gold"), 15);
}

// Real permissions; root reads and writes whatever the mode says, so these skip when run as root.
class StorePermissionTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (::geteuid() == 0) GTEST_SKIP() << "root ignores file permissions";
    }
    // Gives the rights back so that the directory can be removed later. The directory comes first,
    // since the file cannot be reached without it, and the error code overloads do not throw when
    // the file does not exist.
    void TearDown() override {
        std::error_code ec;
        fs::permissions(dir, fs::perms::owner_all, fs::perm_options::add, ec);
        fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::add, ec);
    }
    fs::path dir = quillon::testing::FreshStoreDir();
    fs::path file = dir / SqlitePreferencesStore::FILE_NAME;
};

TEST_F(StorePermissionTest, ReadOnlyFileIsReadAndLeftAsItIs) {
    SqlitePreferencesStore::OpenInDataDir(dir)->SetString("Quillon", "{}");
    fs::permissions(file, fs::perms::owner_read | fs::perms::group_read, fs::perm_options::replace);
    const auto before = quillon::testing::Snapshot(dir);
    LogCapture capture;
    {
        auto store = SqlitePreferencesStore::OpenInDataDir(dir);
        EXPECT_FALSE(store->IsPersistent());
        EXPECT_TRUE(store->MovedAsideTo().empty());
        // Left pending on purpose: closing the store must not write it either.
        store->SetInt("more", 1);
    }
    EXPECT_EQ(capture.Count(LogLevel::Error), 1u);
    EXPECT_TRUE(capture.Contains(LogLevel::Error, file.string()));
    EXPECT_TRUE(quillon::testing::Snapshot(dir) == before);
    // The next open has to be able to write again, or it would only repeat the read-only start.
    fs::permissions(file, fs::perms::owner_write, fs::perm_options::add);
    EXPECT_EQ(SqlitePreferencesStore::OpenInDataDir(dir)->GetString("Quillon"), "{}");
}

TEST_F(StorePermissionTest, ReadOnlyDirectoryIsLeftAsItIs) {
    // The first round starts in an empty directory, the second with a saved file.
    for (bool withFile : {false, true}) {
        if (withFile) SqlitePreferencesStore::OpenInDataDir(dir)->SetString("Quillon", "{}");
        // Reading and entering stay allowed, but no file can be created, and SQLite needs to
        // create its -wal and -shm files beside the database.
        fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec, fs::perm_options::replace);
        const auto before = quillon::testing::Snapshot(dir);
        LogCapture capture;
        {
            auto store = SqlitePreferencesStore::OpenInDataDir(dir);
            EXPECT_FALSE(store->IsPersistent());
            EXPECT_TRUE(store->MovedAsideTo().empty());
        }
        EXPECT_EQ(capture.Count(LogLevel::Error), 1u) << withFile;
        EXPECT_TRUE(quillon::testing::Snapshot(dir) == before) << withFile;
        // Must happen before the next round, which creates its file in this directory.
        fs::permissions(dir, fs::perms::owner_all, fs::perm_options::replace);
    }
    EXPECT_EQ(SqlitePreferencesStore::OpenInDataDir(dir)->GetString("Quillon"), "{}");
}

}  // namespace

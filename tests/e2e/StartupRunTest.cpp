/*
 * Runs the built game several times on one data directory and checks what it carries from one run
 * to the next. Run blocks until the process has ended; after that LogText reads the log and Record
 * opens the preferences database the game wrote. A test can also change the saved record between
 * two runs with WriteRecord, and shift the game's clock by a flag to stand for time spent away.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

#include "core/session/SavingItems.h"
#include "platform/storage/SqlitePreferencesStore.h"
#include "platform/time/Clock.h"

namespace {

namespace fs = std::filesystem;
using quillon::SavingItems;
using quillon::platform::SqlitePreferencesStore;
using quillon::platform::TimeSpan;

// Whole runs of the built game on one data dir: first start, second start, time away.
class StartupRunTest : public ::testing::Test {
protected:
    StartupRunTest() {
        dir_ = fs::temp_directory_path() /
               ("quillon-startup-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        // Only the parent is created, so the first run gets a data directory that does not exist
        // yet.
        data_ = dir_ / "data";
    }
    ~StartupRunTest() override { fs::remove_all(dir_); }

    int Run(const std::string& args) {
        // Without this LogText could return lines of an earlier run. Removing a file that is not
        // there does nothing, so the first run needs no special case.
        fs::remove(data_ / "quillon.log");
        std::string command = std::string(QUILLON_BIN) + " --headless --data-dir " + data_.string() + " " + args +
                              " >/dev/null 2>" + (dir_ / "stderr.txt").string();
        const int status = std::system(command.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    // A missing log gives an empty string, which would pass a check that some text is absent; the
    // tests therefore look for an expected line as well.
    std::string LogText() const {
        std::ifstream in(data_ / "quillon.log");
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    // Empty when the store cannot be opened, so callers assert on the result before they read
    // fields.
    std::optional<SavingItems> Record() const {
        auto store = SqlitePreferencesStore::OpenInDataDir(data_);
        return store ? SavingItems::FromJson(store->GetString(SavingItems::KEY)) : std::nullopt;
    }
    void WriteRecord(const SavingItems& record) const {
        auto store = SqlitePreferencesStore::OpenInDataDir(data_);
        // A failed ASSERT returns from this helper only; the calling test goes on.
        ASSERT_TRUE(store);
        store->SetString(SavingItems::KEY, record.ToJson());
        store->Save();
    }

    fs::path dir_;
    fs::path data_;
};

TEST_F(StartupRunTest, FirstStartWritesANewUserAndTheSecondRestoresIt) {
    ASSERT_EQ(Run("--seconds 2"), 0);
    std::string log = LogText();
    EXPECT_NE(log.find("No save file was found."), std::string::npos) << log;
    EXPECT_EQ(log.find("[error]"), std::string::npos) << log;
    std::optional<SavingItems> first = Record();
    ASSERT_TRUE(first);
    EXPECT_FALSE(first->NewUser);
    EXPECT_EQ(first->Avatar, "Knight");
    EXPECT_EQ(first->Resources.at("Gold"), 500);

    ASSERT_EQ(Run("--seconds 5"), 0);
    log = LogText();
    EXPECT_EQ(log.find("No save file was found."), std::string::npos) << log;
    EXPECT_NE(log.find("Restoring the saved player"), std::string::npos) << log;
    EXPECT_EQ(log.find("[error]"), std::string::npos) << log;
    std::optional<SavingItems> second = Record();
    ASSERT_TRUE(second);
    EXPECT_EQ(second->Avatar, "Knight");
    // The second run must save a later login, which shows that it wrote the record again and did
    // not just read it.
    EXPECT_GT(second->LastLogin.Utc, first->LastLogin.Utc);
}

TEST_F(StartupRunTest, AConstructionCarriesOnWhileTheGameIsClosed) {
    struct Case {
        const char* Offset;
        bool Finished;
    };
    // With 10 of 60 minutes done, 20 minutes away give 30, still unfinished; 2 hours give 130,
    // past the end.
    for (const Case& c : {Case{"20m", false}, Case{"2h", true}}) {
        // Each case starts from a new save, so the Watchtower added below is the single entry the
        // size check expects.
        fs::remove_all(data_);
        ASSERT_EQ(Run("--seconds 1"), 0);
        SavingItems record = *Record();
        // A Watchtower (60 minutes to build) saved 10 minutes into its construction, just now.
        record.OccuipersStatus.emplace_back("Watchtower", 0, 1, quillon::platform::OrderedMap<std::string, int>{},
                                            TimeSpan(0, 10, 0), TimeSpan());
        // Sets the start of the absence to now, so the time away is the clock offset plus the
        // moment between the two runs.
        record.LastLogin = quillon::SavedTime::Now();
        WriteRecord(record);

        ASSERT_EQ(Run(std::string("--seconds 4 --clock-offset ") + c.Offset), 0) << c.Offset;
        const std::optional<SavingItems> after = Record();
        ASSERT_TRUE(after) << c.Offset;
        ASSERT_EQ(after->OccuipersStatus.size(), 1u) << c.Offset << ": " << LogText();
        // Element 4 is the time span given as 10 minutes above.
        const TimeSpan progress = std::get<4>(after->OccuipersStatus[0]);
        if (c.Finished) {
            EXPECT_EQ(progress, TimeSpan()) << c.Offset << ": finished, saved without a construction";
        } else {
            // The lower bound is 10 + 20 minutes; the minute of slack covers the start of the game
            // and its 4 seconds of play.
            EXPECT_GE(progress, TimeSpan(0, 30, 0)) << c.Offset;
            EXPECT_LT(progress, TimeSpan(0, 31, 0)) << c.Offset;
        }
    }
}

}  // namespace

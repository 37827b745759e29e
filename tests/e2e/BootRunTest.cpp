/*
 * Starts the built game as a separate process and judges it from outside by its exit code, its log
 * and the preferences it stored. A test may prepare the store first, then runs the game for a set
 * number of seconds and opens the store again to see what was kept, wiped or written. The store is
 * closed before each run, and the log is deleted between two runs of one test so that old lines
 * cannot satisfy or spoil a check.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/storage/SqlitePreferencesStore.h"

namespace {

namespace fs = std::filesystem;
using quillon::platform::SqlitePreferencesStore;

// Runs the built game headless on its own data dir and reads what it left behind.
class BootRunTest : public ::testing::Test {
protected:
    BootRunTest() {
        // The process id and test name keep test processes running side by side out of each
        // other's folders; a leftover folder of the same name is cleared first. The data folder is
        // only named here, not created.
        dir_ = fs::temp_directory_path() /
               ("quillon-boot-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        data_ = dir_ / "data";
    }
    ~BootRunTest() override { fs::remove_all(dir_); }

    // Gives the game's exit code, or -1 when the shell did not exit normally, so a check for 0
    // fails in that case too.
    int Run(const std::string& args) {
        std::string command = std::string(QUILLON_BIN) + " --headless --data-dir " + data_.string() + " " + args +
                              " >/dev/null 2>" + (dir_ / "stderr.txt").string();
        int status = std::system(command.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    std::string LogText() const {
        // A log that does not exist reads as an empty text, so a search for an expected line then
        // fails.
        std::ifstream in(data_ / "quillon.log");
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    std::unique_ptr<SqlitePreferencesStore> OpenStore() const { return SqlitePreferencesStore::OpenInDataDir(data_); }

    fs::path dir_;
    fs::path data_;
};

constexpr const char* MAIN_ACTIVE = "Scene 'Main' (build index 1) is active";

TEST_F(BootRunTest, FreshDataDirStoresTheVersionAndReachesTheMainScene) {
    ASSERT_EQ(Run("--seconds 1"), 0);
    std::string log = LogText();
    EXPECT_NE(log.find("Scene 'Boot' (build index 0) is active"), std::string::npos) << log;
    EXPECT_NE(log.find(MAIN_ACTIVE), std::string::npos) << log;
    EXPECT_EQ(log.find("[error]"), std::string::npos) << log;
    auto store = OpenStore();
    ASSERT_NE(store, nullptr);
    // The default of -1 tells a missing key apart from a stored 0.
    EXPECT_EQ(store->GetInt("PlayerPrevsVer", -1), 1);
    store.reset();

    // A second start on the same data finds version 1 and keeps what the first one stored.
    fs::remove(data_ / "quillon.log");
    {
        // The inner scope closes this store before the game opens the same data.
        auto prepared = OpenStore();
        prepared->SetString("PlayerName", "Quill");
        prepared->Save();
    }
    ASSERT_EQ(Run("--seconds 1"), 0);
    EXPECT_EQ(LogText().find("deleting every preference"), std::string::npos) << LogText();
    store = OpenStore();
    EXPECT_EQ(store->GetString("PlayerName", "gone"), "Quill");
    EXPECT_EQ(store->GetInt("PlayerPrevsVer", -1), 1);
}

TEST_F(BootRunTest, OlderPreferencesVersionIsWipedBeforeTheMainScene) {
    fs::create_directories(data_);
    {
        auto prepared = OpenStore();
        ASSERT_NE(prepared, nullptr);
        // Version 0 is one below the current 1, which is enough to trigger the wipe; the two other
        // keys are there to be lost.
        prepared->SetInt("PlayerPrevsVer", 0);
        prepared->SetString("Quillon", "{\"old\": true}");
        prepared->SetInt("EnergyRegen", 5);
        prepared->Save();
    }
    ASSERT_EQ(Run("--seconds 1"), 0);
    std::string log = LogText();
    EXPECT_NE(log.find("Stored preferences version 0 is older than 1"), std::string::npos) << log;
    EXPECT_NE(log.find(MAIN_ACTIVE), std::string::npos) << log;
    auto store = OpenStore();
    // The old record went with the wipe; the main scene then wrote a new user's.
    EXPECT_EQ(store->GetString("Quillon").find("\"old\""), std::string::npos);
    EXPECT_NE(store->GetString("Quillon").find("\"NewUser\": false"), std::string::npos);
    EXPECT_FALSE(store->HasKey("EnergyRegen"));
    EXPECT_EQ(store->GetInt("PlayerPrevsVer", -1), 1);
}

TEST_F(BootRunTest, PublisherDelayHoldsTheBootScene) {
    // Ready after 2 s: the main scene comes after about 120 frames.
    ASSERT_EQ(Run("--seconds 3 --publisher-delay 2"), 0);
    std::string log = LogText();
    auto at = log.find(MAIN_ACTIVE);
    ASSERT_NE(at, std::string::npos) << log;
    // Skips the marker and the words after it, then stoi reads digits up to the first other
    // character: a line ending in "at frame 121" gives 121.
    int frame = std::stoi(log.substr(at + std::string(MAIN_ACTIVE).size() + std::string(" at frame ").size()));
    EXPECT_GE(frame, 120);
    EXPECT_LE(frame, 125);

    // Never ready: the game stays on the boot scene, says why, and still closes cleanly.
    fs::remove(data_ / "quillon.log");
    ASSERT_EQ(Run("--seconds 20 --publisher-delay never"), 0);
    log = LogText();
    EXPECT_EQ(log.find(MAIN_ACTIVE), std::string::npos) << log;
    EXPECT_NE(log.find("Still waiting for the publisher SDK to report ready"), std::string::npos) << log;
    EXPECT_NE(log.find("Quillon closed after"), std::string::npos) << log;
}

}  // namespace

/*
 * Starts the built game through the shell with different command lines and checks its exit code,
 * its error output and the files it leaves. Each test has a fresh temporary directory, removed at
 * its end, which holds the captured error output and the data directories. Good flags must end in
 * exit code 0, bad ones in 2 with a single line of text.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>

namespace {

namespace fs = std::filesystem;

struct RunResult {
    int ExitCode;
    std::string Stderr;
};

class RunnerTest : public ::testing::Test {
protected:
    RunnerTest() {
        dir_ = fs::temp_directory_path() /
               ("quillon-e2e-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    ~RunnerTest() override { fs::remove_all(dir_); }

    RunResult Run(const std::string& args) {
        fs::path err = dir_ / "stderr.txt";
        // The shell splits args, so '' in a case reaches the game as an empty argument. 2>
        // truncates the file, so Stderr holds the output of this run alone.
        std::string command = std::string(QUILLON_BIN) + " " + args + " >/dev/null 2>" + err.string();
        int status = std::system(command.c_str());
        std::ifstream in(err);
        std::stringstream text;
        text << in.rdbuf();
        // A command that did not exit normally gives -1, which matches neither the 0 nor the 2
        // that the tests expect.
        return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, text.str()};
    }

    fs::path dir_;
};

TEST_F(RunnerTest, HeadlessRunExitsCleanlyAndWritesItsLog) {
    fs::path data = dir_ / "data";
    RunResult r = Run("--headless --seconds 1 --data-dir " + data.string());
    EXPECT_EQ(r.ExitCode, 0) << r.Stderr;
    ASSERT_TRUE(fs::exists(data / "quillon.log"));
    std::ifstream log(data / "quillon.log");
    std::stringstream text;
    text << log.rdbuf();
    EXPECT_NE(text.str().find("Quillon closed after 60 frames"), std::string::npos) << text.str();
    EXPECT_TRUE(fs::exists(data / "prefs.sqlite3"));
}

TEST_F(RunnerTest, AcceptsAClockOffset) {
    RunResult mobile = Run("--headless --mobile --seconds 0.1 --data-dir " + (dir_ / "m").string());
    EXPECT_EQ(mobile.ExitCode, 0) << mobile.Stderr;
    // The = keeps the value in the same argument as its flag, which matters for -90m with its
    // leading dash.
    for (const char* offset : {"2h", "-90m", "3d4h"}) {
        RunResult r = Run(std::string("--headless --seconds 0.1 --clock-offset=") + offset + " --data-dir " +
                          (dir_ / "d").string());
        EXPECT_EQ(r.ExitCode, 0) << offset << ": " << r.Stderr;
    }
}

TEST_F(RunnerTest, BadFlagsPrintOneLineAndExitTwo) {
    for (const char* args : {"--no-such-flag", "--headless --seconds abc", "--headless --seconds -1",
                             "--headless --clock-offset ''", "--headless --clock-offset 2x",
                             "--headless --clock-offset h2", "--headless --publisher-delay soon",
                             "--headless --publisher-delay -2", "--headless --seconds 31622401",
                             "--headless --seconds 1e300", "--headless --data-dir ''",
                             "--headless --content-dir ''", "--headless --content-dir /no/such/content"}) {
        // A case that brings its own --data-dir is run as it stands; a second one appended here
        // would interfere with the value under test.
        const std::string line(args);
        RunResult r = Run(line.find("--data-dir") == std::string::npos ? line + " --data-dir " + (dir_ / "d").string()
                                                                         : line);
        EXPECT_EQ(r.ExitCode, 2) << args;
        EXPECT_FALSE(r.Stderr.empty()) << args;
        // The first newline must be the last character. With empty output both sides would be
        // npos, since 0 - 1 wraps around, so the check for emptiness above is needed too.
        EXPECT_EQ(r.Stderr.find('\n'), r.Stderr.size() - 1) << args << ": " << r.Stderr;
    }
}

TEST_F(RunnerTest, LimitsAreNamedInTheirMessages) {
    RunResult r = Run("--headless --clock-offset 40000d --data-dir " + (dir_ / "d").string());
    EXPECT_EQ(r.ExitCode, 2);
    EXPECT_NE(r.Stderr.find("at most 36500 days"), std::string::npos) << r.Stderr;
    r = Run("--headless --seconds 40000000 --data-dir " + (dir_ / "d").string());
    EXPECT_EQ(r.ExitCode, 2);
    EXPECT_NE(r.Stderr.find("at most 31622400 seconds"), std::string::npos) << r.Stderr;
    // Zero is the lowest length accepted: -1 is refused in the test above.
    EXPECT_EQ(Run("--headless --seconds 0 --data-dir " + (dir_ / "d").string()).ExitCode, 0);
}

}  // namespace

/*
 * Starts the built game binary as a child process through the shell and judges it from outside, by
 * its exit code, its stderr text, the screenshot it leaves and the log in its data directory. A
 * scratch directory made before a test and removed after it holds all of these. The first two
 * tests need DISPLAY and skip without it; the last two take it out of the child's environment, so
 * they need none.
 */
#include <gtest/gtest.h>

#include <SDL_image.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

struct RunResult {
    int ExitCode;
    std::string Stderr;
};

// The game binary in its window mode.
class WindowRunTest : public ::testing::Test {
protected:
    WindowRunTest() {
        // The process id keeps runs side by side apart and the test name keeps tests apart. A
        // process id can come round again, so leftovers under the same name are cleared before the
        // directory is made.
        dir_ = fs::temp_directory_path() /
               ("quillon-window-run-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    ~WindowRunTest() override { fs::remove_all(dir_); }

    // The env text goes in front of the binary, so it can be a whole "env -u NAME" command. The
    // shell splits args into separate flags.
    RunResult Run(const std::string& args, const std::string& env = "") {
        const fs::path err = dir_ / "stderr.txt";
        const std::string command = env + " " + QUILLON_BIN + " --data-dir " + (dir_ / "data").string() + " " + args +
                                    " >/dev/null 2>" + err.string();
        const int status = std::system(command.c_str());
        std::ifstream in(err);
        std::stringstream text;
        text << in.rdbuf();
        // A command that did not exit normally gives -1, which matches none of the codes 0, 1 and
        // 2 expected here.
        return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, text.str()};
    }

    static bool HaveDisplay() { return std::getenv("DISPLAY") != nullptr; }

    fs::path dir_;
};

TEST_F(WindowRunTest, ScreenshotsAreWrittenAtTheWindowsSizeAndTheGameCloses) {
    if (!HaveDisplay()) GTEST_SKIP() << "no display (run under xvfb-run)";
    struct Case {
        std::string Window;
        int Width, Height;
    };
    // The empty flag string checks the size the game picks by itself.
    const Case cases[] = {{"", 540, 960}, {"--window 320x200", 320, 200}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Window);
        const fs::path file = dir_ / "shot.png";
        // Both cases write the same file name; without this the second could load the picture of
        // the first.
        fs::remove(file);
        const RunResult r = Run(c.Window + " --screenshot " + file.string() + " --seconds 0.3");
        ASSERT_EQ(r.ExitCode, 0) << r.Stderr;
        SDL_Surface* shot = IMG_Load(file.c_str());
        ASSERT_NE(shot, nullptr) << IMG_GetError();
        EXPECT_EQ(shot->w, c.Width);
        EXPECT_EQ(shot->h, c.Height);
        SDL_FreeSurface(shot);
        std::ifstream log(dir_ / "data" / "quillon.log");
        std::stringstream text;
        text << log.rdbuf();
        EXPECT_NE(text.str().find("Quillon closed after"), std::string::npos) << text.str();
    }
}

TEST_F(WindowRunTest, AScreenshotThatCannotBeWrittenFailsTheRunButTheGameStillClosesCleanly) {
    if (!HaveDisplay()) GTEST_SKIP() << "no display (run under xvfb-run)";
    // The folders above the file do not exist, so the game can open its window but not create the
    // picture.
    const RunResult r = Run("--screenshot " + (dir_ / "missing" / "folder" / "shot.png").string() + " --seconds 0.2");
    EXPECT_EQ(r.ExitCode, 1);
    EXPECT_NE(r.Stderr.find("screenshot was not written"), std::string::npos) << r.Stderr;
    std::ifstream log(dir_ / "data" / "quillon.log");
    std::stringstream text;
    text << log.rdbuf();
    EXPECT_NE(text.str().find("Quillon closed after"), std::string::npos) << text.str();
}

TEST_F(WindowRunTest, WithoutADisplayItSaysSoInOneLineAndSuggestsHeadless) {
    const RunResult r = Run("--seconds 1", "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER");
    EXPECT_EQ(r.ExitCode, 1);
    EXPECT_NE(r.Stderr.find("--headless"), std::string::npos) << r.Stderr;
    EXPECT_EQ(std::count(r.Stderr.begin(), r.Stderr.end(), '\n'), 1) << r.Stderr;
}

TEST_F(WindowRunTest, BadWindowFlagsAreRefusedWithUsageErrors) {
    // With DISPLAY gone, exit code 2 instead of the 1 for a missing display shows that the flags
    // are judged before a window is tried.
    const char* cases[] = {"--window 0x100",     "--window 100",           "--window axb",
                           "--window 100x99999", "--screenshot shot.png",  "--headless --screenshot x.png --seconds 1"};
    for (const char* args : cases) {
        SCOPED_TRACE(args);
        const RunResult r = Run(args, "env -u DISPLAY");
        EXPECT_EQ(r.ExitCode, 2) << r.Stderr;
        EXPECT_EQ(std::count(r.Stderr.begin(), r.Stderr.end(), '\n'), 1) << r.Stderr;
    }
}

}  // namespace

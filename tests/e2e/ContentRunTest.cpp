/*
 * Runs the game as a child process against different content trees and checks that it finds good
 * content and refuses bad content. Each run starts in an unrelated working directory with an
 * emptied data folder, and its exit code, stderr and log come back together for the checks. Broken
 * content is made by overwriting one scene file in a private copy, so the shipped content stays
 * untouched. The last test installs the build, then moves it and strips it to see how the binary
 * locates its content.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// What one run left behind. Either text is empty when its file was never written.
struct RunResult {
    int ExitCode;
    std::string Stderr;
    std::string Log;
};

// Runs a game binary headless on content and data of its own, from a working directory of its own.
class ContentRunTest : public ::testing::Test {
protected:
    ContentRunTest() {
        dir_ = fs::temp_directory_path() /
               ("quillon-content-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        // For the parameterised tests the test name holds a slash, so this path is nested;
        // create_directories makes the parents as well.
        fs::create_directories(dir_ / "elsewhere");
    }
    ~ContentRunTest() override { fs::remove_all(dir_); }

    static std::string ReadText(const fs::path& file) {
        std::ifstream in(file, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    static void WriteText(const fs::path& file, const std::string& text) {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out << text;
    }

    // A copy of the shipped content to break.
    fs::path CopyContent() {
        const fs::path copy = dir_ / "content";
        // The copy does not overwrite existing files, so a test should call this once.
        fs::copy(QUILLON_CONTENT_DIR, copy, fs::copy_options::recursive);
        return copy;
    }

    // The data folder is removed before each run, so every run is a first start and the log holds
    // that run alone.
    RunResult Run(const std::string& binary, const std::string& args) {
        const fs::path data = dir_ / "data";
        fs::remove_all(data);
        const fs::path err = dir_ / "stderr.txt";
        // The cd happens in the child shell and leaves the test's own working directory alone. A
        // relative binary path would be looked up from the new directory, so callers pass a full
        // one.
        const std::string command = "cd " + (dir_ / "elsewhere").string() + " && " + binary +
                                    " --headless --seconds 1 --data-dir " + data.string() + " " + args +
                                    " >/dev/null 2>" + err.string();
        const int status = std::system(command.c_str());
        return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadText(err), ReadText(data / "quillon.log")};
    }

    fs::path dir_;
};

constexpr const char* MAIN_ACTIVE = "Scene 'Main' (build index 1) is active";

TEST_F(ContentRunTest, ACopyOfTheContentRunsFromAnyWorkingDirectory) {
    const fs::path content = CopyContent();
    RunResult r = Run(QUILLON_BIN, "--content-dir " + content.string());
    EXPECT_EQ(r.ExitCode, 0) << r.Stderr;
    EXPECT_NE(r.Log.find(MAIN_ACTIVE), std::string::npos) << r.Log;

    // The build tree's binary finds the source tree's content without the flag.
    r = Run(QUILLON_BIN, "");
    EXPECT_EQ(r.ExitCode, 0) << r.Stderr;
    EXPECT_NE(r.Log.find(MAIN_ACTIVE), std::string::npos) << r.Log;
}

struct Breakage {
    const char* Name;
    const char* File;       // under scenes/
    std::string Text;       // the file's new text
    const char* Expected;   // a part of the error line, after the file's name
};

// Joins the run helpers with a parameter, so that one test body serves every breakage.
class BrokenContentTest : public ContentRunTest, public ::testing::WithParamInterface<Breakage> {};

TEST_P(BrokenContentTest, ExitsNonZeroWithALineNamingTheFile) {
    const Breakage& b = GetParam();
    const fs::path content = CopyContent();
    // Only this one file is replaced; the rest of the copy stays valid, so the error must come
    // from it.
    WriteText(content / "scenes" / b.File, b.Text);
    RunResult r = Run(QUILLON_BIN, "--content-dir " + content.string());
    // Exactly 1 is expected: a crash would give another value, and the log must also name the file
    // and the reason.
    EXPECT_EQ(r.ExitCode, 1) << r.Stderr;
    const std::string named = "Content file 'scenes/" + std::string(b.File) + "'";
    EXPECT_NE(r.Log.find(named), std::string::npos) << r.Log;
    EXPECT_NE(r.Log.find(b.Expected), std::string::npos) << r.Log;
    EXPECT_EQ(r.Log.find(MAIN_ACTIVE), std::string::npos) << "broken content does not play";
    EXPECT_FALSE(r.Stderr.empty());
}

// The 300 opening brackets are matched by 300 closing ones, so that text is well formed and only
// its depth can be refused. The two defaultScene cases parse as well and fail on the value: 50 is
// not in the build list, and 0 is the boot scene. The last argument turns Name into the test's
// suffix, so names must be unique and hold only letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Breakages, BrokenContentTest,
    ::testing::Values(
        Breakage{"MainDoesNotParse", "Main.json", "{ \"roots\": [ { \"name\": ", "does not parse"},
        Breakage{"BootDoesNotParse", "Boot.json", "{ \"roots\": [] } trailing", "does not parse"},
        Breakage{"MainNestsTooDeep", "Main.json", std::string(300, '[') + std::string(300, ']'), "deeper than"},
        Breakage{"DefaultSceneOutsideTheBuildList", "Boot.json",
                  R"({ "roots": [ { "name": "Boot", "components": [ { "type": "VerifyVersion", "defaultScene": 50 } ] } ] })",
                  "field 'Boot.VerifyVersion.defaultScene': scene 50 cannot be loaded: it is not in the build list"},
        Breakage{"BootLoadsItself", "Boot.json",
                  R"({ "roots": [ { "name": "Boot", "components": [ { "type": "VerifyVersion", "defaultScene": 0 } ] } ] })",
                  "field 'Boot.VerifyVersion.defaultScene': scene 0 is the boot scene itself"}),
    [](const ::testing::TestParamInfo<Breakage>& info) { return std::string(info.param.Name); });

TEST_F(ContentRunTest, AnInstalledTreeRunsFromAnywhereAndWhenMoved) {
    const fs::path prefix = dir_ / "prefix";
    const std::string install = std::string(QUILLON_CMAKE) + " --install " + QUILLON_BUILD_DIR + " --prefix " +
                                prefix.string() + " >" + (dir_ / "install.txt").string() + " 2>&1";
    // The install output goes to a file and is printed only if the step fails.
    ASSERT_EQ(std::system(install.c_str()), 0) << ReadText(dir_ / "install.txt");
    ASSERT_TRUE(fs::is_regular_file(prefix / "bin" / "quillon"));
    ASSERT_TRUE(fs::is_regular_file(prefix / "share" / "quillon" / "content" / "scenes" / "build.json"));
    RunResult r = Run((prefix / "bin" / "quillon").string(), "");
    EXPECT_EQ(r.ExitCode, 0) << r.Stderr;
    EXPECT_NE(r.Log.find(MAIN_ACTIVE), std::string::npos) << r.Log;

    const fs::path moved = dir_ / "moved";
    // Renaming the whole tree keeps bin and share side by side but makes the install prefix stale,
    // so the content has to be found relative to the binary.
    fs::rename(prefix, moved);
    r = Run((moved / "bin" / "quillon").string(), "");
    EXPECT_EQ(r.ExitCode, 0) << r.Stderr;
    EXPECT_NE(r.Log.find(MAIN_ACTIVE), std::string::npos) << r.Log;

    // Without its content beside it, the binary says where it looked.
    fs::remove_all(moved / "share");
    r = Run((moved / "bin" / "quillon").string(), "");
    EXPECT_EQ(r.ExitCode, 1);
    // The hint is looked for on stderr, and the exit code of 1 shows that the installed binary
    // does not fall back to the source tree's content.
    EXPECT_NE(r.Stderr.find("--content-dir"), std::string::npos) << r.Stderr;
}

}  // namespace

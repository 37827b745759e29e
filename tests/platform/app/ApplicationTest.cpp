/*
 * Exercises the static Application interface: opening links, focus and pause listeners, quitting,
 * exception reports and the mobile flag. State lives in Application itself, so the fixture resets
 * it around each test, and a log capture lets tests check what was reported. Links pass a filter
 * first, and an accepted one is only logged unless desktop launching has been switched on, in
 * which case a program is started with the link. Listeners stay registered until their handle is
 * disposed.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/app/Application.h"
#include "platform/log/Log.h"

using namespace quillon::platform;

namespace {

// Resetting on both sides keeps listeners, launch settings and quit flags from leaking between
// tests, even when an earlier test ended on a failed assertion.
class ApplicationTest : public ::testing::Test {
protected:
    void SetUp() override { Application::ResetForTests(); }
    void TearDown() override { Application::ResetForTests(); }
    LogCapture log;
};

struct UrlCase {
    std::string Url;
    bool Accepted;
};

const std::vector<UrlCase> URL_CASES = {
    {"javascript:alert(1)", false},
    {"file:///etc/passwd", false},
    {"http://x", true},
    {"https://x", true},
    {" https://x", false},
    {"https://x ", false},
    {"HTTP://X", true},
    {"", false},
    {"https://", false},
    {"https:///path", false},
    {"http:x", false},
    {"httpx://x", false},
    {"ftp://x", false},
    {"https://x/a b", false},
    {"https://x/\n", false},
    {"https://x/$(reboot)", true},  // harmless: never goes near a shell
    {"https://x\"; rm -rf /", false},
    {"https://good.example@evil.example/", false},
    {"https://example.com:443/path?q=1#frag", true},
    {"https://:443", false},
    {"https://[::1]:8080/", true},
    {std::string("https://x/\0y", 12), false},
    {"https://x/" + std::string(9000, 'a'), false},
};

TEST_F(ApplicationTest, OpenUrlAcceptsOnlyHttpAndHttpsLinks) {
    for (const auto& c : URL_CASES) {
        // Clearing per link makes the counts below belong to this link alone.
        log.Clear();
        bool accepted = Application::OpenURL(c.Url);
        EXPECT_EQ(accepted, c.Accepted) << "url: " << c.Url;
        EXPECT_EQ(Application::IsOpenableUrl(c.Url), c.Accepted) << "url: " << c.Url;
        if (c.Accepted) {
            EXPECT_TRUE(log.Contains(LogLevel::Information, "Opening URL " + c.Url)) << c.Url;
            EXPECT_EQ(log.Count(LogLevel::Warning), 0u) << c.Url;
        } else {
            EXPECT_EQ(log.Count(LogLevel::Warning), 1u) << c.Url;
            EXPECT_FALSE(log.Contains("Opening URL")) << c.Url;
        }
    }
    // Headless: every accepted link was only logged.
    EXPECT_EQ(Application::UrlLaunchCount(), 0);
}

TEST_F(ApplicationTest, RefusedUrlIsLoggedPrintably) {
    // The refused link carries a raw escape character. The single log entry must show it as the
    // visible text \x1b, so that printing the log cannot drive a terminal.
    Application::OpenURL("javascript:\x1b[2Jx");
    auto entries = log.Entries();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].message.find('\x1b'), std::string::npos);
    EXPECT_NE(entries[0].message.find("\\x1b"), std::string::npos);
}

TEST_F(ApplicationTest, DesktopLaunchRunsTheProgramForAcceptedLinksOnly) {
    Application::SetDesktopUrlLaunching(true, "true");  // found on PATH, ignores its argument
    EXPECT_TRUE(Application::OpenURL("https://example.com/a;b&c=$(id)"));
    // The counter rises only when a program is started, so the refused file link below leaves it
    // at 1.
    EXPECT_EQ(Application::UrlLaunchCount(), 1);
    EXPECT_FALSE(Application::OpenURL("file:///etc/passwd"));
    EXPECT_EQ(Application::UrlLaunchCount(), 1);
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
}

TEST_F(ApplicationTest, DesktopLaunchPassesTheLinkAsOneVerbatimArgumentWithoutAShell) {
    namespace fs = std::filesystem;
    // The process id in the name keeps test processes running at the same time out of each other's
    // directory.
    fs::path dir = fs::temp_directory_path() / ("quillon-url-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    fs::path script = dir / "opener";
    fs::path out = dir / "args.txt";
    {
        // The inner scope closes the stream, so the script is completely written before it is made
        // executable and run.
        std::ofstream file(script);
        // The script reports its argument count and first argument. It writes to a temporary name
        // and then renames it, so the wait loop below cannot see the output file before its text
        // is complete.
        file << "#!/bin/sh\nprintf '%s|%s' \"$#\" \"$1\" > \"$QUILLON_URL_OUT.tmp\" && mv \"$QUILLON_URL_OUT.tmp\" \"$QUILLON_URL_OUT\"\n";
    }
    fs::permissions(script, fs::perms::owner_all);
    ::setenv("QUILLON_URL_OUT", out.c_str(), 1);

    const std::string url = "https://example.com/?q=$(touch${IFS}pwned);x=`id`&y=*";
    Application::SetDesktopUrlLaunching(true, script.string());
    // Backquotes and braces are refused outright; the rest of the link must arrive untouched.
    EXPECT_FALSE(Application::OpenURL(url));
    // A shell would run the substitution here and create a file called pwned. Passed directly as
    // an argument, the text stays literal.
    const std::string safeUrl = "https://example.com/?q=$(touch$IFS'pwned');x=*&y=1";
    ASSERT_TRUE(Application::OpenURL(safeUrl));

    // The launcher runs detached; wait for its report.
    for (int i = 0; i < 1000 && !fs::exists(out); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    // The wait lasts up to 1000 * 10 ms, about ten seconds. If no report appears, the text read
    // here is empty and the comparison fails.
    std::ifstream result(out);
    std::stringstream text;
    text << result.rdbuf();
    // The leading 1 shows the link was not split into several arguments. The two checks after it
    // look for the file a shell would have made, in the script's directory and in the working
    // directory.
    EXPECT_EQ(text.str(), "1|" + safeUrl);
    EXPECT_FALSE(fs::exists(dir / "pwned"));
    EXPECT_FALSE(fs::exists("pwned"));
    ::unsetenv("QUILLON_URL_OUT");
    fs::remove_all(dir);
}

TEST_F(ApplicationTest, DesktopLaunchWithMissingProgramLogsAnError) {
    Application::SetDesktopUrlLaunching(true, "/nonexistent/quillon-url-opener");
    // A program that cannot be found makes OpenURL return false although the link itself is
    // acceptable, and the launch is not counted.
    EXPECT_FALSE(Application::OpenURL("https://example.com"));
    EXPECT_EQ(Application::UrlLaunchCount(), 0);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "not found"));
}

TEST_F(ApplicationTest, FocusListenersHearOnlyRealChangesUntilDisposed) {
    std::vector<bool> heard;
    // The application starts focused, so raising true first is no change. The first false and the
    // later true are heard, the repeated false is dropped, and nothing arrives after Dispose.
    auto handle = Application::AddFocusListener([&](bool focus) { heard.push_back(focus); });
    Application::RaiseFocusChanged(true);  // already focused
    Application::RaiseFocusChanged(false);
    Application::RaiseFocusChanged(false);
    EXPECT_FALSE(Application::IsFocused());
    Application::RaiseFocusChanged(true);
    handle->Dispose();
    Application::RaiseFocusChanged(false);
    EXPECT_EQ(heard, (std::vector<bool>{false, true}));
}

TEST_F(ApplicationTest, ListenerRemovedDuringRaiseIsSkippedAndThrowingListenerDoesNotStopOthers) {
    std::vector<std::string> calls;
    // Declared ahead of the first listener because that lambda captures it by reference. It is
    // assigned before the first raise, so the lambda never dereferences an empty pointer.
    DisposablePtr second;
    auto first = Application::AddPauseListener([&](bool) {
        calls.push_back("first");
        second->Dispose();
    });
    second = Application::AddPauseListener([&](bool) { calls.push_back("second"); });
    auto thrower = Application::AddPauseListener([&](bool) { throw std::runtime_error("boom"); });
    auto last = Application::AddPauseListener([&](bool paused) { calls.push_back(paused ? "last:1" : "last:0"); });
    Application::RaisePauseChanged(true);
    // On this second raise the first listener disposes the same handle again, so a repeated
    // Dispose must do no harm.
    Application::RaisePauseChanged(false);
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "last:1", "first", "last:0"}));
    // The throwing listener stays registered after its first failure, so two raises give two
    // logged exceptions.
    EXPECT_EQ(log.Count(LogLevel::Exception), 2u);
    EXPECT_TRUE(log.Contains(LogLevel::Exception, "boom"));
}

TEST_F(ApplicationTest, QuitNotificationRunsOnceAndQuitRequestIsSeparate) {
    int quits = 0;
    auto handle = Application::AddQuitListener([&] { ++quits; });
    EXPECT_FALSE(Application::IsQuitRequested());
    // Quit only records the request and the exit code. Listeners run at RaiseQuitting, and a
    // second raise does not call them again.
    Application::Quit(3);
    EXPECT_TRUE(Application::IsQuitRequested());
    EXPECT_EQ(Application::QuitExitCode(), 3);
    EXPECT_EQ(quits, 0);  // the runner raises the notification when it closes
    Application::RaiseQuitting();
    Application::RaiseQuitting();
    EXPECT_EQ(quits, 1);
    EXPECT_TRUE(Application::IsQuitting());
}

TEST_F(ApplicationTest, UnhandledExceptionIsLoggedAndReachesListeners) {
    std::string message, trace;
    // The views are copied into strings here because the listener is promised nothing about how
    // long the reported text lives.
    auto handle = Application::AddUnhandledExceptionListener([&](std::string_view m, std::string_view t) {
        message = m;
        trace = t;
    });
    Application::ReportUnhandledException("NullReference in Foo", "at Foo()\nat Bar()");
    EXPECT_EQ(message, "NullReference in Foo");
    EXPECT_EQ(trace, "at Foo()\nat Bar()");
    EXPECT_TRUE(log.Contains(LogLevel::Exception, "NullReference in Foo"));

    handle->Dispose();
    // The message keeps its old value because the listener is gone, yet the exception is still
    // logged, so logging does not depend on having listeners.
    Application::ReportUnhandledException("second", "");
    EXPECT_EQ(message, "NullReference in Foo");
    EXPECT_TRUE(log.Contains(LogLevel::Exception, "second"));
}

TEST_F(ApplicationTest, MobileFlagFollowsPlatformUnlessTheRunnerSetsIt) {
    EXPECT_FALSE(Application::IsMobilePlatform());
    Application::SetPlatform(RuntimePlatform::Android);
    EXPECT_TRUE(Application::IsMobilePlatform());
    // An explicit flag wins over the platform in both directions: false while on Android, then
    // true while on Linux.
    Application::SetMobilePlatform(false);
    EXPECT_FALSE(Application::IsMobilePlatform());
    Application::SetPlatform(RuntimePlatform::Linux);
    Application::SetMobilePlatform(true);
    EXPECT_TRUE(Application::IsMobilePlatform());
    EXPECT_FALSE(Application::Version().empty());
}

}  // namespace

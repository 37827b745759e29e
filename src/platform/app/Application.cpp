/*
 * Keeps the process-wide application state and passes its changes on to listeners. Nearly
 * everything lives in one lazily created AppState that setters, getters and Raise functions share
 * without a lock; the quit request is the exception and uses atomics. Links take a longer path:
 * OpenURL checks the text, logs it, and, if desktop launching is on, resolves the launcher on PATH
 * and starts it through a double fork. Quit only records a request, whereas RaiseQuitting is what
 * marks the application as quitting and tells the listeners.
 */
#include "platform/app/Application.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <optional>
#include <vector>

#include <fmt/format.h>

#include "platform/log/Log.h"
#include "platform/reactive/CallbackList.h"

#ifndef QUILLON_VERSION
#define QUILLON_VERSION "0.1.0"
#endif

namespace quillon::platform {
namespace {

// In bytes; a link of exactly this length still passes.
constexpr std::size_t MAX_URL_LENGTH = 8192;

RuntimePlatform BuildPlatform() {
#if defined(__ANDROID__)
    return RuntimePlatform::Android;
#elif defined(__APPLE__)
    return RuntimePlatform::MacOS;
#elif defined(_WIN32)
    return RuntimePlatform::Windows;
#else
    return RuntimePlatform::Linux;
#endif
}

struct AppState {
    std::string Version = QUILLON_VERSION;
    RuntimePlatform Platform = BuildPlatform();
    // Empty means the answer follows Platform. Once set, it wins even if the platform is changed
    // later.
    std::optional<bool> Mobile;
    bool Focused = true;
    bool Playing = true;
    bool Quitting = false;
    std::string DataPath;
    bool DesktopUrls = false;
    std::string UrlProgram = "xdg-open";
    int UrlLaunches = 0;
    CallbackList<bool> FocusListeners;
    CallbackList<bool> PauseListeners;
    CallbackList<> QuitListeners;
    CallbackList<std::string_view, std::string_view> ExceptionListeners;
};

AppState& State() {
    static AppState state;
    return state;
}

// Kept out of AppState because Quit may come from another thread, and the fields there have no
// locking.
std::atomic<bool> g_quitRequested{false};
std::atomic<int> g_quitExitCode{0};

// Only text is lowered, so prefix must be given in lower case or it can never match. Letters are
// folded by hand, which keeps the result independent of the locale.
bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        char c = text[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != prefix[i]) return false;
    }
    return true;
}

// Printable and safe for a log line: control characters and non-ASCII bytes as \xNN, long input cut.
std::string Printable(std::string_view text) {
    std::string out;
    // Counts input bytes, not output. An escaped byte takes four characters, so the result can
    // reach 800 plus the dots.
    const std::size_t limit = 200;
    for (std::size_t i = 0; i < text.size() && i < limit; ++i) {
        auto c = static_cast<unsigned char>(text[i]);
        if (c < 0x20 || c >= 0x7f) {
            out += fmt::format("\\x{:02x}", c);
        } else {
            out += static_cast<char>(c);
        }
    }
    if (text.size() > limit) out += "...";
    return out;
}

// Finds an executable by name on PATH (or takes a path as given), before any fork.
std::optional<std::string> ResolveProgram(const std::string& program) {
    auto executable = [](const std::string& path) {
        struct stat info {};
        return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && ::access(path.c_str(), X_OK) == 0;
    };
    if (program.empty()) return std::nullopt;
    // A slash means a path, as in a shell, so PATH is not searched.
    if (program.find('/') != std::string::npos) {
        if (executable(program)) return program;
        return std::nullopt;
    }
    const char* path = std::getenv("PATH");
    // The fallback list applies only when PATH is unset; a PATH that is set but empty finds
    // nothing.
    std::string_view dirs = path ? path : "/usr/local/bin:/usr/bin:/bin";
    while (!dirs.empty()) {
        auto colon = dirs.find(':');
        std::string dir(dirs.substr(0, colon));
        dirs = colon == std::string_view::npos ? std::string_view{} : dirs.substr(colon + 1);
        // An empty entry traditionally means the current directory. It is skipped, so "/a::/b"
        // tries just /a and /b.
        if (dir.empty()) continue;
        std::string candidate = dir + "/" + program;
        if (executable(candidate)) return candidate;
    }
    return std::nullopt;
}

// Starts `program url` detached from us: a short-lived child forks the launcher and exits, so
// nothing is left to reap. Everything the children need is prepared before the fork.
bool LaunchDetached(const std::string& program, const std::string& url) {
    auto resolved = ResolveProgram(program);
    if (!resolved) {
        Log::Error(fmt::format("Cannot open URL: the program \"{}\" was not found", Printable(program)));
        return false;
    }
    // execv takes pointers to mutable characters, hence the local copies. The launcher sees the
    // configured name as its argv[0], while file is the resolved path that gets executed.
    std::string arg0 = program;
    std::string arg1 = url;
    std::vector<char*> argv{arg0.data(), arg1.data(), nullptr};
    const char* file = resolved->c_str();
    // If this fails the launch goes on, and the launcher simply keeps our standard streams.
    int devNull = ::open("/dev/null", O_RDWR | O_CLOEXEC);

    pid_t child = ::fork();
    if (child < 0) {
        if (devNull >= 0) ::close(devNull);
        Log::Error(fmt::format("Cannot open URL: fork failed (errno {})", errno));
        return false;
    }
    // The children make only plain system calls. Another thread may have held the allocator's lock
    // at the fork, so allocating or logging here could hang. They leave with _exit, which does not
    // flush stdio buffers copied from the parent or run its exit handlers.
    if (child == 0) {
        pid_t grandchild = ::fork();
        // The grandchild gets its own session, so signals from our terminal, such as Ctrl+C, do
        // not reach it.
        if (grandchild == 0) {
            ::setsid();
            // The copies made by dup2 do not inherit close-on-exec, so they survive execv while
            // devNull itself is closed by it.
            if (devNull >= 0) {
                ::dup2(devNull, STDIN_FILENO);
                ::dup2(devNull, STDOUT_FILENO);
                ::dup2(devNull, STDERR_FILENO);
            }
            ::execv(file, argv.data());
            ::_exit(127);
        }
        ::_exit(grandchild < 0 ? 1 : 0);
    }
    if (devNull >= 0) ::close(devNull);
    int status = 0;
    // A signal can interrupt the wait, which is then repeated. It is short, because the child
    // exits right after its own fork and does not wait for the launcher.
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    // The status tells only whether the second fork worked. A failing execv ends the grandchild
    // with 127, which is not seen here, so true means the launcher process was created, not that a
    // page opened.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        Log::Error("Cannot open URL: the launcher could not be started");
        return false;
    }
    return true;
}

}  // namespace

std::string_view ToString(RuntimePlatform platform) {
    switch (platform) {
        case RuntimePlatform::Linux: return "Linux";
        case RuntimePlatform::Windows: return "Windows";
        case RuntimePlatform::MacOS: return "MacOS";
        case RuntimePlatform::Android: return "Android";
        case RuntimePlatform::IOS: return "IOS";
        case RuntimePlatform::WebGL: return "WebGL";
    }
    // Reached only by a value cast from outside the enum.
    return "Unknown";
}

const std::string& Application::Version() { return State().Version; }
void Application::SetVersion(std::string version) { State().Version = std::move(version); }

RuntimePlatform Application::Platform() { return State().Platform; }
void Application::SetPlatform(RuntimePlatform platform) { State().Platform = platform; }

bool Application::IsMobilePlatform() {
    auto& state = State();
    if (state.Mobile) return *state.Mobile;
    return state.Platform == RuntimePlatform::Android || state.Platform == RuntimePlatform::IOS;
}
void Application::SetMobilePlatform(bool mobile) { State().Mobile = mobile; }

bool Application::IsFocused() { return State().Focused; }
bool Application::IsPlaying() { return State().Playing; }
void Application::SetPlaying(bool playing) { State().Playing = playing; }
bool Application::IsQuitting() { return State().Quitting; }

void Application::Quit(int exitCode) {
    // The code is stored before the flag, so a thread that sees the request also reads the exit
    // code belonging to it. With repeated calls the last code stands.
    g_quitExitCode.store(exitCode);
    g_quitRequested.store(true);
}
bool Application::IsQuitRequested() { return g_quitRequested.load(); }
int Application::QuitExitCode() { return g_quitExitCode.load(); }

bool Application::IsOpenableUrl(std::string_view url) {
    if (url.empty() || url.size() > MAX_URL_LENGTH) return false;
    for (char ch : url) {
        auto c = static_cast<unsigned char>(ch);
        // Printable ASCII only: no blanks, control characters or raw non-ASCII bytes, and none of
        // the characters that never appear unescaped in a link.
        if (c <= 0x20 || c >= 0x7f) return false;
        switch (c) {
            case '"': case '<': case '>': case '\\': case '^': case '`': case '{': case '|': case '}':
                return false;
            default: break;
        }
    }
    std::size_t schemeLength = 0;
    if (StartsWithNoCase(url, "https://")) {
        schemeLength = 8;
    } else if (StartsWithNoCase(url, "http://")) {
        schemeLength = 7;
    } else {
        return false;
    }
    std::string_view rest = url.substr(schemeLength);
    // The authority ends at the first slash, question mark or hash, or at the end of the text. An
    // @ further on, in a path or query, is therefore allowed.
    std::string_view authority = rest.substr(0, rest.find_first_of("/?#"));
    // A user name in front of the host only serves to disguise where a link goes.
    if (authority.find('@') != std::string_view::npos) return false;
    // Cuts off the port: "host:80" gives "host", ":80" gives an empty host and is refused, and
    // without a colon the whole authority stays. A bracketed literal such as "[::1]" contains
    // colons of its own, so the next line takes it uncut.
    std::string_view host = authority.substr(0, authority.rfind(':'));
    if (authority.starts_with('[')) host = authority;  // bracketed IPv6 literal
    return !host.empty();
}

bool Application::OpenURL(std::string_view url) {
    if (!IsOpenableUrl(url)) {
        Log::Warning(fmt::format("Refused to open URL \"{}\": only http and https links are opened",
                                 Printable(url)));
        return false;
    }
    // The view need not end in a zero byte, and the launcher needs an owned string. Logging it raw
    // cannot break the log line, since the check has ruled out control characters.
    std::string link(url);
    Log::Info("Opening URL " + link);
    auto& state = State();
    // Accepted but only logged, so the launch count stays as it is.
    if (!state.DesktopUrls) return true;
    if (!LaunchDetached(state.UrlProgram, link)) return false;
    ++state.UrlLaunches;
    return true;
}

void Application::SetDesktopUrlLaunching(bool enabled, std::string program) {
    auto& state = State();
    state.DesktopUrls = enabled;
    state.UrlProgram = std::move(program);
}

int Application::UrlLaunchCount() { return State().UrlLaunches; }

const std::string& Application::PersistentDataPath() { return State().DataPath; }
void Application::SetPersistentDataPath(std::string path) { State().DataPath = std::move(path); }

DisposablePtr Application::AddFocusListener(FocusCallback callback) {
    return State().FocusListeners.Add(std::move(callback));
}
DisposablePtr Application::AddPauseListener(PauseCallback callback) {
    return State().PauseListeners.Add(std::move(callback));
}
DisposablePtr Application::AddQuitListener(QuitCallback callback) {
    return State().QuitListeners.Add(std::move(callback));
}
DisposablePtr Application::AddUnhandledExceptionListener(UnhandledExceptionCallback callback) {
    return State().ExceptionListeners.Add(std::move(callback));
}

void Application::RaiseFocusChanged(bool hasFocus) {
    auto& state = State();
    if (state.Focused == hasFocus) return;
    // Stored before the listeners run, so IsFocused already gives the new value inside a callback.
    state.Focused = hasFocus;
    state.FocusListeners.Invoke(hasFocus);
}

// Unlike focus, no pause state is kept, so repeated calls with the same value reach the listeners
// again.
void Application::RaisePauseChanged(bool paused) { State().PauseListeners.Invoke(paused); }

void Application::RaiseQuitting() {
    auto& state = State();
    if (state.Quitting) return;
    // Set before the listeners run: they see IsQuitting as true, and one that raises quitting
    // again returns at the check above instead of recursing.
    state.Quitting = true;
    state.QuitListeners.Invoke();
}

void Application::ReportUnhandledException(std::string_view message, std::string_view stackTrace) {
    if (stackTrace.empty()) {
        Log::Exception(message);
    } else {
        Log::Exception(fmt::format("{}\n{}", message, stackTrace));
    }
    // Listeners get message and trace separately, as views into the caller's text; one that keeps
    // them must copy.
    State().ExceptionListeners.Invoke(message, stackTrace);
}

void Application::ResetForTests() {
    // Fields are reset one by one, so a new AppState field needs its own line here. The quit
    // atomics live outside the struct and are reset last.
    auto& state = State();
    state.FocusListeners.Clear();
    state.PauseListeners.Clear();
    state.QuitListeners.Clear();
    state.ExceptionListeners.Clear();
    state.Version = QUILLON_VERSION;
    state.Platform = BuildPlatform();
    state.Mobile.reset();
    state.Focused = true;
    state.Playing = true;
    state.Quitting = false;
    state.DataPath.clear();
    state.DesktopUrls = false;
    state.UrlProgram = "xdg-open";
    state.UrlLaunches = 0;
    g_quitRequested.store(false);
    g_quitExitCode.store(0);
}

}  // namespace quillon::platform

#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "platform/reactive/Disposable.h"

namespace quillon::platform {

enum class RuntimePlatform { Linux, Windows, MacOS, Android, IOS, WebGL };

std::string_view ToString(RuntimePlatform platform);

// The running application as the game sees it: its version and platform, its focus, pause and
// quit notifications, unhandled exceptions, opening links, and where it keeps its data.
// The runner (headless or desktop) sets the state and raises the notifications; the engine's frame
// loop calls the Raise functions (and also tells behaviours itself). Main thread only, except
// Quit and IsQuitRequested.
class Application {
public:
    using FocusCallback = std::function<void(bool hasFocus)>;
    using PauseCallback = std::function<void(bool paused)>;
    using QuitCallback = std::function<void()>;
    using UnhandledExceptionCallback = std::function<void(std::string_view message, std::string_view stackTrace)>;

    // Version text, by default the project's version.
    static const std::string& Version();
    static void SetVersion(std::string version);

    static RuntimePlatform Platform();
    static void SetPlatform(RuntimePlatform platform);
    // True on phone platforms unless the runner said otherwise with SetMobilePlatform.
    static bool IsMobilePlatform();
    static void SetMobilePlatform(bool mobile);

    static bool IsFocused();
    static bool IsPlaying();
    static void SetPlaying(bool playing);
    // Set once the quit notification was raised.
    static bool IsQuitting();

    // Asks the runner to close the application at the end of the frame. Any thread.
    static void Quit(int exitCode = 0);
    static bool IsQuitRequested();
    static int QuitExitCode();

    // Opens an http or https link in the player's browser. Anything else (other schemes, blanks,
    // control characters, no host) is refused with a warning. Without a desktop the link is only
    // logged ("Opening URL ..."). Returns whether the link was accepted.
    static bool OpenURL(std::string_view url);
    static bool IsOpenableUrl(std::string_view url);
    // The desktop runner turns this on to hand accepted links to `program` (xdg-open by default),
    // started directly with the link as its one argument, never through a shell.
    static void SetDesktopUrlLaunching(bool enabled, std::string program = "xdg-open");
    // How many links were handed to a launcher program since start (or the last reset).
    static int UrlLaunchCount();

    // Data folder of the player's saves; set by the runner.
    static const std::string& PersistentDataPath();
    static void SetPersistentDataPath(std::string path);

    static DisposablePtr AddFocusListener(FocusCallback callback);
    static DisposablePtr AddPauseListener(PauseCallback callback);
    static DisposablePtr AddQuitListener(QuitCallback callback);
    static DisposablePtr AddUnhandledExceptionListener(UnhandledExceptionCallback callback);

    // Focus changes are raised only when the focus really changes.
    static void RaiseFocusChanged(bool hasFocus);
    static void RaisePauseChanged(bool paused);
    // Raised once per run; later calls do nothing.
    static void RaiseQuitting();
    // An exception nobody caught: always logged at exception level, then the listeners hear it.
    static void ReportUnhandledException(std::string_view message, std::string_view stackTrace);

    // Back to the start-up state: default version and platform, focused, playing, no listeners.
    static void ResetForTests();
};

}  // namespace quillon::platform

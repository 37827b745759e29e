/*
 * Connects the engine to an SDL window and paces the frames. Each pass of Run hands the waiting
 * events to the input bridge, applies the game's screen and cursor requests, and steps the engine;
 * drawing happens inside that step through the hook added in the constructor. Presenting is a
 * separate last step, so a screenshot can be taken from the finished frame before it is shown.
 */
#include "frontend/DesktopRunner.h"

#include <algorithm>

#include "frontend/DesktopWindow.h"
#include "frontend/FontMetrics.h"
#include "platform/app/Application.h"
#include "platform/app/Screen.h"
#include "platform/log/Log.h"
#include "platform/loop/Engine.h"
#include "platform/ui/graphics/TextMetrics.h"

namespace quillon::frontend {

using platform::Log;

DesktopRunner::DesktopRunner(DesktopWindow& window, platform::Engine& engine)
    : window_(window), engine_(engine), drawer_(window.Renderer()), input_(window.Window(), window.Renderer()) {
    std::string fontError;
    if (auto metrics = FontMetrics::Open(fontError)) {
        // Remembered in metricsSet_, so the destructor takes back only metrics that this runner
        // installed.
        platform::TextMetrics::Set(metrics);
        metricsSet_ = true;
    } else {
        Log::Error("The window has no font: " + fontError + "; text is laid out with fixed widths and not drawn. "
                   "Install fonts-dejavu-core to see it.");
    }
    int w = 0, h = 0;
    window_.OutputSize(w, h);
    if (w > 0 && h > 0) platform::Screen::SetSize(w, h);
    SDL_DisplayMode mode;
    // SDL gives a negative index when it cannot tell the display; the first display is used then.
    if (SDL_GetDesktopDisplayMode(std::max(0, SDL_GetWindowDisplayIndex(window_.Window())), &mode) == 0) {
        platform::Screen::SetDisplaySize(mode.w, mode.h);
    }
    // Requests made up to here count as handled, so FollowScreenRequests reacts only to later
    // ones.
    resolutionRequests_ = platform::Screen::ResolutionRequestCount();
    drawHook_ = engine_.AddPhaseHook(platform::EnginePhase::Draw, [this] {
        if (input_.Minimised()) return;
        drawer_.Draw();
        ++framesDrawn_;
    });
}

DesktopRunner::~DesktopRunner() {
    // The hook holds a pointer to this runner, and the engine is not owned here, so it must be
    // gone before the drawer and input are destroyed.
    if (drawHook_) drawHook_->Dispose();
    if (metricsSet_) platform::TextMetrics::Reset();
}

void DesktopRunner::FollowScreenRequests() {
    const int requests = platform::Screen::ResolutionRequestCount();
    if (requests != resolutionRequests_) {
        resolutionRequests_ = requests;
        SDL_SetWindowFullscreen(window_.Window(), platform::Screen::FullScreen() ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
        if (!platform::Screen::FullScreen()) {
            // The size is set only after leaving full screen, where it applies to the normal
            // window.
            SDL_SetWindowSize(window_.Window(), platform::Screen::Width(), platform::Screen::Height());
        }
    }
    if (platform::Cursor::Visible() != cursorVisible_) {
        cursorVisible_ = platform::Cursor::Visible();
        SDL_ShowCursor(cursorVisible_ ? SDL_ENABLE : SDL_DISABLE);
    }
}

void DesktopRunner::Frame(std::optional<double> seconds) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) input_.Handle(e, engine_);
    FollowScreenRequests();
    if (seconds) {
        engine_.Step(*seconds);
    } else {
        engine_.StepRealtime();
    }
}

void DesktopRunner::Present() { SDL_RenderPresent(window_.Renderer()); }

bool DesktopRunner::Run(const DesktopRunSettings& settings, std::string& error) {
    const int refresh = window_.RefreshRate();
    // A 144 Hz display is held to 60 and a 50 Hz one runs at 50; an unknown rate (0) gives 60.
    const int fps = refresh > 0 ? std::min(refresh, DesktopRunSettings::MAX_FRAMES_PER_SECOND)
                                : DesktopRunSettings::MAX_FRAMES_PER_SECOND;
    const double frameSeconds = 1.0 / static_cast<double>(fps);
    const double ticks = static_cast<double>(SDL_GetPerformanceFrequency());
    const Uint64 start = SDL_GetPerformanceCounter();
    auto since = [ticks](Uint64 from) { return static_cast<double>(SDL_GetPerformanceCounter() - from) / ticks; };
    while (true) {
        const Uint64 frameStart = SDL_GetPerformanceCounter();
        Frame();
        // Closing or quitting ends the run before the screenshot branch, so no picture is written
        // then and the result is still true.
        if (input_.CloseRequested() || platform::Application::IsQuitRequested()) break;
        // Checked after the frame, so even a limit of 0 seconds plays one frame.
        const bool over = settings.Seconds && since(start) >= *settings.Seconds;
        if (over && !settings.ScreenshotPath.empty()) {
            if (!DesktopWindow::SavePng(window_.Renderer(), settings.ScreenshotPath, error)) return false;
            Log::Info("Screenshot written to '" + settings.ScreenshotPath + "'");
            break;
        }
        Present();
        if (over) break;
        const double left = frameSeconds - since(frameStart);
        // At 60 frames per second a frame has 16.67 ms; after 10.2 ms of work 6.47 remain, cut to
        // a wait of 6 ms. A frame that ran over does not wait, and the lost time is not made up.
        if (left > 0.0) SDL_Delay(static_cast<Uint32>(left * 1000.0));
    }
    return true;
}

}  // namespace quillon::frontend

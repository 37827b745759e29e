#pragma once

#include <memory>
#include <optional>
#include <string>

#include "frontend/FrameDrawer.h"
#include "frontend/InputBridge.h"
#include "platform/reactive/Disposable.h"

namespace quillon::platform {
class Engine;
}

namespace quillon::frontend {

class DesktopWindow;

struct DesktopRunSettings {
    static constexpr int MAX_FRAMES_PER_SECOND = 60;
    std::optional<double> Seconds;  // of play, then close
    std::string ScreenshotPath;     // written after Seconds (then close)
};

// The desktop frame loop over one engine and one window: takes SDL's events, steps the wall
// clock, draws in the engine's draw phase, presents, and holds the pace at the display's rate or
// 60 frames per second, whichever is lower. The window's fonts give the UI its text measures
// while the runner lives.
class DesktopRunner {
public:
    DesktopRunner(DesktopWindow& window, platform::Engine& engine);
    ~DesktopRunner();
    DesktopRunner(const DesktopRunner&) = delete;
    DesktopRunner& operator=(const DesktopRunner&) = delete;

    // Runs until the window closes, the game asks to quit, or the seconds are over (writing the
    // screenshot first). Returns false with `error` when the screenshot could not be written.
    bool Run(const DesktopRunSettings& settings, std::string& error);
    // One frame: events, a step of `seconds` (the wall clock when not given), drawing. Not presented.
    void Frame(std::optional<double> seconds = std::nullopt);
    void Present();

    bool CloseRequested() const { return input_.CloseRequested(); }
    FrameDrawer& Drawer() { return drawer_; }
    int FramesDrawn() const { return framesDrawn_; }

private:
    void FollowScreenRequests();

    DesktopWindow& window_;
    platform::Engine& engine_;
    FrameDrawer drawer_;
    InputBridge input_;
    platform::DisposablePtr drawHook_;
    int resolutionRequests_ = 0;
    bool cursorVisible_ = true;
    bool metricsSet_ = false;
    int framesDrawn_ = 0;
};

}  // namespace quillon::frontend

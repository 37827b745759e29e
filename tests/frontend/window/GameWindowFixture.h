#pragma once

#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

#include "core/GameTypes.h"
#include "frontend/DesktopRunner.h"
#include "frontend/DesktopWindow.h"
#include "frontend/ScreenPixels.h"
#include "platform/content/Resources.h"
#include "platform/content/SceneLoader.h"
#include "platform/rendering/Camera.h"
#include "platform/scene/SceneManager.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/time/Clock.h"
#include "platform/ui/graphics/Image.h"
#include "platform/ui/layout/RectTransform.h"
#include "support/EngineFixture.h"
#include "ui/hud/UIManager.h"

namespace quillon::testing {

// The shipped game in a real window on the virtual display, driven in process: frames are
// stepped at 1/60 s and drawn, pictures are written and read back, and the player's mouse and
// keyboard reach the game through the window's own event queue. With QUILLON_SCREENS_DIR set the
// pictures are kept there.
class GameWindowFixture : public ::testing::Test {
protected:
    static constexpr int WIDTH = frontend::WindowSettings::DEFAULT_WIDTH;
    static constexpr int HEIGHT = frontend::WindowSettings::DEFAULT_HEIGHT;

    void SetUp() override {
        std::string why;
        window_ = frontend::DesktopWindow::Open(frontend::WindowSettings{}, why);
        if (!window_) GTEST_SKIP() << "no window can be opened here (run under xvfb-run): " << why;
        const char* keep = std::getenv("QUILLON_SCREENS_DIR");
        keep_ = keep && *keep;
        dir_ = keep_ ? std::filesystem::path(keep)
                     : std::filesystem::temp_directory_path() / ("quillon-screens-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir_);
        StartWorld();
    }
    void TearDown() override {
        StopWorld();
        window_.reset();
        if (!keep_ && !dir_.empty()) std::filesystem::remove_all(dir_);
    }

    void StartWorld() {
        world_ = std::make_unique<EngineWorld>();
        RegisterGameTypes();
        platform::Resources::SetContentRoot(QUILLON_CONTENT_DIR);
        runner_ = std::make_unique<frontend::DesktopRunner>(*window_, world_->Engine());
    }
    void StopWorld() {
        runner_.reset();
        world_.reset();
        platform::Resources::UnloadAll();
    }

    // Frames of `seconds` each (1/60 s; longer ones pass waits of game time in fewer drawn frames).
    void Frames(int count, double seconds = 1.0 / 60.0) {
        for (int i = 0; i < count; ++i) {
            runner_->Frame(seconds);
            runner_->Present();
        }
    }
    // Frames until `done` holds (true) or `limit` frames have passed (false).
    template <typename Done>
    bool FramesUntil(Done done, int limit, double seconds = 1.0 / 60.0) {
        for (int i = 0; i < limit; ++i) {
            if (done()) return true;
            Frames(1, seconds);
        }
        return done();
    }
    // The main scene from the build list, stepped until the base HUD shows (at most 5 s).
    bool StartGame() {
        platform::SceneLoader::RegisterBuildScenes();
        platform::SceneManager::LoadScene("Main");
        return FramesUntil(
            [] {
                UIManager* ui = UIManager::Instance();
                return ui && ui->MainUI.Get() && ui->MainUI->ActiveSelf();
            },
            300);
    }
    // One more frame, drawn and written to `<name>.png`, then read back.
    SDL_Surface* Shot(const std::string& name) {
        runner_->Frame(1.0 / 60.0);
        const std::filesystem::path file = dir_ / (name + ".png");
        std::string why;
        EXPECT_TRUE(frontend::DesktopWindow::SavePng(window_->Renderer(), file.string(), why)) << why;
        runner_->Present();
        SDL_Surface* shot = IMG_Load(file.c_str());
        EXPECT_NE(shot, nullptr) << IMG_GetError();
        if (shot) {
            EXPECT_EQ(shot->w, WIDTH);
            EXPECT_EQ(shot->h, HEIGHT);
        }
        return shot;
    }

    // Where a world point shows, in engine screen pixels.
    static platform::Vector2 OnScreen(platform::Vector3 world) {
        const platform::Vector3 p = platform::Camera::Main()->WorldToScreenPoint(world);
        return {p.x, p.y};
    }
    static ScreenBox Around(platform::Vector2 centre, float half) {
        return {centre.x - half, centre.y - half, centre.x + half, centre.y + half};
    }
    static ScreenBox RectOf(platform::GameObject* go) {
        const platform::Rect r = go->GetComponent<platform::RectTransform>()->ScreenRect();
        return {r.X, r.Y, r.X + r.Width, r.Y + r.Height};
    }
    static platform::Vector2 Centre(const ScreenBox& box) {
        return {(box.Left + box.Right) / 2.0f, (box.Bottom + box.Top) / 2.0f};
    }
    static platform::Color ImageColour(platform::GameObject* go) {
        return go->GetComponent<platform::Image>()->GetColor();
    }
    static bool OnTheScreen(const ScreenBox& box) {
        return box.Left >= 0.0f && box.Bottom >= 0.0f && box.Right <= WIDTH && box.Top <= HEIGHT;
    }

    // A left click at an engine screen point, through the window's own event queue.
    void Click(platform::Vector2 at) {
        PushMouse(SDL_MOUSEMOTION, at);
        PushMouse(SDL_MOUSEBUTTONDOWN, at);
        Frames(1);
        PushMouse(SDL_MOUSEBUTTONUP, at);
        Frames(2);
    }
    void Click(platform::GameObject* go) { Click(Centre(RectOf(go))); }
    void PushMouse(Uint32 type, platform::Vector2 at) {
        SDL_Event e;
        std::memset(&e, 0, sizeof e);
        e.type = type;
        const int x = static_cast<int>(at.x);
        const int y = HEIGHT - 1 - static_cast<int>(at.y);
        if (type == SDL_MOUSEMOTION) {
            e.motion.windowID = SDL_GetWindowID(window_->Window());
            e.motion.x = x;
            e.motion.y = y;
        } else {
            e.button.windowID = SDL_GetWindowID(window_->Window());
            e.button.button = SDL_BUTTON_LEFT;
            e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
            e.button.clicks = 1;
            e.button.x = x;
            e.button.y = y;
        }
        ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    }
    // A key pressed or released, through the window's own event queue.
    void PushKey(SDL_Scancode key, bool down) {
        SDL_Event e;
        std::memset(&e, 0, sizeof e);
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.windowID = SDL_GetWindowID(window_->Window());
        e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
        e.key.keysym.scancode = key;
        e.key.keysym.sym = SDL_GetKeyFromScancode(key);
        ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    }
    // A key held for `frames` frames.
    void HoldKey(SDL_Scancode key, int frames) {
        PushKey(key, true);
        Frames(frames);
        PushKey(key, false);
        Frames(1);
    }
    // A window event (focus, minimise, ...) as the window system sends it.
    void PushWindowEvent(SDL_WindowEventID event) {
        SDL_Event e;
        std::memset(&e, 0, sizeof e);
        e.type = SDL_WINDOWEVENT;
        e.window.windowID = SDL_GetWindowID(window_->Window());
        e.window.event = static_cast<Uint8>(event);
        ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    }

    std::string Errors() const {
        std::string text;
        for (const auto& e : world_->Logs().Entries()) {
            if (e.level >= platform::LogLevel::Error) text += e.message + "\n";
        }
        return text;
    }

    platform::ScopedPreferencesStore prefs_;
    platform::ScopedManualClock clock_{platform::DateTime(2026, 3, 5, 12, 0, 0, platform::DateTimeKind::Utc)};
    std::unique_ptr<frontend::DesktopWindow> window_;
    std::unique_ptr<EngineWorld> world_;
    std::unique_ptr<frontend::DesktopRunner> runner_;
    std::filesystem::path dir_;
    bool keep_ = false;
};

}  // namespace quillon::testing

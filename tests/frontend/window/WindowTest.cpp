#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

#include "frontend/DesktopRunner.h"
#include "frontend/DesktopWindow.h"
#include "frontend/FrontendTestScene.h"

using namespace quillon::platform;
using quillon::frontend::DesktopRunner;
using quillon::frontend::DesktopWindow;
using quillon::frontend::WindowSettings;
using quillon::testing::FrontendFixture;

namespace {

namespace fs = std::filesystem;

// A real window on the display (the test runs under xvfb-run); skipped where none can be opened.
class WindowTest : public FrontendFixture {
protected:
    void SetUp() override {
        std::string why;
        WindowSettings settings;
        settings.Width = WIDTH;
        settings.Height = HEIGHT;
        window_ = DesktopWindow::Open(settings, why);
        if (!window_) GTEST_SKIP() << "no window can be opened here (run under xvfb-run): " << why;
        dir_ = fs::temp_directory_path() / ("quillon-window-" + std::to_string(::getpid()));
        fs::create_directories(dir_);
    }
    void TearDown() override {
        runner_.reset();
        window_.reset();
        if (!dir_.empty()) fs::remove_all(dir_);
    }

    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            runner_->Frame(1.0 / 60.0);
            runner_->Present();
        }
    }
    // A synthesised left-button event at an engine screen point.
    void PushMouse(Uint32 type, Vector2 screen) {
        SDL_Event e;
        std::memset(&e, 0, sizeof e);
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.windowID = SDL_GetWindowID(window_->Window());
            e.motion.x = static_cast<int>(screen.x);
            e.motion.y = HEIGHT - 1 - static_cast<int>(screen.y);
        } else {
            e.button.windowID = SDL_GetWindowID(window_->Window());
            e.button.button = SDL_BUTTON_LEFT;
            e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
            e.button.clicks = 1;
            e.button.x = static_cast<int>(screen.x);
            e.button.y = HEIGHT - 1 - static_cast<int>(screen.y);
        }
        ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    }

    std::unique_ptr<DesktopWindow> window_;
    std::unique_ptr<DesktopRunner> runner_;
    fs::path dir_;
};

TEST_F(WindowTest, AScreenshotShowsTheBoxAndTheButtonWhereTheyAre) {
    BuildScene();
    runner_ = std::make_unique<DesktopRunner>(*window_, Engine());
    Frames(3);
    const fs::path file = dir_ / "scene.png";
    std::string why;
    ASSERT_TRUE(DesktopWindow::SavePng(window_->Renderer(), file.string(), why)) << why;
    SDL_Surface* shot = IMG_Load(file.c_str());
    ASSERT_NE(shot, nullptr) << IMG_GetError();
    ASSERT_EQ(shot->w, WIDTH);
    ASSERT_EQ(shot->h, HEIGHT);
    EXPECT_TRUE(ShadeOf(PixelAt(shot, BoxOnScreen()), BOX));
    EXPECT_TRUE(ShadeOf(PixelAt(shot, ButtonOnScreen({-100.0f, 30.0f})), BUTTON, 0.99f));
    EXPECT_TRUE(ShadeOf(PixelAt(shot, {10.0f, 10.0f}), BACKGROUND, 0.99f));
    EXPECT_TRUE(ShadeOf(PixelAt(shot, {WIDTH - 10.0f, HEIGHT - 10.0f}), BACKGROUND, 0.99f));
    SDL_FreeSurface(shot);
}

TEST_F(WindowTest, AMouseClickOnTheButtonRunsItsClickListenerOnce) {
    Button* button = BuildScene();
    int clicks = 0;
    button->OnClick.AddListener([&clicks] { ++clicks; });
    runner_ = std::make_unique<DesktopRunner>(*window_, Engine());
    Frames(2);
    PushMouse(SDL_MOUSEMOTION, ButtonOnScreen());
    PushMouse(SDL_MOUSEBUTTONDOWN, ButtonOnScreen());
    Frames(1);
    EXPECT_EQ(clicks, 0);
    PushMouse(SDL_MOUSEBUTTONUP, ButtonOnScreen());
    Frames(2);
    EXPECT_EQ(clicks, 1);

    // A press on the button released elsewhere is no click.
    PushMouse(SDL_MOUSEBUTTONDOWN, ButtonOnScreen());
    Frames(1);
    PushMouse(SDL_MOUSEMOTION, {20.0f, 900.0f});
    PushMouse(SDL_MOUSEBUTTONUP, {20.0f, 900.0f});
    Frames(2);
    EXPECT_EQ(clicks, 1);
}

TEST_F(WindowTest, ClosingTheWindowEndsTheRun) {
    BuildScene();
    runner_ = std::make_unique<DesktopRunner>(*window_, Engine());
    SDL_Event e;
    std::memset(&e, 0, sizeof e);
    e.type = SDL_QUIT;
    SDL_PushEvent(&e);
    quillon::frontend::DesktopRunSettings settings;
    settings.Seconds = 30.0;  // ended by the close long before
    std::string why;
    EXPECT_TRUE(runner_->Run(settings, why)) << why;
    EXPECT_TRUE(runner_->CloseRequested());
    EXPECT_LE(runner_->FramesDrawn(), 2);
}

}  // namespace

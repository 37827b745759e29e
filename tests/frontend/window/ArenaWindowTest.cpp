/*
 * Plays the test arena in a real window for 14 simulated seconds and then judges the picture
 * alone: it counts pixels near the colours of the knight, the grunts and the two globes. SetUp
 * opens the window first, since the runner is built on it, and loads the scene before the first
 * frame. The picture travels through a PNG file in a temporary directory and is read back with
 * SDL_image before the counting. TearDown drops the runner before the window it refers to.
 */
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

#include "combat/enemies/Enemy.h"
#include "combat/world/WaveSpawner.h"
#include "core/GameTypes.h"
#include "frontend/DesktopRunner.h"
#include "frontend/DesktopWindow.h"
#include "frontend/ScreenPixels.h"
#include "platform/content/Resources.h"
#include "platform/content/SceneLoader.h"
#include "platform/math/Random.h"
#include "platform/object/GameObject.h"
#include "platform/scene/SceneManager.h"
#include "platform/app/Screen.h"
#include "support/EngineFixture.h"

using namespace quillon;
using namespace quillon::platform;
using quillon::frontend::DesktopRunner;
using quillon::frontend::DesktopWindow;
using quillon::frontend::WindowSettings;
using quillon::testing::CountShade;
using quillon::testing::Hex;
using quillon::testing::ScreenBox;

namespace {

namespace fs = std::filesystem;

// The test arena in a real window, mid-fight: the knight in the middle, the wave closing in, and
// the HUD's health and mana globes in the lower corners. QUILLON_ARENA_SHOT=<file> keeps the picture.
class ArenaWindowTest : public quillon::testing::EngineFixture {
protected:
    static constexpr int WIDTH = 960;
    static constexpr int HEIGHT = 540;

    void SetUp() override {
        std::string why;
        WindowSettings settings;
        settings.Width = WIDTH;
        settings.Height = HEIGHT;
        window_ = DesktopWindow::Open(settings, why);
        // The skip returns from SetUp at once, so runner_ and dir_ stay empty; TearDown still runs
        // and has to cope with that.
        if (!window_) GTEST_SKIP() << "no window can be opened here (run under xvfb-run): " << why;
        Screen::SetSize(WIDTH, HEIGHT);
        RegisterGameTypes();
        Resources::SetContentRoot(QUILLON_CONTENT_DIR);
        // Seeded before the scene loads, so that draws from this generator start from the same
        // state in each run.
        Random::InitState(20);
        const int index = SceneLoader::RegisterScene("TestArena");
        ASSERT_GE(index, 0);
        SceneManager::LoadScene(index);
        runner_ = std::make_unique<DesktopRunner>(*window_, Engine());
        // The process id keeps test processes running at the same time out of each other's
        // directory.
        dir_ = fs::temp_directory_path() / ("quillon-arena-" + std::to_string(::getpid()));
        fs::create_directories(dir_);
    }
    void TearDown() override {
        runner_.reset();
        window_.reset();
        if (!dir_.empty()) fs::remove_all(dir_);
    }
    // Time advances by a fixed 1/60 s per pass, whatever the real speed: 14 * 60 calls make 840
    // frames, or 14 s of play.
    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            runner_->Frame(1.0 / 60.0);
            runner_->Present();
        }
    }

    std::unique_ptr<DesktopWindow> window_;
    std::unique_ptr<DesktopRunner> runner_;
    fs::path dir_;
};

TEST_F(ArenaWindowTest, MidFightTheHeroTheEnemiesAndTheHudBarsAreOnScreen) {
    // The wave starts after 3 s; 14 s in, most of it is out and the first grunts are at the knight.
    Frames(14 * 60);
    auto* spawner = GameObject::Find("EnemySpawner")->GetComponent<quillon::WaveSpawner>();
    ASSERT_GE(spawner->Alive(), 10);

    const fs::path file = dir_ / "arena.png";
    std::string why;
    ASSERT_TRUE(DesktopWindow::SavePng(window_->Renderer(), file.string(), why)) << why;
    // Without overwrite_existing the copy would fail when an earlier run had left a picture there.
    if (const char* keep = std::getenv("QUILLON_ARENA_SHOT")) fs::copy_file(file, keep, fs::copy_options::overwrite_existing);
    SDL_Surface* shot = IMG_Load(file.c_str());
    ASSERT_NE(shot, nullptr) << IMG_GetError();
    ASSERT_EQ(shot->w, WIDTH);
    ASSERT_EQ(shot->h, HEIGHT);

    const ScreenBox whole{0, 0, WIDTH, HEIGHT};
    // On the 960 x 540 window this is x from 288 to 672 and y from 135 to 405, which keeps the
    // corner globes out of the knight's count.
    const ScreenBox middle{WIDTH * 0.3f, HEIGHT * 0.25f, WIDTH * 0.7f, HEIGHT * 0.75f};
    EXPECT_GT(CountShade(shot, middle, Hex("#2E86C1"), 0.4f), 100) << "the knight";
    EXPECT_GT(CountShade(shot, whole, Color(0.55f, 0.35f, 0.25f, 1.0f), 0.4f), 200) << "the grunts";
    EXPECT_GT(CountShade(shot, {0, 0, WIDTH * 0.25f, HEIGHT * 0.4f}, Color(0.8f, 0.1f, 0.1f, 1.0f), 0.9f), 500)
        << "the health globe";
    EXPECT_GT(CountShade(shot, {WIDTH * 0.75f, 0, WIDTH, HEIGHT * 0.4f}, Color(0.15f, 0.3f, 0.9f, 1.0f), 0.9f), 500)
        << "the mana globe";
    SDL_FreeSurface(shot);
}

}  // namespace

/*
 * Opens SDL, the window and its renderer in that order, and closes them in reverse. Open refuses
 * to go on without a visible display, and each failure leaves its reason in the error text. Once
 * the DesktopWindow object exists, its destructor does the cleaning up, also for a window that was
 * only half made. SavePng copies the renderer's current pixels through a temporary surface into a
 * file.
 */
#include "frontend/DesktopWindow.h"

#include <SDL_image.h>

#include <cstdlib>
#include <cstring>

namespace quillon::frontend {

std::unique_ptr<DesktopWindow> DesktopWindow::Open(const WindowSettings& settings, std::string& error) {
    // SDL falls back to an invisible off-screen driver when there is no display; a player asking
    // for the window wants to see it, so that counts as no display unless asked for by name.
    const bool driverChosen = std::getenv("SDL_VIDEODRIVER") != nullptr;
    if (!driverChosen && !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) {
        error = "no display to open a window on (DISPLAY is not set)";
        return nullptr;
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error = std::string("no display to open a window on (") + SDL_GetError() + ")";
        // No DesktopWindow exists yet whose destructor would close SDL, so the early exits do it
        // themselves.
        SDL_Quit();
        return nullptr;
    }
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driverChosen && driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0)) {
        error = "no display to open a window on (only SDL's invisible driver started)";
        SDL_Quit();
        return nullptr;
    }
    // Game controllers are welcome but not needed.
    SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);
    // Textures take their filtering from this hint when they are created, so it has to come before
    // them; "1" is linear.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
    // The click that brings the window to the front also reaches the game as a click.
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    std::unique_ptr<DesktopWindow> w(new DesktopWindow());
    w->window_ = SDL_CreateWindow(settings.Title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, settings.Width,
                                  settings.Height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!w->window_) {
        error = std::string("cannot open the window: ") + SDL_GetError();
        // The error text is copied first, because returning destroys the object and shuts SDL
        // down.
        return nullptr;
    }
    w->renderer_ = SDL_CreateRenderer(w->window_, -1, SDL_RENDERER_ACCELERATED);
    // -1 lets SDL pick the first driver that fits the flags; software drawing is tried only when
    // no accelerated one starts.
    if (!w->renderer_) w->renderer_ = SDL_CreateRenderer(w->window_, -1, SDL_RENDERER_SOFTWARE);
    if (!w->renderer_) {
        error = std::string("cannot draw into the window: ") + SDL_GetError();
        return nullptr;
    }
    return w;
}

DesktopWindow::~DesktopWindow() {
    // The renderer belongs to the window, so it goes first. Either may be null after a failed
    // Open.
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    // This ends all of SDL, including subsystems started elsewhere, so nothing may use SDL after
    // the window is gone.
    SDL_Quit();
}

void DesktopWindow::OutputSize(int& width, int& height) const { SDL_GetRendererOutputSize(renderer_, &width, &height); }

int DesktopWindow::RefreshRate() const {
    SDL_DisplayMode mode;
    const int display = SDL_GetWindowDisplayIndex(window_);
    // A display that SDL cannot name or describe gives 0, which callers must handle before
    // dividing by the rate.
    if (display < 0 || SDL_GetCurrentDisplayMode(display, &mode) != 0) return 0;
    return mode.refresh_rate;
}

bool DesktopWindow::SavePng(SDL_Renderer* renderer, const std::string& path, std::string& error) {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer, &w, &h);
    // The surface has the same 24-bit format that the read below asks for, and its own pitch is
    // passed along because rows may be padded.
    SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(0, w, h, 24, SDL_PIXELFORMAT_RGB24);
    if (!shot) {
        error = SDL_GetError();
        return false;
    }
    bool ok = SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGB24, shot->pixels, shot->pitch) == 0;
    if (!ok) error = std::string("cannot read the window's pixels: ") + SDL_GetError();
    if (ok && IMG_SavePNG(shot, path.c_str()) != 0) {
        error = std::string("cannot write '") + path + "': " + IMG_GetError();
        ok = false;
    }
    // Reached after a failed read or write as well, so the surface is freed on each path that
    // created it.
    SDL_FreeSurface(shot);
    return ok;
}

}  // namespace quillon::frontend

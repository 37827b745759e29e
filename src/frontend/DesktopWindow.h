#pragma once

#include <SDL.h>

#include <memory>
#include <string>

namespace quillon::frontend {

struct WindowSettings {
    static constexpr int DEFAULT_WIDTH = 540;  // portrait 9:16, phone-shaped
    static constexpr int DEFAULT_HEIGHT = 960;
    int Width = DEFAULT_WIDTH;
    int Height = DEFAULT_HEIGHT;
    std::string Title = "Quillon";
};

// The game's resizable window and its SDL renderer (hardware when there is one, else software).
class DesktopWindow {
public:
    // Null with `error` set when there is no display or SDL cannot make the window.
    static std::unique_ptr<DesktopWindow> Open(const WindowSettings& settings, std::string& error);
    ~DesktopWindow();
    DesktopWindow(const DesktopWindow&) = delete;
    DesktopWindow& operator=(const DesktopWindow&) = delete;

    SDL_Window* Window() const { return window_; }
    SDL_Renderer* Renderer() const { return renderer_; }
    // The drawable size in pixels.
    void OutputSize(int& width, int& height) const;
    // The display's refresh rate in Hz; 0 when unknown.
    int RefreshRate() const;

    // Writes what the renderer holds now (before it is presented) to a PNG file.
    static bool SavePng(SDL_Renderer* renderer, const std::string& path, std::string& error);

private:
    DesktopWindow() = default;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
};

}  // namespace quillon::frontend

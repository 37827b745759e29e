/*
 * Holds the window and mouse pointer settings that the game and the front end exchange. Nothing
 * here touches a real window: setters check and store values in two shared structs, and getters
 * read them back. A request from the game also raises a counter, which lets the front end notice
 * it by comparing counts, while sizes reported by the front end leave the counter alone.
 */
#include "platform/app/Screen.h"

#include <cmath>
#include <optional>

#include <fmt/format.h>

#include "platform/log/Log.h"

namespace quillon::platform {
namespace {

constexpr int DEFAULT_WIDTH = 1280;
constexpr int DEFAULT_HEIGHT = 720;
constexpr float DEFAULT_DPI = 96.0f;

struct ScreenState {
    int Width = DEFAULT_WIDTH;
    int Height = DEFAULT_HEIGHT;
    float Dpi = DEFAULT_DPI;
    // Empty means the whole window, worked out on each read so that it follows size changes.
    std::optional<ScreenRect> Safe;
    bool Full = false;
    int DisplayWidth = 1920;
    int DisplayHeight = 1080;
    int Requests = 0;
};

ScreenState& ScreenData() {
    static ScreenState state;
    return state;
}

struct CursorState {
    bool Visible = true;
    CursorLockMode Lock = CursorLockMode::None;
    std::string Image;
    Vector2 HotSpot{0.0f, 0.0f};
    CursorMode Mode = CursorMode::Auto;
};

CursorState& CursorData() {
    static CursorState state;
    return state;
}

// Zero counts as invalid too. The text in what names the refused setting, as in "Screen: ignored
// size 0x720".
bool ValidSize(int width, int height, const char* what) {
    if (width > 0 && height > 0) return true;
    Log::Warning(fmt::format("Screen: ignored {} {}x{}", what, width, height));
    return false;
}

}  // namespace

int Screen::Width() { return ScreenData().Width; }
int Screen::Height() { return ScreenData().Height; }
float Screen::Dpi() { return ScreenData().Dpi; }

ScreenRect Screen::SafeArea() {
    auto& s = ScreenData();
    // A stored area is returned as it was set; it is not scaled or cut when the window size
    // changes later.
    if (s.Safe) return *s.Safe;
    return ScreenRect{0.0f, 0.0f, static_cast<float>(s.Width), static_cast<float>(s.Height)};
}

bool Screen::FullScreen() { return ScreenData().Full; }
int Screen::DisplayWidth() { return ScreenData().DisplayWidth; }
int Screen::DisplayHeight() { return ScreenData().DisplayHeight; }

void Screen::SetSize(int width, int height) {
    if (!ValidSize(width, height, "size")) return;
    ScreenData().Width = width;
    ScreenData().Height = height;
}

void Screen::SetDpi(float dpi) {
    // NaN compares false with everything, so the sign test alone would let it through. Zero
    // passes, as it stands for an unknown density.
    if (!std::isfinite(dpi) || dpi < 0.0f) {
        Log::Warning("Screen: ignored an invalid dpi");
        return;
    }
    ScreenData().Dpi = dpi;
}

void Screen::SetSafeArea(ScreenRect area) {
    // X and Y may be negative and the area is not compared with the window; only non-finite
    // numbers and negative sizes are refused.
    if (!std::isfinite(area.X) || !std::isfinite(area.Y) || !std::isfinite(area.Width) ||
        !std::isfinite(area.Height) || area.Width < 0.0f || area.Height < 0.0f) {
        Log::Warning("Screen: ignored an invalid safe area");
        return;
    }
    ScreenData().Safe = area;
}

void Screen::ClearSafeArea() { ScreenData().Safe.reset(); }

void Screen::SetDisplaySize(int width, int height) {
    if (!ValidSize(width, height, "display size")) return;
    ScreenData().DisplayWidth = width;
    ScreenData().DisplayHeight = height;
}

void Screen::SetResolution(int width, int height, bool fullScreen) {
    // A refused size drops the whole request: the full-screen flag keeps its value and the counter
    // does not move.
    if (!ValidSize(width, height, "resolution")) return;
    auto& s = ScreenData();
    s.Width = width;
    s.Height = height;
    s.Full = fullScreen;
    ++s.Requests;
}

void Screen::SetFullScreen(bool fullScreen) {
    auto& s = ScreenData();
    s.Full = fullScreen;
    // Counted even if the mode is unchanged, so the front end may see a request that alters
    // nothing.
    ++s.Requests;
}

int Screen::ResolutionRequestCount() { return ScreenData().Requests; }

// Also sets the request counter back to 0 and removes a stored safe area.
void Screen::ResetForTests() { ScreenData() = ScreenState{}; }

bool Cursor::Visible() { return CursorData().Visible; }
void Cursor::SetVisible(bool visible) { CursorData().Visible = visible; }
CursorLockMode Cursor::LockState() { return CursorData().Lock; }
// Locking does not hide the pointer; visibility is a separate setting.
void Cursor::SetLockState(CursorLockMode mode) { CursorData().Lock = mode; }

void Cursor::SetCursor(std::string image, Vector2 hotSpot, CursorMode mode) {
    auto& c = CursorData();
    // Only the path is stored. It is not loaded or checked here, so a wrong one goes unnoticed at
    // this point.
    c.Image = std::move(image);
    c.HotSpot = hotSpot;
    c.Mode = mode;
}

const std::string& Cursor::Image() { return CursorData().Image; }
Vector2 Cursor::HotSpot() { return CursorData().HotSpot; }
CursorMode Cursor::Mode() { return CursorData().Mode; }

void Cursor::ResetForTests() { CursorData() = CursorState{}; }

}  // namespace quillon::platform

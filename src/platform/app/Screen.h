#pragma once

#include <string>

#include "platform/math/MathTypes.h"

namespace quillon::platform {

// A rectangle in screen pixels, origin at the bottom left.
struct ScreenRect {
    float X = 0;
    float Y = 0;
    float Width = 0;
    float Height = 0;
    bool operator==(const ScreenRect&) const = default;
};

// The game's window or phone screen. The front end (or the headless runner) sets the size and
// density; the game reads them and may ask for another resolution. Main thread only.
class Screen {
public:
    static int Width();
    static int Height();
    // Dots per inch; 0 when unknown.
    static float Dpi();
    // The part of the screen not covered by notches and rounded corners; the whole screen unless set.
    static ScreenRect SafeArea();
    static bool FullScreen();
    // The size of the display the window is on (the full system size).
    static int DisplayWidth();
    static int DisplayHeight();

    // Front end: the window's current size. Non-positive sizes are refused with a warning.
    static void SetSize(int width, int height);
    static void SetDpi(float dpi);
    static void SetSafeArea(ScreenRect area);
    static void ClearSafeArea();
    static void SetDisplaySize(int width, int height);

    // Game: asks for a resolution and full-screen mode; the size applies at once and the front end
    // picks up the request.
    static void SetResolution(int width, int height, bool fullScreen);
    static void SetFullScreen(bool fullScreen);
    // Counts resolution requests so the front end sees new ones.
    static int ResolutionRequestCount();

    static void ResetForTests();
};

enum class CursorLockMode { None, Locked, Confined };
enum class CursorMode { Auto, ForceSoftware };

// The mouse pointer's look and capture; the desktop front end applies it.
class Cursor {
public:
    static bool Visible();
    static void SetVisible(bool visible);
    static CursorLockMode LockState();
    static void SetLockState(CursorLockMode mode);

    // An image by asset path (empty for the system pointer) with its hot spot in pixels.
    static void SetCursor(std::string image, Vector2 hotSpot, CursorMode mode);
    static const std::string& Image();
    static Vector2 HotSpot();
    static CursorMode Mode();

    static void ResetForTests();
};

}  // namespace quillon::platform

#pragma once

#include <SDL.h>

#include <vector>

#include "platform/input/InputTypes.h"
#include "platform/math/MathTypes.h"

namespace quillon::platform {
class Engine;
}

namespace quillon::frontend {

// Turns SDL's events into the engine's input (through the input injector) and application
// notifications. The mouse is the mouse and the first touch; Ctrl held with the wheel puts down
// a second finger for pinching (wheel up spreads, down closes; releasing Ctrl lifts it); the plain
// wheel scrolls. The keyboard, game controllers, focus, minimise and restore go to the engine as
// keys, the gamepad, focus and pause; typed text, Backspace and Enter also go to the focused input
// field; closing the window asks the loop to end.
class InputBridge {
public:
    static constexpr int MOUSE_FINGER = 0;
    static constexpr int PINCH_FINGER = 1;
    static constexpr float PINCH_START = 80.0f;  // pixels between the fingers when a pinch begins

    InputBridge(SDL_Window* window, SDL_Renderer* renderer);
    ~InputBridge();
    InputBridge(const InputBridge&) = delete;
    InputBridge& operator=(const InputBridge&) = delete;

    void Handle(const SDL_Event& event, platform::Engine& engine);
    bool CloseRequested() const { return closeRequested_; }
    bool Minimised() const { return minimised_; }

    // Engine screen pixels (origin bottom left) of a point in window coordinates.
    platform::Vector2 ToScreen(int x, int y) const;
    static platform::Key KeyOf(SDL_Scancode code);
    static platform::GamepadButton ButtonOf(SDL_GameControllerButton button);

private:
    void Pinch(int notches);
    void EndPinch();
    void FocusLost();
    void OpenController(int deviceIndex);
    void CloseController(SDL_JoystickID id);

    SDL_Window* window_;
    SDL_Renderer* renderer_;
    platform::Vector2 mouse_{0.0f, 0.0f};
    bool mouseFinger_ = false;       // the left button holds the first finger down
    bool pinching_ = false;
    bool pinchOwnsFirst_ = false;    // the pinch put the first finger down itself
    float spread_ = PINCH_START;
    bool closeRequested_ = false;
    bool minimised_ = false;
    std::vector<SDL_GameController*> controllers_;
};

}  // namespace quillon::frontend

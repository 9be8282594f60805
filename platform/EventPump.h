#pragma once
// Turns SDL's events into the engine's input state, screen size and
// application state. One call per frame, before the scene's update, so that a
// resize reaches the game in the frame it happens.
//
// A press or a release ends the frame's events: whatever came after it waits
// for the next frame, so that every press is seen where it happened and a fast
// click or drag is never squeezed into one frame.

#include <SDL.h>

#include <map>

namespace platform {

class EventPump {
  public:
    // `window` may be null (no window: sizes then come from the renderer).
    EventPump(SDL_Window* window, SDL_Renderer* renderer, bool touchPlatform)
        : window_(window), renderer_(renderer), touch_(touchPlatform) {}

    // Handles pending events; false once the application was asked to quit.
    bool Pump();
    // Reads the drawable size into engine::Screen (and the density scale).
    void RefreshScreenSize();
    void ToggleFullscreen();
    // Handles one event (exposed for tests); returns true when it ends the frame's events.
    bool Handle(const SDL_Event& e);

  private:
    SDL_FPoint ToPixels(int x, int y) const;
    int FingerId(SDL_FingerID f, bool create);
    void UpdatePause();

    SDL_Window* window_;
    SDL_Renderer* renderer_;
    bool touch_;
    bool quit_ = false;
    bool minimized_ = false;
    bool focused_ = true;
    bool background_ = false;
    std::map<SDL_FingerID, int> fingers_;
};

}  // namespace platform

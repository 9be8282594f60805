#pragma once
// Turns SDL's events into the engine's input state, screen size and
// application state. One call per frame, before the scene's update, so that a
// resize reaches the game in the frame it happens.
//
// Every pending event is taken from SDL each frame, so quitting and window
// changes act at once. Pointer and key events queue up: a press or a release
// ends the frame's share of them, so that every press is seen where it
// happened and a fast click or drag is never squeezed into one frame. A flood
// of clicks is cut short instead of replaying for seconds.

#include <SDL.h>

#include <deque>
#include <set>

#include "engine/input/FingerNumbers.h"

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
    // Pointer and key events waiting for a later frame.
    size_t heldCount() const { return held_.size(); }

    // Presses (with their releases) held at most; more are dropped.
    static constexpr int kMaxHeldPresses = 16;

  private:
    void Hold(const SDL_Event& e);
    SDL_FPoint ToPixels(int x, int y) const;
    void UpdatePause();

    SDL_Window* window_;
    SDL_Renderer* renderer_;
    bool touch_;
    bool quit_ = false;
    bool minimized_ = false;
    bool focused_ = true;
    bool background_ = false;
    engine::FingerNumbers fingers_;
    bool coverFull_ = false;  // full screen made by hand, without a window manager
    SDL_Rect windowed_{0, 0, 0, 0};
    std::deque<SDL_Event> held_;
    int heldPresses_ = 0;
    // Buttons, fingers and keys whose press was dropped: their release goes too.
    std::set<long long> dropped_;
};

}  // namespace platform

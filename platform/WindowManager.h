#pragma once
// Whether a window manager looks after the game's window. Without one (a bare
// X server, a kiosk) nothing answers a full-screen request, so the window has
// to be moved and sized by hand.

#include <SDL.h>

namespace platform {

bool HasWindowManager(SDL_Window* window);

}  // namespace platform

#pragma once
// Which SDL renderer a window draws with. Without a graphics processor,
// OpenGL runs on the processor through a software rasteriser that brings a
// whole shader compiler into memory (about 90 MiB) and costs milliseconds a
// frame to present; SDL's own software renderer, drawing straight into the
// window's pixels, needs neither. Those pixels also stay as they were drawn
// from one frame to the next, which lets a frame redraw only what changed.

#include <SDL.h>

namespace platform {

// Whether this machine has a graphics processor for OpenGL. Linux without
// one is told by the absence of every graphics device (or by
// LIBGL_ALWAYS_SOFTWARE); elsewhere one is assumed.
bool HasGraphicsProcessor();

struct WindowRenderer {
    SDL_Renderer* renderer = nullptr;
    // The window's pixels stay from one present to the next.
    bool keepsPixels = false;
};

// SDL_RENDER_DRIVER, when set, chooses as SDL does.
WindowRenderer CreateWindowRenderer(SDL_Window* window);

}  // namespace platform

#include "platform/WindowRenderer.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>

namespace platform {

bool HasGraphicsProcessor() {
#if defined(__linux__) && !defined(__ANDROID__)
    if (const char* soft = std::getenv("LIBGL_ALWAYS_SOFTWARE"); soft && std::strcmp(soft, "0"))
        return false;
    std::error_code error;
    if (std::filesystem::exists("/dev/nvidiactl", error)) return true;
    for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", error))
        if (entry.path().filename().string().rfind("render", 0) == 0 ||
            entry.path().filename().string().rfind("card", 0) == 0)
            return true;
    return false;
#else
    return true;
#endif
}

WindowRenderer CreateWindowRenderer(SDL_Window* window) {
    WindowRenderer out;
    const char* chosen = std::getenv("SDL_RENDER_DRIVER");
    const bool software = chosen ? std::strcmp(chosen, "software") == 0 : !HasGraphicsProcessor();
    if (software) {
        // The window's own pixels rather than a texture that OpenGL presents.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        out.renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!out.renderer)
        out.renderer =
            SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!out.renderer) out.renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    // The software renderer draws into a surface of SDL's that it only copies
    // to the window; OpenGL's back buffer is undefined after each present.
    SDL_RendererInfo info;
    out.keepsPixels = out.renderer && SDL_GetRendererInfo(out.renderer, &info) == 0 &&
                      (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    return out;
}

}  // namespace platform

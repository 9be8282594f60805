#pragma once
// Scaled copies of pictures kept at the size the software window draws them.
// SDL's software renderer stretches a scaled, blended copy into a fresh
// surface every time it is drawn and then blends that; a chip or a cell drawn
// at the same size frame after frame is stretched once here instead, and its
// copy is a plain blit: the same pixels, which can also be cut to any
// rectangle, so that the window redraws only the changed part of it.

#include <SDL.h>

#include <cstdint>
#include <map>
#include <tuple>

namespace platform {

class ScaledCopies {
  public:
    ScaledCopies() = default;
    ~ScaledCopies();
    ScaledCopies(const ScaledCopies&) = delete;
    ScaledCopies& operator=(const ScaledCopies&) = delete;

    // Whether a copy of `src` of `texture` at `w` x `h` is one kept here: a
    // readable, linearly filtered texture, really scaled.
    static bool Handles(SDL_Texture* texture, const SDL_Rect& src, int w, int h);
    // The picture stretched to `w` x `h` as SDL would stretch it, or null.
    SDL_Texture* Get(SDL_Renderer* r, SDL_Texture* texture, std::uint64_t content,
                     const SDL_Rect& src, int w, int h);
    // Once a frame: lets go of what this frame did not draw.
    void EndFrame();

  private:
    using Key = std::tuple<SDL_Texture*, std::uint64_t, int, int, int, int, int, int>;
    struct Entry {
        SDL_Texture* texture = nullptr;
        bool used = true;
    };
    std::map<Key, Entry> entries_;
};

}  // namespace platform

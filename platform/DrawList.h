#pragma once
// The SDL drawing calls of one frame, kept instead of made at once, so that on
// a target that keeps its pixels between frames (the software renderer's
// window) the next frame redraws only the rectangles where its calls differ
// from the last frame's. A call is matched with the last frame's call of the
// same texture and the same place among that texture's calls; one that is new,
// changed, gone or drawn in another order marks both where it was and where
// it is.

#include <SDL.h>

#include "platform/ScaledCopies.h"

#include <cstdint>
#include <unordered_map>
#include <vector>

namespace platform {

class DrawList {
  public:
    void Clear();
    bool empty() const { return calls_.empty(); }
    std::size_t size() const { return calls_.size(); }

    // Scaled copies recorded from now on are drawn from `copies` (null: by
    // SDL), into a target of `w` x `h` pixels.
    void UseScaledCopies(ScaledCopies* copies, int w, int h) {
        scaled_ = copies;
        targetW_ = w;
        targetH_ = h;
    }

    // Limits the calls that follow; null lifts the limit.
    void Clip(const SDL_Rect* rect);
    // Opaque paint.
    void Fill(const SDL_Rect& rect, SDL_Color color);
    // `content` tells apart what one texture showed at different times.
    void Copy(SDL_Texture* texture, std::uint64_t content, const SDL_Rect& src,
              const SDL_FRect& dst, SDL_RendererFlip flip, SDL_Color mod);
    void Geometry(SDL_Texture* texture, std::uint64_t content, const SDL_Vertex v[4]);

    // Where this frame's pixels may differ from `before`'s, as rectangles that
    // do not overlap, within `screen`.
    std::vector<SDL_Rect> Changes(const DrawList& before, const SDL_Rect& screen) const;
    // Makes the calls, limited to each of `areas` in turn. Given the pixels
    // a software renderer draws into (its window's, or else `surface`),
    // turned and shaded quads are drawn straight into them (SoftQuads.h).
    // Returns how many were.
    int Replay(SDL_Renderer* r, const std::vector<SDL_Rect>& areas, SDL_Window* window = nullptr,
               SDL_Surface* surface = nullptr) const;

  private:
    enum class Kind : std::uint8_t { Fill, Copy, Geometry };
    struct Call {
        Kind kind;
        std::uint64_t key = 0;        // the texture and the call's place among its calls
        std::uint64_t signature = 0;  // everything that decides its pixels
        SDL_Rect bounds{};            // the pixels it may touch
        // Whether a clip rectangle only cuts it: a scaled or turned copy is
        // sampled differently once cut, so it is redrawn whole or not at all.
        bool cuttable = false;
        bool clipped = false;
        // Drawn from the scaled copies, at `at`.
        bool prescaled = false;
        SDL_Rect at{};
        std::uint64_t content = 0;
        SDL_Rect clip{};
        SDL_Texture* texture = nullptr;
        SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
        SDL_Color color{};
        SDL_Rect src{};
        SDL_FRect dst{};
        SDL_RendererFlip flip = SDL_FLIP_NONE;
        SDL_Vertex v[4]{};
    };
    void Add(Call& c, std::uint64_t content);
    // A copy of one pixel of a texture over the part of its place within `area`.
    static void CopyPixelInto(SDL_Renderer* r, const Call& c, const SDL_Rect& area);

    std::vector<Call> calls_;
    std::unordered_map<std::uint64_t, int> counts_;  // calls so far per texture
    bool clipped_ = false;
    SDL_Rect clip_{};
    ScaledCopies* scaled_ = nullptr;
    int targetW_ = 0, targetH_ = 0;
};

}  // namespace platform

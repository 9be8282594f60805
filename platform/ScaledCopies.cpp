/*
 * Keeps stretched pictures between frames in a map keyed by texture, content number, asked source
 * and drawn size. Get answers from the map, or locks the source, stretches it in memory into a new
 * streaming texture and remembers the result. It treats the pixels as 32-bit ones, so Handles has
 * to be asked first. EndFrame drops the entries no Get has touched since the previous EndFrame;
 * the map owns its textures.
 */
#include "platform/ScaledCopies.h"

namespace platform {

ScaledCopies::~ScaledCopies() {
    for (auto& [key, e] : entries_)
        if (e.texture) SDL_DestroyTexture(e.texture);
}

namespace {

// SDL first cuts the source to the texture and stretches what is left over
// the whole place.
bool Inside(SDL_Texture* texture, const SDL_Rect& src, SDL_Rect& out) {
    int tw = 0, th = 0;
    if (SDL_QueryTexture(texture, nullptr, nullptr, &tw, &th) != 0) return false;
    const SDL_Rect whole{0, 0, tw, th};
    return SDL_IntersectRect(&src, &whole, &out) == SDL_TRUE;
}

}  // namespace

// The size is compared with the source after cutting: a 40-wide source on a 32-wide texture, drawn
// 32 wide at its own height, does not count as scaled.
bool ScaledCopies::Handles(SDL_Texture* texture, const SDL_Rect& asked, int w, int h) {
    SDL_Rect src{};
    if (!texture || !Inside(texture, asked, src) || (w == src.w && h == src.h) || w <= 0 || h <= 0)
        return false;
    Uint32 format = 0;
    int access = 0;
    SDL_ScaleMode mode = SDL_ScaleModeNearest;
    return SDL_QueryTexture(texture, &format, &access, nullptr, nullptr) == 0 &&
           access == SDL_TEXTUREACCESS_STREAMING && SDL_BYTESPERPIXEL(format) == 4 &&
           format != SDL_PIXELFORMAT_ARGB2101010 && !SDL_ISPIXELFORMAT_FOURCC(format) &&
           SDL_GetTextureScaleMode(texture, &mode) == 0 && mode == SDL_ScaleModeLinear;
}

SDL_Texture* ScaledCopies::Get(SDL_Renderer* r, SDL_Texture* texture, std::uint64_t content,
                               const SDL_Rect& src, int w, int h) {
    const Key key{texture, content, src.x, src.y, src.w, src.h, w, h};
    auto it = entries_.find(key);
    if (it != entries_.end()) {
        it->second.used = true;
        return it->second.texture;
    }
    // The entry goes in before anything can fail, so a failed stretch stays as null and is not
    // tried again while it is asked for every frame.
    Entry& e = entries_[key];
    SDL_Rect cut{};
    if (!Inside(texture, src, cut)) return nullptr;
    Uint32 format = 0;
    int tw = 0, th = 0;
    SDL_QueryTexture(texture, &format, nullptr, &tw, &th);
    void* from = nullptr;
    int fromPitch = 0;
    if (SDL_LockTexture(texture, nullptr, &from, &fromPitch) != 0) return nullptr;
    SDL_Texture* made = SDL_CreateTexture(r, format, SDL_TEXTUREACCESS_STREAMING, w, h);
    void* to = nullptr;
    int toPitch = 0;
    if (made && SDL_LockTexture(made, nullptr, &to, &toPitch) == 0) {
        // Both surfaces only wrap the locked memory: freeing them leaves the pixels alone.
        SDL_Surface* a = SDL_CreateRGBSurfaceWithFormatFrom(from, tw, th, 32, fromPitch, format);
        SDL_Surface* b = SDL_CreateRGBSurfaceWithFormatFrom(to, w, h, 32, toPitch, format);
        // SDL stretches a blended copy into a surface of the drawn size the same way.
        const bool ok = a && b && SDL_SoftStretchLinear(a, &cut, b, nullptr) == 0;
        if (a) SDL_FreeSurface(a);
        if (b) SDL_FreeSurface(b);
        SDL_UnlockTexture(made);
        if (ok) e.texture = made;
    }
    SDL_UnlockTexture(texture);
    if (!e.texture && made) SDL_DestroyTexture(made);
    return e.texture;
}

void ScaledCopies::EndFrame() {
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (!it->second.used) {
            if (it->second.texture) SDL_DestroyTexture(it->second.texture);
            it = entries_.erase(it);
        } else {
            // Cleared for the next frame: without another Get the copy goes at the next call.
            it->second.used = false;
            ++it;
        }
    }
}

}  // namespace platform

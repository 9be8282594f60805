// A scaled copy kept in a draw list for the software window is drawn from a
// picture stretched beforehand; it must give the pixels SDL's own scaled
// copy gives: shrunk and enlarged, from a part of the picture (also one that
// reaches past its edge, as a nine-slice's piece may), tinted, see-through,
// past the target's edges and under a clip rectangle, and, cut to a changed
// area, the same pixels there.

#include <gtest/gtest.h>

#include <SDL.h>

#include <random>
#include <string>

#include "platform/DrawList.h"
#include "platform/ScaledCopies.h"
#include "platform/SoftQuads.h"

namespace {

struct Target {
    SDL_Surface* surface = nullptr;
    SDL_Renderer* sdl = nullptr;
    SDL_Texture* texture = nullptr;
    Target(SDL_Surface* picture, std::uint32_t seed) {
        surface = SDL_CreateRGBSurfaceWithFormat(0, 120, 90, 32, SDL_PIXELFORMAT_RGB888);
        sdl = SDL_CreateSoftwareRenderer(surface);
        SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
        texture = platform::CreateReadableTexture(sdl, picture);
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
        std::mt19937 rng(seed);
        auto* px = static_cast<Uint32*>(surface->pixels);
        for (int i = 0; i < surface->w * surface->h; ++i) px[i] = rng() & 0xFFFFFF;
    }
    ~Target() {
        SDL_DestroyTexture(texture);
        SDL_DestroyRenderer(sdl);
        SDL_FreeSurface(surface);
    }
    Uint32 At(int x, int y) const {
        return static_cast<const Uint32*>(surface->pixels)[y * surface->pitch / 4 + x];
    }
};

TEST(ScaledCopies, GiveThePixelsOfSdlsScaledCopy) {
    std::mt19937 rng(5);
    int kept = 0;
    for (int round = 0; round < 200; ++round) {
        const int tw = 8 + static_cast<int>(rng() % 60), th = 8 + static_cast<int>(rng() % 60);
        SDL_Surface* picture =
            SDL_CreateRGBSurfaceWithFormat(0, tw, th, 32, SDL_PIXELFORMAT_RGBA32);
        for (int i = 0; i < tw * th; ++i) static_cast<Uint32*>(picture->pixels)[i] = rng();
        const std::uint32_t seed = rng();
        Target ours(picture, seed), theirs(picture, seed);
        SDL_FreeSurface(picture);

        SDL_Rect src{static_cast<int>(rng() % (tw / 2)), static_cast<int>(rng() % (th / 2)), 0, 0};
        src.w = 1 + static_cast<int>(rng() % (tw - src.x + 2));  // may pass the edge
        src.h = 1 + static_cast<int>(rng() % (th - src.y + 2));
        if (src.w == 1 && src.h == 1) src.w = 2;
        const SDL_FRect dst{static_cast<float>(static_cast<int>(rng() % 140) - 20) + 0.25f,
                            static_cast<float>(static_cast<int>(rng() % 110) - 20),
                            2 + static_cast<float>(rng() % 90) + 0.5f,
                            2 + static_cast<float>(rng() % 70)};
        const SDL_Color tint =
            round % 3 ? SDL_Color{255, 255, 255, 255}
                      : SDL_Color{static_cast<Uint8>(rng()), static_cast<Uint8>(rng()),
                                  static_cast<Uint8>(rng()), static_cast<Uint8>(rng())};
        const bool clipped = round % 2 == 1;
        const SDL_Rect clip{static_cast<int>(rng() % 50), static_cast<int>(rng() % 40), 70, 50};

        SDL_SetTextureColorMod(theirs.texture, tint.r, tint.g, tint.b);
        SDL_SetTextureAlphaMod(theirs.texture, tint.a);
        SDL_RenderSetClipRect(theirs.sdl, clipped ? &clip : nullptr);
        SDL_RenderCopyF(theirs.sdl, theirs.texture, &src, &dst);
        SDL_RenderFlush(theirs.sdl);

        platform::ScaledCopies copies;
        platform::DrawList list;
        list.UseScaledCopies(&copies, 120, 90);
        list.Clip(clipped ? &clip : nullptr);
        list.Copy(ours.texture, 0, src, dst, SDL_FLIP_NONE, tint);
        // Cut to an area where SDL's own copy could not be: only a copy
        // stretched beforehand may be.
        const SDL_Rect at{static_cast<int>(dst.x), static_cast<int>(dst.y), static_cast<int>(dst.w),
                          static_cast<int>(dst.h)};
        const bool cut = !clipped && platform::ScaledCopies::Handles(ours.texture, src, at.w, at.h);
        const SDL_Rect area = cut ? SDL_Rect{30, 20, 40, 30} : SDL_Rect{0, 0, 120, 90};
        list.Replay(ours.sdl, {area});
        SDL_RenderFlush(ours.sdl);
        kept += cut;
        for (int y = area.y; y < area.y + area.h; ++y)
            for (int x = area.x; x < area.x + area.w; ++x)
                ASSERT_EQ(ours.At(x, y), theirs.At(x, y))
                    << "round " << round << " at " << x << "," << y << " src " << src.x << ","
                    << src.y << " " << src.w << "x" << src.h << " of " << tw << "x" << th;
    }
    EXPECT_GT(kept, 20);
}

}  // namespace

// Quads drawn on the processor by DrawQuadLikeSdl must be the very pixels
// SDL's software renderer draws for the same SDL_RenderGeometry call: turned,
// tilted, mirrored, shaded corner to corner, see-through, over the surface's
// edges and cut by a clip rectangle, into surfaces with and without alpha.

#include <gtest/gtest.h>

#include <SDL.h>

#include <array>
#include <cmath>
#include <random>
#include <string>

#include "platform/SoftQuads.h"

namespace {

// Draws the same random quads twice, once with DrawQuadLikeSdl and once with SDL's software
// renderer, and compares the surfaces byte for byte. A Canvas owns a surface, a renderer that
// draws into it and a texture made from the picture; two of them start with equal pixels, so a
// difference afterwards comes from the drawing. When DrawQuadLikeSdl returns false, SDL draws that
// quad on our canvas as well, and a count makes sure this does not happen too often. A last test
// reads a texture's pixels back directly.
struct Canvas {
    SDL_Surface* surface = nullptr;
    SDL_Renderer* sdl = nullptr;
    SDL_Texture* texture = nullptr;
    Canvas(Uint32 format, SDL_Surface* picture) {
        surface = SDL_CreateRGBSurfaceWithFormat(0, 97, 83, 32, format);
        sdl = SDL_CreateSoftwareRenderer(surface);
        texture = platform::CreateReadableTexture(sdl, picture);
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
        // A background of every colour, so blending shows any rounding.
        auto* px = static_cast<Uint32*>(surface->pixels);
        // The unsigned product wraps and scatters the values, and the shift leaves them in the low
        // 24 bits. The top byte stays 0x5A, which is the alpha in ARGB8888, so blending also meets
        // a half-transparent target.
        for (int i = 0; i < surface->w * surface->h; ++i)
            px[i] = 0x5A000000u | static_cast<Uint32>(i * 2654435761u) >> 8;
    }
    ~Canvas() {
        // The order matters: destroying a renderer also frees its textures, and the renderer draws
        // into the surface, so the surface goes last.
        SDL_DestroyTexture(texture);
        SDL_DestroyRenderer(sdl);
        SDL_FreeSurface(surface);
    }
    std::string Pixels() const {
        return {static_cast<const char*>(surface->pixels),
                static_cast<std::size_t>(surface->pitch) * surface->h};
    }
};

// The caller owns the returned surface and has to free it.
SDL_Surface* Picture(Uint32 format, std::mt19937& rng) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 23, 17, 32, format);
    auto* px = static_cast<Uint32*>(s->pixels);
    for (int i = 0; i < s->w * s->h; ++i) {
        Uint32 p = rng();
        // Some texels fully clear and some opaque, as in real art.
        if (i % 7 == 0) p &= ~s->format->Amask;
        // Runs after the clearing step, so a texel whose index divides by both 7 and 5, such as
        // 35, ends up opaque.
        if (i % 5 == 0) p |= s->format->Amask;
        px[i] = p;
    }
    return s;
}

struct Formats {
    Uint32 target, picture;
};

class SoftQuads : public ::testing::TestWithParam<Formats> {};

TEST_P(SoftQuads, DrawTheSamePixelsAsSdl) {
    // The fixed seed makes every run draw the same quads, so a failure reported for a round can be
    // repeated.
    std::mt19937 rng(17);
    // Positions run from -30 to 120 on a surface of 97 by 83, so many quads cross an edge or lie
    // partly outside.
    std::uniform_real_distribution<float> pos(-30, 120), unit(0, 1);
    int drawn = 0;
    for (int round = 0; round < 300; ++round) {
        SDL_Surface* picture = Picture(GetParam().picture, rng);
        Canvas ours(GetParam().target, picture), theirs(GetParam().target, picture);
        // Both canvases have made their textures by now, so the picture is no longer needed.
        SDL_FreeSurface(picture);

        // A turned box, or any four corners, or an upright shaded one.
        SDL_Vertex v[4];
        const int kind = round % 3;
        const float cx = pos(rng), cy = pos(rng), a = unit(rng) * 6.3f;
        const float hw = 3 + unit(rng) * 40, hh = 3 + unit(rng) * 40;
        const float ca = std::cos(a), sa = std::sin(a);
        // The corners go round the box in order. The index list below splits it into triangles
        // 0-1-2 and 2-3-0, which share the diagonal from 0 to 2.
        const float corner[4][2] = {{-1, 1}, {1, 1}, {1, -1}, {-1, -1}};
        for (int i = 0; i < 4; ++i) {
            float dx = corner[i][0] * hw, dy = corner[i][1] * hh;
            if (kind == 0)
                v[i].position = {cx + dx * ca - dy * sa, cy + dx * sa + dy * ca};
            else if (kind == 1)
                v[i].position = {pos(rng), pos(rng)};
            else
                v[i].position = {cx + dx, cy + dy};
            v[i].tex_coord = {corner[i][0] > 0 ? 1.0f : 0.0f, corner[i][1] > 0 ? 1.0f : 0.0f};
            if (round % 4 == 1) v[i].tex_coord.x = 1 - v[i].tex_coord.x;  // mirrored
        }
        // Even rounds give each corner its own colour and odd rounds use one for all four. Every
        // fifth round then overrides either with opaque white.
        const bool shaded = round % 2 == 0;
        const SDL_Color one{static_cast<Uint8>(rng()), static_cast<Uint8>(rng()),
                            static_cast<Uint8>(rng()), static_cast<Uint8>(rng())};
        for (SDL_Vertex& x : v)
            x.color = shaded ? SDL_Color{static_cast<Uint8>(rng()), static_cast<Uint8>(rng()),
                                         static_cast<Uint8>(rng()), static_cast<Uint8>(rng())}
                             : one;
        if (round % 5 == 0)
            for (SDL_Vertex& x : v) x.color = {255, 255, 255, 255};

        SDL_Rect clip{0, 0, 97, 83};
        // Upright boxes get the whole surface. The other kinds get a random clip that may reach
        // past the edge: it can start at 39 and be 69 wide, ending at 108 on a surface of 97.
        if (round % 3 != 2)
            clip = {static_cast<int>(rng() % 40), static_cast<int>(rng() % 40),
                    static_cast<int>(10 + rng() % 60), static_cast<int>(10 + rng() % 60)};
        static const int kQuad[6] = {0, 1, 2, 2, 3, 0};
        SDL_RenderSetClipRect(theirs.sdl, &clip);
        SDL_RenderGeometry(theirs.sdl, theirs.texture, v, 4, kQuad, 6);
        // SDL may queue render commands, and the surface is read directly afterwards, so they have
        // to be carried out first.
        SDL_RenderFlush(theirs.sdl);
        if (platform::DrawQuadLikeSdl(ours.surface, clip, ours.texture, v)) {
            ++drawn;
        } else {
            SDL_RenderSetClipRect(ours.sdl, &clip);
            SDL_RenderGeometry(ours.sdl, ours.texture, v, 4, kQuad, 6);
            SDL_RenderFlush(ours.sdl);
        }
        ASSERT_EQ(ours.Pixels(), theirs.Pixels()) << "round " << round << ", kind " << kind;
    }
    // Only upright boxes of one colour are left to SDL.
    EXPECT_GT(drawn, 200);
}

// Each target, one without alpha and one with, is paired with both picture formats, so channel
// orders that agree and that differ are both covered.
INSTANTIATE_TEST_SUITE_P(
    Formats, SoftQuads,
    ::testing::Values(Formats{SDL_PIXELFORMAT_RGB888, SDL_PIXELFORMAT_RGBA32},
                      Formats{SDL_PIXELFORMAT_RGB888, SDL_PIXELFORMAT_ARGB8888},
                      Formats{SDL_PIXELFORMAT_ARGB8888, SDL_PIXELFORMAT_RGBA32},
                      Formats{SDL_PIXELFORMAT_ARGB8888, SDL_PIXELFORMAT_ARGB8888}));

TEST(SoftQuadsTexture, OnASoftwareRendererItsPixelsCanBeRead) {
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(target);
    SDL_Surface* picture = SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(picture, nullptr, SDL_MapRGBA(picture->format, 10, 20, 30, 40));
    SDL_Texture* t = platform::CreateReadableTexture(sdl, picture);
    ASSERT_NE(t, nullptr);
    void* pixels = nullptr;
    int pitch = 0;
    ASSERT_EQ(SDL_LockTexture(t, nullptr, &pixels, &pitch), 0);
    Uint32 format = 0;
    // The texture may keep its pixels in another format than the picture, so its own format is
    // needed to take the value apart.
    SDL_QueryTexture(t, &format, nullptr, nullptr, nullptr);
    SDL_PixelFormat* f = SDL_AllocFormat(format);
    Uint8 r, g, b, a;
    SDL_GetRGBA(*static_cast<Uint32*>(pixels), f, &r, &g, &b, &a);
    // The channels are compared as int, because Uint8 values would be printed as characters on a
    // failure.
    EXPECT_EQ((std::array<int, 4>{r, g, b, a}), (std::array<int, 4>{10, 20, 30, 40}));
    SDL_FreeFormat(f);
    SDL_UnlockTexture(t);
    SDL_DestroyTexture(t);
    SDL_FreeSurface(picture);
    SDL_DestroyRenderer(sdl);
    SDL_FreeSurface(target);
}

}  // namespace

/*
 * Draws turned, blended quads straight into a surface's pixels, matching the arithmetic of SDL's
 * software renderer, and makes the textures this needs. CreateReadableTexture gives streaming
 * textures on a software renderer, because ReadTexel and DrawQuadLikeSdl lock a texture to read it
 * and refuse other kinds. DrawQuadLikeSdl checks the formats, locks the texture, turns the corners
 * into integers and hands two triangles to Triangle, which walks the rows and blends each covered
 * pixel. A false result means that nothing was drawn, so the quad can still go through SDL.
 */
#include "platform/SoftQuads.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstdlib>

namespace platform {

namespace {

bool IsSoftware(SDL_Renderer* r) {
    SDL_RendererInfo info;
    return SDL_GetRendererInfo(r, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}

// A 32-bit format with eight bits a channel, as shifts.
struct Channels {
    int r = 0, g = 0, b = 0, a = 0;
    bool alpha = false;
};
// Each mask has to be eight adjoining bits. 0x00FF0000 has 16 zeros below it and shifts down to
// 0xFF, so its shift is 16; a ten-bit mask shifts down to 0x3FF and is refused. A missing alpha
// mask is allowed and leaves `alpha` false.
bool ChannelsOf(Uint32 format, Channels& out) {
    int bpp = 0;
    Uint32 rm = 0, gm = 0, bm = 0, am = 0;
    if (!SDL_PixelFormatEnumToMasks(format, &bpp, &rm, &gm, &bm, &am) || bpp != 32) return false;
    auto shift = [](Uint32 m, int& s) {
        if (m == 0) return false;
        s = std::countr_zero(m);
        return (m >> s) == 0xFF;
    };
    if (!shift(rm, out.r) || !shift(gm, out.g) || !shift(bm, out.b)) return false;
    out.alpha = am != 0;
    return !out.alpha || shift(am, out.a);
}

// A quantity that grows by a constant a pixel, divided by `area` and rounded
// down: its quotient follows by additions, with no division a pixel. Inside
// a triangle every quantity is at least zero, so rounding down is the
// truncation SDL's division makes.
struct Stepped {
    // The value is always q * area + r with r in [0, area). As dr is below area too, one carry a
    // step is enough. For 7 falling by 3 over an area of 5: q = 1, r = 2, dq = -1, dr = 2; the
    // next step gives q = 0, r = 4, which is 4 / 5 rounded down.
    std::int64_t q = 0, r = 0, dq = 0, dr = 0, area = 1;
    static std::int64_t FloorDiv(std::int64_t n, std::int64_t d) {
        std::int64_t q = n / d;
        return (n % d != 0 && n < 0) ? q - 1 : q;
    }
    void Start(std::int64_t n, std::int64_t step, std::int64_t a) {
        area = a;
        q = FloorDiv(n, a), r = n - q * a;
        dq = FloorDiv(step, a), dr = step - dq * a;
    }
    void Next() {
        q += dq, r += dr;
        if (r >= area) r -= area, ++q;
    }
};

struct Point {
    int x, y;
};

// Twice the signed area of a, b and the point (cx, cy). With y pointing down it is positive when
// they run clockwise on the screen: (0,0), (2,0), (0,2) gives 4.
int Cross(const Point& a, const Point& b, int cx, int cy) {
    return (b.x - a.x) * (cy - a.y) - (b.y - a.y) * (cx - a.x);
}
// Whether the edge from a to b is a top or a left one. Such an edge owns the pixel centres lying
// exactly on it, so two triangles sharing an edge do not both blend them.
bool TopLeft(const Point& a, const Point& b, bool clockwise) {
    if (clockwise) return (a.y == b.y && a.x < b.x) || b.y < a.y;
    return (a.y == b.y && b.x < a.x) || a.y < b.y;
}
bool Same(const SDL_Color& a, const SDL_Color& b) {
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

// Points into a locked texture, so it holds only until the unlock.
struct Source {
    const Uint8* pixels;
    int pitch;
    Channels ch;
};

// One triangle with blending, as SDL's software triangle blit: positions in
// half pixels, texture points in texels, the colour of each corner.
void Triangle(SDL_Surface* dst, const Channels& dc, const SDL_Rect& clip, const Source& src,
              Point s0, Point s1, Point s2, const Point& d0, const Point& d1, const Point& d2,
              SDL_Color c0, SDL_Color c1, SDL_Color c2) {
    int area = Cross(d0, d1, d2.x, d2.y);
    // A flat triangle covers nothing, and its area is the divisor further down.
    if (area == 0) return;
    const bool uniform = Same(c0, c1) && Same(c1, c2);

    const int minX = std::min({d0.x, d1.x, d2.x}), maxX = std::max({d0.x, d1.x, d2.x});
    const int minY = std::min({d0.y, d1.y, d2.y}), maxY = std::max({d0.y, d1.y, d2.y});
    // Back from half pixels to whole ones, with the far edge left out: corners from 4 to 10 give x
    // = 2 and a width of 3, pixels 2 to 4.
    SDL_Rect box{minX >> 1, minY >> 1, (maxX - minX) >> 1, (maxY - minY) >> 1};

    // The last texel is the one reached at the far edge.
    {
        const int mx = std::max({s0.x, s1.x, s2.x}), nx = std::min({s0.x, s1.x, s2.x});
        const int my = std::max({s0.y, s1.y, s2.y}), ny = std::min({s0.y, s1.y, s2.y});
        // With corners at 0 and 32 the far ones become 31, the last column of a 32-wide texture.
        // Where all three are equal there is no far edge and they stay.
        if (mx - nx > 0) {
            if (s0.x == mx) --s0.x;
            if (s1.x == mx) --s1.x;
            if (s2.x == mx) --s2.x;
        }
        if (my - ny > 0) {
            if (s0.y == my) --s0.y;
            if (s1.y == my) --s1.y;
            if (s2.y == my) --s2.y;
        }
    }
    const SDL_Rect whole{0, 0, dst->w, dst->h};
    if (!SDL_IntersectRect(&box, &whole, &box) || !SDL_IntersectRect(&box, &clip, &box)) return;

    const bool clockwise = area > 0;
    area = std::abs(area);
    // How much each edge's sum changes for one pixel to the right (x) and one down (y). The factor
    // 2 is there because a pixel is two half-pixel units.
    int e0x = (d1.y - d2.y) * 2, e1x = (d2.y - d0.y) * 2, e2x = (d0.y - d1.y) * 2;
    int e0y = (d2.x - d1.x) * 2, e1y = (d0.x - d2.x) * 2, e2y = (d1.x - d0.x) * 2;
    // Pixel centres are odd in half-pixel units: pixel 3 has its centre at 7.
    const int px = box.x * 2 + 1, py = box.y * 2 + 1;
    // Each sum belongs to the edge opposite its corner and serves as that corner's weight; the
    // three add up to the area at every pixel.
    int w0Row = Cross(d1, d2, px, py), w1Row = Cross(d2, d0, px, py), w2Row = Cross(d0, d1, px, py);
    // Turned round so that inside means at least zero for either winding, to go with the absolute
    // area.
    if (!clockwise) {
        e0x = -e0x, e1x = -e1x, e2x = -e2x, e0y = -e0y, e1y = -e1y, e2y = -e2y;
        w0Row = -w0Row, w1Row = -w1Row, w2Row = -w2Row;
    }
    // A centre exactly on an edge has the sum 0; the -1 puts it outside unless the edge owns it.
    // The bias is used in the tests only, since adding it to the weights would shift the texels
    // and colours.
    const int bias0 = TopLeft(d1, d2, clockwise) ? 0 : -1;
    const int bias1 = TopLeft(d2, d0, clockwise) ? 0 : -1;
    const int bias2 = TopLeft(d0, d1, clockwise) ? 0 : -1;
    // SDL keeps this product in an int.
    const std::int64_t s2xArea = static_cast<std::int32_t>(static_cast<std::uint32_t>(s2.x) *
                                                           static_cast<std::uint32_t>(area));
    const std::int64_t s2yArea = static_cast<std::int32_t>(static_cast<std::uint32_t>(s2.y) *
                                                           static_cast<std::uint32_t>(area));
    // As the weights add up to the area, w0*s0 + w1*s1 + w2*s2 equals w0*(s0-s2) + w1*(s1-s2) +
    // s2*area, which needs only two weights a pixel.
    const std::int64_t sx0 = s0.x - s2.x, sx1 = s1.x - s2.x, sy0 = s0.y - s2.y, sy1 = s1.y - s2.y;

    // Multiplying by 255 and dividing by 255 changes nothing, so white or opaque corners can skip
    // it.
    const bool modColor = c0.r != 255 || c1.r != 255 || c2.r != 255 || c0.g != 255 || c1.g != 255 ||
                          c2.g != 255 || c0.b != 255 || c1.b != 255 || c2.b != 255;
    const bool modAlpha = c0.a != 255 || c1.a != 255 || c2.a != 255;

    // What SDL writes back of a pixel it leaves alone, in a target without alpha.
    const Uint32 keep = 0xFFu << dc.r | 0xFFu << dc.g | 0xFFu << dc.b;
    Uint8* row = static_cast<Uint8*>(dst->pixels) + box.y * dst->pitch + box.x * 4;
    for (int y = 0; y < box.h; ++y, row += dst->pitch) {
        int w0 = w0Row, w1 = w1Row, w2 = w2Row;
        w0Row += e0y, w1Row += e1y, w2Row += e2y;
        // The pixels inside make one run in a row of a triangle: where it
        // starts and ends follows from each edge's sum.
        std::int64_t lo = 0, hi = box.w - 1;
        // Solves w + bias + e * x >= 0 for whole x. With w + bias = -7 and e = 4 the floor is -2,
        // so the run starts at 2, where the sum is 1 (at 1 it is still -3). With 7 and -4 it ends
        // at 1. A level edge either leaves the row alone or empties it.
        auto edge = [&](int w, int e, int bias) {
            if (e > 0)
                lo = std::max(lo, -Stepped::FloorDiv(std::int64_t{w} + bias, e));
            else if (e < 0)
                hi = std::min(hi, Stepped::FloorDiv(std::int64_t{w} + bias, -e));
            else if (w + bias < 0)
                hi = -1;
        };
        edge(w0, e0x, bias0), edge(w1, e1x, bias1), edge(w2, e2x, bias2);
        if (lo > hi) continue;
        int x = static_cast<int>(lo);
        // Jumps the weights to the run's first pixel; the quotients below have to start from these
        // values.
        w0 += e0x * x, w1 += e1x * x, w2 += e2x * x;
        Stepped u, v, cr, cg, cb, ca;
        // The divisions happen here, once a row; inside the run Next only adds.
        u.Start(std::int64_t{w0} * sx0 + std::int64_t{w1} * sx1 + s2xArea, e0x * sx0 + e1x * sx1,
                area);
        v.Start(std::int64_t{w0} * sy0 + std::int64_t{w1} * sy1 + s2yArea, e0x * sy0 + e1x * sy1,
                area);
        auto startColor = [&](Stepped& s, int a, int b, int c) {
            s.Start(std::int64_t{w0} * a + std::int64_t{w1} * b + std::int64_t{w2} * c,
                    std::int64_t{e0x} * a + std::int64_t{e1x} * b + std::int64_t{e2x} * c, area);
        };
        if (!uniform) {
            startColor(cr, c0.r, c1.r, c2.r), startColor(cg, c0.g, c1.g, c2.g);
            startColor(cb, c0.b, c1.b, c2.b), startColor(ca, c0.a, c1.a, c2.a);
        }
        Uint32* out = reinterpret_cast<Uint32*>(row) + x;
        // The run ends at the first pixel outside an edge; `hi` only served to find empty rows.
        for (; x < box.w && w0 + bias0 >= 0 && w1 + bias1 >= 0 && w2 + bias2 >= 0; ++x, ++out) {
            const Uint32 sp = reinterpret_cast<const Uint32*>(src.pixels + v.q * src.pitch)[u.q];
            Uint32 sr = (sp >> src.ch.r) & 0xFF, sg = (sp >> src.ch.g) & 0xFF;
            Uint32 sb = (sp >> src.ch.b) & 0xFF, sa = (sp >> src.ch.a) & 0xFF;
            const Uint32 dp = *out;
            // A clear texel leaves the colour as it is (most of a text's box).
            if (sa == 0) {
                *out = dc.alpha ? dp : dp & keep;
                // Weights, texel and colours move on together here as well, or the rest of the row
                // would read the wrong texels.
                w0 += e0x, w1 += e1x, w2 += e2x;
                u.Next(), v.Next();
                if (!uniform) cr.Next(), cg.Next(), cb.Next(), ca.Next();
                continue;
            }
            Uint32 dr = (dp >> dc.r) & 0xFF, dg = (dp >> dc.g) & 0xFF, db = (dp >> dc.b) & 0xFF;
            Uint32 da = dc.alpha ? (dp >> dc.a) & 0xFF : 0xFF;
            const Uint32 mr = uniform ? c0.r : static_cast<Uint32>(cr.q);
            const Uint32 mg = uniform ? c0.g : static_cast<Uint32>(cg.q);
            const Uint32 mb = uniform ? c0.b : static_cast<Uint32>(cb.q);
            const Uint32 ma = uniform ? c0.a : static_cast<Uint32>(ca.q);
            if (modColor) sr = sr * mr / 255, sg = sg * mg / 255, sb = sb * mb / 255;
            if (modAlpha) sa = sa * ma / 255;
            // The colour is multiplied by its alpha before the blend, and each division drops its
            // remainder separately. Red 200 at alpha 128 over 100 gives 100, then 100 + 127 * 100
            // / 255 = 149; a single division at the end would give 150.
            if (sa < 255) sr = sr * sa / 255, sg = sg * sa / 255, sb = sb * sa / 255;
            dr = sr + (255 - sa) * dr / 255;
            dg = sg + (255 - sa) * dg / 255;
            db = sb + (255 - sa) * db / 255;
            da = sa + (255 - sa) * da / 255;
            Uint32 px2 = dr << dc.r | dg << dc.g | db << dc.b;
            if (dc.alpha) px2 |= da << dc.a;
            *out = px2;
            w0 += e0x, w1 += e1x, w2 += e2x;
            u.Next(), v.Next();
            if (!uniform) cr.Next(), cg.Next(), cb.Next(), ca.Next();
        }
    }
}

// Whether SDL's software path takes the two triangles for an upright
// rectangle of one colour and copies it instead.
bool SdlTakesForRectangle(const SDL_Vertex v[4]) {
    // The corners of the first and the second triangle. They share corners 0 and 2, and each has
    // one corner of its own.
    const int prev[3] = {0, 1, 2}, k[3] = {2, 3, 0};
    auto X = [&](int i) { return v[i].position.x; };
    auto Y = [&](int i) { return v[i].position.y; };
    int A, B, C, C2;
    // A is the corner nearest the top left, B the one nearest the bottom right. For a turned quad
    // no corner may be both leftmost and topmost; the pick is then only a candidate that the test
    // at the end can reject.
    if (X(k[0]) <= X(k[1]) && Y(k[0]) <= Y(k[1]))
        A = (X(k[0]) <= X(k[2]) && Y(k[0]) <= Y(k[2])) ? k[0] : k[2];
    else
        A = (X(k[1]) <= X(k[2]) && Y(k[1]) <= Y(k[2])) ? k[1] : k[2];
    if (X(k[0]) >= X(k[1]) && Y(k[0]) >= Y(k[1]))
        B = (X(k[0]) >= X(k[2]) && Y(k[0]) >= Y(k[2])) ? k[0] : k[2];
    else
        B = (X(k[1]) >= X(k[2]) && Y(k[1]) >= Y(k[2])) ? k[1] : k[2];
    C = (k[0] != A && k[0] != B) ? k[0] : (k[1] != A && k[1] != B) ? k[1] : k[2];
    C2 = (prev[0] != A && prev[0] != B)   ? prev[0]
         : (prev[1] != A && prev[1] != B) ? prev[1]
                                          : prev[2];
    // A third corner fits when it shares x with one end of the diagonal A-B and y with the other.
    // For (0,0), (4,0), (4,3), (0,3), A is corner 0, B corner 2, and corners 3 and 1 both fit.
    auto rect = [&](int c) {
        return (X(A) == X(c) && Y(B) == Y(c)) || (Y(A) == Y(c) && X(B) == X(c));
    };
    return rect(C) && rect(C2) && Same(v[A].color, v[B].color) && Same(v[A].color, v[C].color) &&
           Same(v[A].color, v[C2].color);
}

}  // namespace

SDL_Texture* CreateReadableTexture(SDL_Renderer* renderer, SDL_Surface* surface) {
    // The renderer takes the surface's own format as it is: straight in, as
    // SDL_CreateTextureFromSurface would put it (a big map picture, made twice,
    // cost a frame its 8 ms).
    SDL_RendererInfo info;
    // Palettes, colour keys and surfaces that need locking are left to SDL's own conversion below.
    if (surface && !surface->format->palette && !SDL_HasColorKey(surface) &&
        !SDL_MUSTLOCK(surface) && SDL_GetRendererInfo(renderer, &info) == 0 &&
        (info.flags & SDL_RENDERER_SOFTWARE) != 0 &&
        std::find(info.texture_formats, info.texture_formats + info.num_texture_formats,
                  surface->format->format) != info.texture_formats + info.num_texture_formats) {
        SDL_Texture* t = SDL_CreateTexture(renderer, surface->format->format,
                                           SDL_TEXTUREACCESS_STREAMING, surface->w, surface->h);
        if (t && SDL_UpdateTexture(t, nullptr, surface->pixels, surface->pitch) == 0) return t;
        // A failed upload is not final: the slower way below is tried next.
        if (t) SDL_DestroyTexture(t);
    }
    SDL_Texture* made = SDL_CreateTextureFromSurface(renderer, surface);
    // Other renderers keep SDL's own texture, and a failed creation comes back as null.
    if (!made || !IsSoftware(renderer)) return made;
    Uint32 format = 0;
    SDL_QueryTexture(made, &format, nullptr, nullptr, nullptr);
    SDL_Texture* readable =
        SDL_CreateTexture(renderer, format, SDL_TEXTUREACCESS_STREAMING, surface->w, surface->h);
    // From here on a failure still returns SDL's texture, which draws as usual but cannot be read
    // by the functions below.
    if (!readable) return made;
    // The same pixels SDL_CreateTextureFromSurface put in its own.
    SDL_Surface* converted =
        surface->format->format == format ? surface : SDL_ConvertSurfaceFormat(surface, format, 0);
    const bool ok =
        converted && SDL_UpdateTexture(readable, nullptr, converted->pixels, converted->pitch) == 0;
    // When the formats agree, `converted` is the caller's own surface and must not be freed here.
    if (converted && converted != surface) SDL_FreeSurface(converted);
    if (!ok) {
        SDL_DestroyTexture(readable);
        return made;
    }
    // Let go only now that the readable one holds the pixels.
    SDL_DestroyTexture(made);
    return readable;
}

// Returns false and leaves `out` untouched for a null or non-streaming texture, a point outside
// it, or a format without eight-bit channels. The colour is the stored one, without the texture's
// colour or alpha modulation.
bool ReadTexel(SDL_Texture* texture, int x, int y, SDL_Color& out) {
    Uint32 format = 0;
    int access = 0, w = 0, h = 0;
    Channels ch;
    if (!texture || SDL_QueryTexture(texture, &format, &access, &w, &h) != 0 ||
        access != SDL_TEXTUREACCESS_STREAMING || x < 0 || y < 0 || x >= w || y >= h ||
        !ChannelsOf(format, ch))
        return false;
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(texture, nullptr, &pixels, &pitch) != 0) return false;
    // The pitch counts bytes, so the row is found before the cast to 32-bit pixels. The value is
    // copied out while the lock still holds.
    const Uint32 p =
        reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(pixels) + y * pitch)[x];
    SDL_UnlockTexture(texture);
    // The cast keeps the low eight bits: 0x80FF4020 shifted by 16 is 0x80FF and becomes 0xFF.
    // Without an alpha channel the texel counts as opaque.
    out = {static_cast<Uint8>(p >> ch.r), static_cast<Uint8>(p >> ch.g),
           static_cast<Uint8>(p >> ch.b), static_cast<Uint8>(ch.alpha ? p >> ch.a : 0xFF)};
    return true;
}

bool DrawQuadLikeSdl(SDL_Surface* target, const SDL_Rect& clip, SDL_Texture* texture,
                     const SDL_Vertex v[4]) {
    // Triangle writes 32-bit pixels straight into the target's memory, without locking it.
    if (!target || !texture || SDL_MUSTLOCK(target) || target->format->BytesPerPixel != 4)
        return false;
    SDL_BlendMode blend = SDL_BLENDMODE_NONE;
    Uint32 format = 0;
    int access = 0, tw = 0, th = 0;
    if (SDL_GetTextureBlendMode(texture, &blend) != 0 || blend != SDL_BLENDMODE_BLEND ||
        SDL_QueryTexture(texture, &format, &access, &tw, &th) != 0 ||
        access != SDL_TEXTUREACCESS_STREAMING)
        return false;
    Channels sc, dc;
    // The source needs an alpha channel, because Triangle takes each texel's alpha from that
    // shift; the target may lack one.
    if (!ChannelsOf(format, sc) || !sc.alpha || !ChannelsOf(target->format->format, dc))
        return false;
    // SDL would copy such a quad as a rectangle, with other rounding than the triangles here.
    if (SdlTakesForRectangle(v)) return false;
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(texture, nullptr, &pixels, &pitch) != 0) return false;
    const Source src{static_cast<const Uint8*>(pixels), pitch, sc};
    Point s[4], d[4];
    for (int i = 0; i < 4; ++i) {
        // Both casts drop the fraction. A texture coordinate of 0.5 on 64 texels gives 32; a
        // position of 10.7 becomes pixel 10, then 20 in half pixels, so that corners are even and
        // pixel centres odd.
        s[i] = {static_cast<int>(v[i].tex_coord.x * static_cast<float>(tw)),
                static_cast<int>(v[i].tex_coord.y * static_cast<float>(th))};
        d[i] = {static_cast<int>(v[i].position.x) * 2, static_cast<int>(v[i].position.y) * 2};
    }
    // Triangle takes the texture points by value and lowers its own copies, so the second call
    // starts from unchanged ones.
    Triangle(target, dc, clip, src, s[0], s[1], s[2], d[0], d[1], d[2], v[0].color, v[1].color,
             v[2].color);
    // The other half, across the diagonal from corner 2 to corner 0. The edge rule gives that
    // diagonal's pixels to one half only; blended twice, they would show as a line.
    Triangle(target, dc, clip, src, s[2], s[3], s[0], d[2], d[3], d[0], v[2].color, v[3].color,
             v[0].color);
    SDL_UnlockTexture(texture);
    // Also true when the clip or a zero area left nothing to draw.
    return true;
}

}  // namespace platform

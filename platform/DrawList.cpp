#include "platform/DrawList.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/HashMix.h"
#include "platform/SoftQuads.h"

namespace platform {

namespace {

// More rectangles than this are drawn as the one that holds them all: each
// rectangle walks the whole list.
constexpr std::size_t kMaxAreas = 12;

using platform::HashMix;
std::uint64_t HashMix(std::uint64_t h, float f) {
    std::uint32_t bits = 0;
    std::memcpy(&bits, &f, sizeof bits);
    return HashMix(h, static_cast<std::uint64_t>(bits));
}
std::uint64_t HashMix(std::uint64_t h, const SDL_Rect& r) {
    return HashMix(HashMix(h, static_cast<std::uint64_t>(static_cast<std::uint32_t>(r.x)) << 32 |
                                  static_cast<std::uint32_t>(r.y)),
                   static_cast<std::uint64_t>(static_cast<std::uint32_t>(r.w)) << 32 |
                       static_cast<std::uint32_t>(r.h));
}
std::uint64_t HashMix(std::uint64_t h, const SDL_Color& c) {
    return HashMix(h, static_cast<std::uint64_t>(c.r) << 24 |
                          static_cast<std::uint64_t>(c.g) << 16 |
                          static_cast<std::uint64_t>(c.b) << 8 | c.a);
}

// Whole pixels around a float box, with one to spare for rounding.
SDL_Rect Around(float x0, float y0, float x1, float y1) {
    int l = static_cast<int>(std::floor(x0)) - 1, t = static_cast<int>(std::floor(y0)) - 1;
    int r = static_cast<int>(std::ceil(x1)) + 1, b = static_cast<int>(std::ceil(y1)) + 1;
    return {l, t, r - l, b - t};
}

// Puts `r` among `areas`, one with every area it overlaps, so that no pixel
// is drawn twice.
void Merge(std::vector<SDL_Rect>& areas, SDL_Rect r) {
    for (std::size_t i = 0; i < areas.size();) {
        if (SDL_HasIntersection(&areas[i], &r)) {
            SDL_UnionRect(&areas[i], &r, &r);
            areas.erase(areas.begin() + static_cast<std::ptrdiff_t>(i));
            i = 0;
        } else {
            ++i;
        }
    }
    areas.push_back(r);
}

long Size(const SDL_Rect& r) {
    return static_cast<long>(r.w) * r.h;
}

void AddArea(std::vector<SDL_Rect>& areas, SDL_Rect r, const SDL_Rect& screen) {
    if (!SDL_IntersectRect(&r, &screen, &r)) return;
    Merge(areas, r);
    // Too many: the two whose box adds the fewest pixels become one, rather
    // than all of them (particles all over the board made it the whole window).
    while (areas.size() > kMaxAreas) {
        std::size_t bi = 0, bj = 1;
        long best = -1;
        for (std::size_t i = 0; i < areas.size(); ++i)
            for (std::size_t j = i + 1; j < areas.size(); ++j) {
                SDL_Rect u{};
                SDL_UnionRect(&areas[i], &areas[j], &u);
                const long extra = Size(u) - Size(areas[i]) - Size(areas[j]);
                if (best < 0 || extra < best) best = extra, bi = i, bj = j;
            }
        SDL_Rect u{};
        SDL_UnionRect(&areas[bi], &areas[bj], &u);
        areas.erase(areas.begin() + static_cast<std::ptrdiff_t>(bj));
        areas.erase(areas.begin() + static_cast<std::ptrdiff_t>(bi));
        Merge(areas, u);
    }
}

}  // namespace

void DrawList::CopyPixelInto(SDL_Renderer* r, const Call& c, const SDL_Rect& area) {
    // The software renderer cuts a scaled copy to the clip by cutting its
    // source in proportion, and one source pixel cut to a small area comes to
    // nothing: a dimming veil would vanish where a label under it changed. So
    // the destination is cut instead, in the whole pixels the renderer fills.
    const SDL_Rect whole{static_cast<int>(c.dst.x), static_cast<int>(c.dst.y),
                         static_cast<int>(c.dst.w), static_cast<int>(c.dst.h)};
    SDL_Rect cut{};
    if (!SDL_IntersectRect(&whole, &area, &cut)) return;
    // A tinted or see-through copy of one pixel blends as a fill does, and
    // a fill costs one pass where SDL stretches the pixel into a surface of
    // the whole size first. (Untinted, SDL blends with other roundings.)
    SDL_Color t{};
    const bool modulated =
        c.color.r != 255 || c.color.g != 255 || c.color.b != 255 || c.color.a != 255;
    if (modulated && c.blend == SDL_BLENDMODE_BLEND && ReadTexel(c.texture, c.src.x, c.src.y, t)) {
        SDL_SetRenderDrawColor(
            r, static_cast<Uint8>(t.r * c.color.r / 255), static_cast<Uint8>(t.g * c.color.g / 255),
            static_cast<Uint8>(t.b * c.color.b / 255), static_cast<Uint8>(t.a * c.color.a / 255));
        SDL_RenderFillRect(r, &cut);
        return;
    }
    const SDL_FRect dst{static_cast<float>(cut.x), static_cast<float>(cut.y),
                        static_cast<float>(cut.w), static_cast<float>(cut.h)};
    SDL_RenderCopyF(r, c.texture, &c.src, &dst);
}

void DrawList::Clear() {
    calls_.clear();
    counts_.clear();
    clipped_ = false;
}

void DrawList::Clip(const SDL_Rect* rect) {
    clipped_ = rect != nullptr;
    if (rect) clip_ = *rect;
}

void DrawList::Add(Call& c, std::uint64_t content) {
    // A texture drawn in one frame lives on into the next, so between two
    // frames its address names its picture (fills have none).
    const std::uint64_t texture =
        HashMix(static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(c.texture)),
                static_cast<std::uint64_t>(c.kind));
    c.key = HashMix(texture, static_cast<std::uint64_t>(counts_[texture]++));
    c.clipped = clipped_;
    c.clip = clip_;
    if (clipped_ && !SDL_IntersectRect(&c.bounds, &clip_, &c.bounds)) c.bounds = {0, 0, 0, 0};
    std::uint64_t h = HashMix(static_cast<std::uint64_t>(c.kind), content);
    h = HashMix(h, static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(c.texture)));
    h = HashMix(HashMix(h, static_cast<std::uint64_t>(c.blend)), c.color);
    h = HashMix(h, clipped_ ? clip_ : SDL_Rect{-1, -1, -1, -1});
    h = HashMix(h, c.src);
    h = HashMix(HashMix(HashMix(HashMix(h, c.dst.x), c.dst.y), c.dst.w), c.dst.h);
    h = HashMix(h, static_cast<std::uint64_t>(c.flip));
    if (c.kind == Kind::Geometry)
        for (const SDL_Vertex& v : c.v) {
            h = HashMix(HashMix(HashMix(h, v.position.x), v.position.y), v.color);
            h = HashMix(HashMix(h, v.tex_coord.x), v.tex_coord.y);
        }
    c.signature = h;
    calls_.push_back(c);
}

void DrawList::Fill(const SDL_Rect& rect, SDL_Color color) {
    Call c{Kind::Fill};
    c.color = color;
    c.src = rect;
    c.bounds = rect;
    c.cuttable = true;
    Add(c, 0);
}

void DrawList::Copy(SDL_Texture* texture, std::uint64_t content, const SDL_Rect& src,
                    const SDL_FRect& dst, SDL_RendererFlip flip, SDL_Color mod) {
    Call c{Kind::Copy};
    c.texture = texture;
    SDL_GetTextureBlendMode(texture, &c.blend);
    c.color = mod;
    c.src = src;
    c.dst = dst;
    c.flip = flip;
    c.bounds = Around(dst.x, dst.y, dst.x + dst.w, dst.y + dst.h);
    // A copy pixel for pixel, or of a single pixel, samples the same however it is cut.
    c.cuttable =
        (src.w == 1 && src.h == 1) ||
        (flip == SDL_FLIP_NONE && dst.x == std::floor(dst.x) && dst.y == std::floor(dst.y) &&
         dst.w == static_cast<float>(src.w) && dst.h == static_cast<float>(src.h));
    // The whole pixels the software renderer turns the place into.
    c.at = {static_cast<int>(dst.x), static_cast<int>(dst.y), static_cast<int>(dst.w),
            static_cast<int>(dst.h)};
    c.content = content;
    // So is a copy of the picture stretched beforehand. Not where a clip
    // area cuts it: SDL then stretches only the part left, unless the copy
    // reaches past the target, which SDL stretches whole and then cuts.
    SDL_Rect inside{};
    const bool whole =
        !clipped_ || (SDL_IntersectRect(&c.at, &clip_, &inside) && SDL_RectEquals(&inside, &c.at));
    const bool beyond =
        c.at.x < 0 || c.at.y < 0 || c.at.x + c.at.w > targetW_ || c.at.y + c.at.h > targetH_;
    c.prescaled = scaled_ && (whole || beyond) && !c.cuttable && flip == SDL_FLIP_NONE &&
                  ScaledCopies::Handles(texture, src, c.at.w, c.at.h);
    c.cuttable = c.cuttable || c.prescaled;
    Add(c, content);
}

void DrawList::Geometry(SDL_Texture* texture, std::uint64_t content, const SDL_Vertex v[4]) {
    Call c{Kind::Geometry};
    c.texture = texture;
    SDL_GetTextureBlendMode(texture, &c.blend);
    std::copy(v, v + 4, c.v);
    float x0 = v[0].position.x, x1 = x0, y0 = v[0].position.y, y1 = y0;
    for (int i = 1; i < 4; ++i) {
        x0 = std::min(x0, v[i].position.x), x1 = std::max(x1, v[i].position.x);
        y0 = std::min(y0, v[i].position.y), y1 = std::max(y1, v[i].position.y);
    }
    c.bounds = Around(x0, y0, x1, y1);
    Add(c, content);
}

std::vector<SDL_Rect> DrawList::Changes(const DrawList& before, const SDL_Rect& screen) const {
    std::unordered_map<std::uint64_t, std::size_t> old;
    old.reserve(before.calls_.size());
    for (std::size_t j = 0; j < before.calls_.size(); ++j) old.emplace(before.calls_[j].key, j);
    std::vector<char> seen(before.calls_.size(), 0);
    std::vector<SDL_Rect> areas;
    // Unchanged calls must come in the order they came before: a call met
    // out of that order is redrawn, so every pair that changed places has one
    // of its two redrawn wherever they overlap.
    bool any = false;
    std::size_t last = 0;
    for (const Call& c : calls_) {
        auto it = old.find(c.key);
        if (it == old.end()) {
            AddArea(areas, c.bounds, screen);
            continue;
        }
        const std::size_t j = it->second;
        const Call& o = before.calls_[j];
        seen[j] = 1;
        if (o.signature == c.signature && (!any || j > last)) {
            last = j;
            any = true;
            continue;
        }
        AddArea(areas, c.bounds, screen);
        AddArea(areas, o.bounds, screen);
    }
    for (std::size_t j = 0; j < before.calls_.size(); ++j)
        if (!seen[j]) AddArea(areas, before.calls_[j].bounds, screen);
    // A call that must not be cut and reaches into an area takes the area
    // out to its whole extent, until none is cut.
    for (bool grew = true; grew;) {
        grew = false;
        for (const Call& c : calls_) {
            SDL_Rect b{};
            if (c.cuttable || !SDL_IntersectRect(&c.bounds, &screen, &b)) continue;
            for (const SDL_Rect& a : areas) {
                SDL_Rect both{};
                if (SDL_IntersectRect(&a, &b, &both) && !SDL_RectEquals(&both, &b)) {
                    AddArea(areas, b, screen);
                    grew = true;
                    break;
                }
            }
        }
    }
    return areas;
}

int DrawList::Replay(SDL_Renderer* r, const std::vector<SDL_Rect>& areas, SDL_Window* window,
                     SDL_Surface* surface) const {
    static const int kQuad[6] = {0, 1, 2, 2, 3, 0};
    int direct = 0;
    for (const SDL_Rect& area : areas) {
        SDL_Rect current{0, 0, -1, -1};
        for (const Call& c : calls_) {
            SDL_Rect clip = area;
            if (c.clipped && !SDL_IntersectRect(&c.clip, &area, &clip)) continue;
            if (!SDL_HasIntersection(&c.bounds, &clip)) continue;
            if (!SDL_RectEquals(&clip, &current)) {
                SDL_RenderSetClipRect(r, &clip);
                current = clip;
            }
            switch (c.kind) {
                case Kind::Fill:
                    SDL_SetRenderDrawColor(r, c.color.r, c.color.g, c.color.b, c.color.a);
                    SDL_RenderFillRect(r, &c.src);
                    break;
                case Kind::Copy:
                    SDL_SetTextureBlendMode(c.texture, c.blend);
                    SDL_SetTextureColorMod(c.texture, c.color.r, c.color.g, c.color.b);
                    SDL_SetTextureAlphaMod(c.texture, c.color.a);
                    if (c.prescaled) {
                        if (SDL_Texture* t =
                                scaled_->Get(r, c.texture, c.content, c.src, c.at.w, c.at.h)) {
                            SDL_SetTextureBlendMode(t, c.blend);
                            SDL_SetTextureColorMod(t, c.color.r, c.color.g, c.color.b);
                            SDL_SetTextureAlphaMod(t, c.color.a);
                            SDL_RenderCopy(r, t, nullptr, &c.at);
                        } else {
                            SDL_RenderCopyF(r, c.texture, &c.src, &c.dst);
                        }
                    } else if (c.src.w == 1 && c.src.h == 1)
                        CopyPixelInto(r, c, clip);
                    else if (c.flip == SDL_FLIP_NONE)
                        SDL_RenderCopyF(r, c.texture, &c.src, &c.dst);
                    else
                        SDL_RenderCopyExF(r, c.texture, &c.src, &c.dst, 0, nullptr, c.flip);
                    break;
                case Kind::Geometry:
                    if (window || surface) {
                        // What SDL queued lands first; then the window's surface is the
                        // one it draws into.
                        SDL_RenderFlush(r);
                        if (DrawQuadLikeSdl(window ? SDL_GetWindowSurface(window) : surface, clip,
                                            c.texture, c.v)) {
                            ++direct;
                            break;
                        }
                    }
                    SDL_SetTextureBlendMode(c.texture, c.blend);
                    SDL_SetTextureColorMod(c.texture, 255, 255, 255);
                    SDL_SetTextureAlphaMod(c.texture, 255);
                    SDL_RenderGeometry(r, c.texture, c.v, 4, kQuad, 6);
                    break;
            }
        }
    }
    SDL_RenderSetClipRect(r, nullptr);
    return direct;
}

}  // namespace platform

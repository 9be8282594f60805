#include "platform/SceneRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/ui/Graphic.h"

namespace platform {

using engine::Color;
using engine::Rect;
using engine::Vector3;

namespace {

// The shortest run worth a texture when frames are drawn directly. Twice this number is how far a
// run must outgrow its texture before it is redrawn.
constexpr std::size_t kMinCachedItems = 24;

// Clamps first, so the cast cannot wrap: 1.2 gives 255, and 0.5 gives 127.5, which rounds to 128.
Uint8 Channel(float v) {
    return static_cast<Uint8>(std::lround(engine::Mathf::Clamp01(v) * 255));
}
SDL_Color ToSdl(Color c) {
    return {Channel(c.r), Channel(c.g), Channel(c.b), Channel(c.a)};
}

// Mixing numbers into a signature of what an item looks like.
struct Hasher {
    std::uint64_t h = 1469598103934665603ull;
    // Xor then multiply for each byte, in the manner of FNV-1a, so the order of the fields counts
    // as well as their values.
    void Bytes(const void* p, std::size_t n) {
        auto* b = static_cast<const unsigned char*>(p);
        for (std::size_t i = 0; i < n; ++i) h = (h ^ b[i]) * 1099511628211ull;
    }
    // Hashes the bits, so 0.0 and -0.0 differ. That costs a needless redraw, not a wrong picture.
    void F(float v) { Bytes(&v, sizeof v); }
    void I(std::int64_t v) { Bytes(&v, sizeof v); }
    // The length keeps neighbouring strings apart: "ab" then "c" hashes other bytes than "a" then
    // "bc".
    void S(const std::string& s) {
        Bytes(s.data(), s.size()), I(static_cast<std::int64_t>(s.size()));
    }
    void C(const Color& c) { F(c.r), F(c.g), F(c.b), F(c.a); }
    void V(const Vector3& v) { F(v.x), F(v.y), F(v.z); }
};

// Where the origin and two unit points land fixes how the whole local plane is placed, so a move,
// turn or scale shows up, including one that comes from a parent.
void HashTransform(Hasher& h, const engine::Transform& t) {
    h.V(t.TransformPoint({0, 0, 0}));
    h.V(t.TransformPoint({1, 0, 0}));
    h.V(t.TransformPoint({0, 1, 0}));
}

// Draws a textured quad given its four corners (lower-left, lower-right,
// upper-right, upper-left, in output pixels, y down) and the texture's part.
// With a list, the call is kept in it rather than made.
void DrawQuad(SDL_Renderer* r, DrawList* list, SDL_Texture* tex, const SDL_FPoint p[4],
              const SDL_Color c[4], float u0, float v0, float u1, float v1) {
    // A plain copy takes one tint for the whole picture, so it can stand in only when the four
    // corners share a colour.
    bool uniform = std::memcmp(&c[0], &c[1], sizeof(SDL_Color)) == 0 &&
                   std::memcmp(&c[0], &c[2], sizeof(SDL_Color)) == 0 &&
                   std::memcmp(&c[0], &c[3], sizeof(SDL_Color)) == 0;
    // Axis-aligned and upright: a plain copy, much faster on the software renderer.
    if (uniform && p[0].y == p[1].y && p[2].y == p[3].y && p[0].x == p[3].x && p[1].x == p[2].x) {
        int tw = 0, th = 0;
        SDL_QueryTexture(tex, nullptr, nullptr, &tw, &th);
        // Texture coordinates become whole texels: on a 256 wide texture, 0.25 to 0.5 gives x 64
        // and width 64. Reversed coordinates give the same rectangle, and the mirroring is left to
        // the flip flags.
        SDL_Rect src{static_cast<int>(std::lround(std::min(u0, u1) * tw)),
                     static_cast<int>(std::lround(std::min(v0, v1) * th)),
                     static_cast<int>(std::lround(std::fabs(u1 - u0) * tw)),
                     static_cast<int>(std::lround(std::fabs(v1 - v0) * th))};
        // A part narrower than half a texel rounds to zero and is not drawn.
        if (src.w <= 0 || src.h <= 0) return;
        float x0 = std::min(p[0].x, p[1].x), x1 = std::max(p[0].x, p[1].x);
        float y0 = std::min(p[0].y, p[3].y), y1 = std::max(p[0].y, p[3].y);
        SDL_FRect dst{x0, y0, x1 - x0, y1 - y0};
        if (dst.w <= 0 || dst.h <= 0) return;
        int flip = SDL_FLIP_NONE;
        // Corners and texture coordinates can each be reversed. One reversal mirrors the picture
        // and two cancel out, hence the comparison of the two tests. Since y points down, an upper
        // corner with the larger y means upside down.
        if ((p[1].x < p[0].x) != (u1 < u0)) flip |= SDL_FLIP_HORIZONTAL;
        if ((p[3].y > p[0].y) != (v1 < v0)) flip |= SDL_FLIP_VERTICAL;
        if (list) {
            list->Copy(tex, 0, src, dst, static_cast<SDL_RendererFlip>(flip), c[0]);
            return;
        }
        SDL_SetTextureColorMod(tex, c[0].r, c[0].g, c[0].b);
        SDL_SetTextureAlphaMod(tex, c[0].a);
        if (flip == SDL_FLIP_NONE)
            SDL_RenderCopyF(r, tex, &src, &dst);
        else
            SDL_RenderCopyExF(r, tex, &src, &dst, 0, nullptr, static_cast<SDL_RendererFlip>(flip));
        return;
    }
    // v0 is the top of the texture's part, so the two lower corners take v1.
    SDL_Vertex v[4] = {{p[0], c[0], {u0, v1}},
                       {p[1], c[1], {u1, v1}},
                       {p[2], c[2], {u1, v0}},
                       {p[3], c[3], {u0, v0}}};
    if (list) {
        list->Geometry(tex, 0, v);
        return;
    }
    // The colour comes from the vertices here, so the tint that an earlier copy left on the
    // texture is set back to neutral.
    SDL_SetTextureColorMod(tex, 255, 255, 255);
    SDL_SetTextureAlphaMod(tex, 255);
    // Two triangles that share the diagonal from lower-left to upper-right.
    const int idx[6] = {0, 1, 2, 2, 3, 0};
    SDL_RenderGeometry(r, tex, v, 4, idx, 6);
}

}  // namespace

// The traversal's textures and quads as SDL calls.
class SceneRenderer::Target : public engine::DrawTarget {
  public:
    Target(SDL_Renderer* r, TextureCache& textures, TextRenderer& text)
        : r_(r), textures_(textures), text_(text) {}

    engine::DrawTexture Picture(const std::string& name) override {
        const TextureCache::Entry& e = textures_.Get(name);
        return Wrap(e.texture, e.missing);
    }
    engine::DrawTexture White() override { return Wrap(textures_.white(), false); }
    // An empty DrawTexture is the answer when there is no font or no picture for the text. The
    // renderer is passed along because one TextRenderer can serve several, as it does during a
    // windowed screenshot.
    engine::DrawTexture Label(const std::string& text, int pixelSize, engine::FontStyle style,
                              engine::TextAnchor align) override {
        if (!text_.available()) return {};
        const TextRenderer::Entry* e = text_.Get(r_, text, pixelSize, style, align);
        return e ? Wrap(e->texture, false) : engine::DrawTexture{};
    }
    void Quad(const engine::DrawTexture& t, const engine::PixelPoint p[4], const Color c[4],
              float u0, float v0, float u1, float v1) override {
        SDL_FPoint q[4];
        SDL_Color k[4];
        for (int i = 0; i < 4; ++i) q[i] = {p[i].x, p[i].y}, k[i] = ToSdl(c[i]);
        // The handle is a texture pointer stored as a number by Wrap, so only textures handed out
        // by a Target on the same renderer may come in here.
        DrawQuad(r_, list_, reinterpret_cast<SDL_Texture*>(t.handle), q, k, u0, v0, u1, v1);
    }
    void Clip(const engine::PixelRect* rect) override {
        const SDL_Rect r = rect ? SDL_Rect{rect->x, rect->y, rect->w, rect->h} : SDL_Rect{};
        if (list_)
            list_->Clip(rect ? &r : nullptr);
        else
            SDL_RenderSetClipRect(r_, rect ? &r : nullptr);
    }
    // The renderer blends its fills, so alpha is forced to 255. A background colour with a lower
    // alpha still replaces what lies beneath it.
    void Fill(const engine::PixelRect& rect, Color color) override {
        SDL_Color c = ToSdl(color);
        c.a = 255;
        const SDL_Rect r{rect.x, rect.y, rect.w, rect.h};
        if (list_) {
            list_->Fill(r, c);
            return;
        }
        SDL_SetRenderDrawColor(r_, c.r, c.g, c.b, 255);
        SDL_RenderFillRect(r_, &r);
    }
    // Calls are kept in `list` rather than made; null makes them at once.
    void Record(DrawList* list) { list_ = list; }
    DrawList* recording() const { return list_; }

  private:
    static engine::DrawTexture Wrap(SDL_Texture* t, bool missing) {
        return {reinterpret_cast<std::uintptr_t>(t), t != nullptr, missing};
    }
    SDL_Renderer* r_;
    TextureCache& textures_;
    TextRenderer& text_;
    DrawList* list_ = nullptr;
};

// The first cachedLength items of one camera, drawn over its background into a texture of the
// screen's size. A cachedLength of 0 means that the texture holds nothing usable, even if it
// exists.
struct SceneRenderer::CameraCache {
    SDL_Texture* texture = nullptr;
    int w = 0, h = 0;
    // The last frame's item signatures, in drawing order.
    std::vector<std::uint64_t> previous;
    std::size_t cachedLength = 0;
    std::uint64_t viewSignature = 0;
    std::uint64_t generation = 0;  // how many times it was drawn
    std::size_t lastStable = 0;    // the last frame's unchanged prefix
    ~CameraCache() {
        if (texture) SDL_DestroyTexture(texture);
    }
};

SceneRenderer::SceneRenderer(SDL_Renderer* renderer, ArtLibrary& art, TextRenderer& text)
    : r_(renderer),
      art_(art),
      text_(text),
      textures_(renderer, art),
      target_(std::make_unique<Target>(renderer, textures_, text)) {
    SDL_SetRenderDrawBlendMode(r_, SDL_BLENDMODE_BLEND);
}

// The camera textures belong to r_, which is not owned here, so r_ must outlive this object.
SceneRenderer::~SceneRenderer() {
    caches_.clear();
    text_.ForgetRenderer(r_);
}

void SceneRenderer::Draw(engine::Scene& scene, int width, int height) {
    width_ = width;
    height_ = height;
    stats_ = {};
    traversal_.ResetStats();
    ++drawSerial_;
    if (keepsPixels_) {
        list_.Clear();
        list_.UseScaledCopies(&scaled_, width, height);
    }
    target_->Record(keepsPixels_ ? &list_ : nullptr);
    target_->Clip(nullptr);

    std::vector<engine::Camera*> cams = engine::SceneTraversal::Cameras(scene);
    // Black behind everything, unless the first camera paints the whole screen
    // anyway: filling pixels twice is what costs most on a processor-run renderer.
    bool covered = !cams.empty() &&
                   cams.front()->clearFlags == engine::CameraClearFlags::SolidColor &&
                   cams.front()->rect == Rect(0, 0, 1, 1);
    if (!covered && keepsPixels_) {
        list_.Fill({0, 0, width_, height_}, {0, 0, 0, 255});
    } else if (!covered) {
        SDL_SetRenderDrawColor(r_, 0, 0, 0, 255);
        SDL_RenderClear(r_);
    }
    for (std::size_t i = 0; i < cams.size(); ++i) DrawCamera(scene, *cams[i], static_cast<int>(i));

    traversal_.DrawCanvases(scene, width_, height_, *target_);
    target_->Record(nullptr);
    if (keepsPixels_) {
        // The target still shows the last frame: only where this one differs is drawn.
        const SDL_Rect screen{0, 0, width_, height_};
        std::vector<SDL_Rect> areas;
        if (last_.empty() || lastWidth_ != width_ || lastHeight_ != height_)
            areas.push_back(screen);
        else
            areas = list_.Changes(last_, screen);
        stats_.directQuads = list_.Replay(r_, areas, SDL_RenderGetWindow(r_), surface_);
        scaled_.EndFrame();
        for (const SDL_Rect& a : areas) stats_.redrawnPixels += static_cast<long>(a.w) * a.h;
        std::swap(list_, last_);
        lastWidth_ = width_;
        lastHeight_ = height_;
    } else {
        stats_.redrawnPixels = static_cast<long>(width_) * height_;
    }
    text_.EndFrame();
    textures_.EndFrame();
    const engine::SceneTraversal::Stats& t = traversal_.stats();
    stats_.worldItems = t.worldItems;
    stats_.drawnItems = t.drawnItems;
    stats_.uiGraphics = t.uiGraphics;
}

void SceneRenderer::DrawCamera(engine::Scene& scene, engine::Camera& cam, int camIndex) {
    engine::SceneTraversal::View v;
    if (!engine::SceneTraversal::ViewOf(cam, width_, height_, v)) return;
    const SDL_Rect clip{v.clip.x, v.clip.y, v.clip.w, v.clip.h};

    // What this camera sees, back to front.
    std::vector<engine::SceneTraversal::Item>& items = items_;
    traversal_.Collect(scene, cam, items);

    bool clears = cam.clearFlags == engine::CameraClearFlags::SolidColor;
    auto clear = [&] {
        if (clears) target_->Fill(v.clip, cam.backgroundColor);
    };

    if (!caching_ || !clears || !SDL_RenderTargetSupported(r_)) {
        target_->Clip(&v.clip);
        clear();
        traversal_.DrawItems(items, 0, items.size(), v, *target_);
        return;
    }

    // Signatures: what each item looks like this frame.
    signatures_.resize(items.size());
    for (std::size_t i = 0; i < items.size(); ++i) {
        const engine::SceneTraversal::Item& it = items[i];
        Hasher h;
        engine::Renderer* rd = it.renderer;
        h.I(it.layer), h.I(it.order);
        HashTransform(h, rd->gameObject()->transform());
        if (it.clipped) h.F(it.clip.x), h.F(it.clip.y), h.F(it.clip.width), h.F(it.clip.height);
        if (auto* s = dynamic_cast<engine::SpriteRenderer*>(rd)) {
            h.S(s->sprite.name()), h.C(s->color), h.I(s->flipX * 2 + s->flipY);
            h.I(static_cast<int>(s->drawMode)), h.F(s->size.x), h.F(s->size.y);
        } else if (auto* t = dynamic_cast<engine::TextMesh*>(rd)) {
            h.S(t->text), h.C(t->color), h.I(t->fontSize), h.F(t->characterSize);
            h.I(static_cast<int>(t->anchor)), h.I(static_cast<int>(t->fontStyle));
            h.C(t->outlineColor), h.F(t->outlineWidth);
            // A gradient may recolour it at any time.
            if (rd->gameObject()->GetComponent<engine::BaseMeshEffect>())
                h.I(static_cast<std::int64_t>(drawSerial_));
        } else {
            auto* p = dynamic_cast<engine::ParticleSystem*>(rd);
            // Live particles move every frame: never the same twice.
            if (p && p->particleCount() > 0) h.I(static_cast<std::int64_t>(drawSerial_));
            if (p) h.I(p->particleCount());
        }
        signatures_[i] = h.h;
    }
    Hasher vh;
    vh.V(v.camPos), vh.F(v.camRot), vh.F(cam.orthographicSize), vh.C(cam.backgroundColor);
    vh.F(cam.rect.x), vh.F(cam.rect.y), vh.F(cam.rect.width), vh.F(cam.rect.height);
    vh.I(width_), vh.I(height_);

    while (static_cast<int>(caches_.size()) <= camIndex)
        caches_.push_back(std::make_unique<CameraCache>());
    CameraCache& cc = *caches_[camIndex];
    std::size_t stable = 0;
    if (vh.h == cc.viewSignature)
        while (stable < items.size() && stable < cc.previous.size() &&
               signatures_[stable] == cc.previous[stable])
            ++stable;
    cc.viewSignature = vh.h;
    cc.previous = signatures_;

    bool valid = cc.cachedLength > 0 && cc.cachedLength <= stable;
    bool grow = valid && stable >= cc.cachedLength + 2 * kMinCachedItems;
    // Where only changes are drawn, even a short prefix is worth a texture: a
    // scaled picture is redrawn whole wherever anything over it changes (the
    // map's pictures under a turning halo), its copy from the texture only
    // there. It grows once more has stood still for two frames (a board built
    // cell by cell has).
    const std::size_t fewest = keepsPixels_ ? 1 : kMinCachedItems;
    if (keepsPixels_) grow = grow || (valid && stable > cc.cachedLength && stable == cc.lastStable);
    cc.lastStable = stable;
    // A texture kept in the window's own pixels grows by drawing only the items
    // that have come to rest over what it holds. Its generation stays: the
    // pixels changed only where those items are, and last frame's list drew
    // them there, so the areas redrawn this frame are theirs.
    const bool extend = grow && keepsPixels_ && cc.texture && cc.w == width_ && cc.h == height_;
    // Items [from, to) drawn into the texture, at once even in a frame kept
    // in a list; in the software window through a list of their own, so that
    // its scaled copies come stretched beforehand.
    auto intoCache = [&](std::size_t from, std::size_t to, bool clearFirst) {
        DrawList* recording = target_->recording();
        bool drawn = false;
        if (keepsPixels_) {
            cacheList_.Clear();
            cacheList_.UseScaledCopies(&scaled_, width_, height_);
            target_->Record(&cacheList_);
            target_->Clip(&v.clip);
            if (clearFirst) clear();
            traversal_.DrawItems(items, from, to, v, *target_);
            target_->Record(nullptr);
            if (SDL_SetRenderTarget(r_, cc.texture) == 0) {
                cacheList_.Replay(r_, {clip});
                SDL_SetRenderTarget(r_, nullptr);
                drawn = true;
            }
        } else {
            target_->Record(nullptr);
            if (SDL_SetRenderTarget(r_, cc.texture) == 0) {
                SDL_RenderSetClipRect(r_, &clip);
                if (clearFirst) clear();
                traversal_.DrawItems(items, from, to, v, *target_);
                SDL_SetRenderTarget(r_, nullptr);
                drawn = true;
            }
        }
        target_->Record(recording);
        return drawn;
    };
    if (extend) {
        cc.cachedLength = intoCache(cc.cachedLength, stable, false) ? stable : 0;
    } else if (!valid || grow) {
        cc.cachedLength = 0;
        if (stable >= fewest) {
            if (!cc.texture || cc.w != width_ || cc.h != height_) {
                if (cc.texture) SDL_DestroyTexture(cc.texture);
                cc.texture = SDL_CreateTexture(r_, SDL_PIXELFORMAT_ARGB8888,
                                               SDL_TEXTUREACCESS_TARGET, width_, height_);
                // Copied pixel for pixel: no filtering needed.
                if (cc.texture) SDL_SetTextureScaleMode(cc.texture, SDL_ScaleModeNearest);
                cc.w = width_;
                cc.h = height_;
            }
            if (cc.texture && intoCache(0, stable, true)) {
                cc.cachedLength = stable;
                ++cc.generation;
            }
        }
    }
    target_->Clip(&v.clip);
    std::size_t from = 0;
    if (cc.cachedLength > 0) {
        SDL_SetTextureBlendMode(cc.texture, SDL_BLENDMODE_NONE);
        if (DrawList* list = target_->recording())
            list->Copy(cc.texture, cc.generation, clip,
                       {static_cast<float>(clip.x), static_cast<float>(clip.y),
                        static_cast<float>(clip.w), static_cast<float>(clip.h)},
                       SDL_FLIP_NONE, {255, 255, 255, 255});
        else
            SDL_RenderCopy(r_, cc.texture, &clip, &clip);
        from = cc.cachedLength;
        stats_.cachedItems += static_cast<int>(from);
    } else {
        clear();
    }
    traversal_.DrawItems(items, from, items.size(), v, *target_);
}

}  // namespace platform

#include "platform/SceneRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>

#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/ClipArea.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/render/TextMetrics.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace platform {

using engine::Color;
using engine::Rect;
using engine::Vector2;
using engine::Vector3;

namespace {

constexpr std::size_t kMinCachedItems = 24;

Uint8 Channel(float v) {
    return static_cast<Uint8>(std::lround(engine::Mathf::Clamp01(v) * 255));
}
SDL_Color ToSdl(Color c) {
    return {Channel(c.r), Channel(c.g), Channel(c.b), Channel(c.a)};
}

// Mixing numbers into a signature of what an item looks like.
struct Hasher {
    std::uint64_t h = 1469598103934665603ull;
    void Bytes(const void* p, std::size_t n) {
        auto* b = static_cast<const unsigned char*>(p);
        for (std::size_t i = 0; i < n; ++i) h = (h ^ b[i]) * 1099511628211ull;
    }
    void F(float v) { Bytes(&v, sizeof v); }
    void I(std::int64_t v) { Bytes(&v, sizeof v); }
    void S(const std::string& s) {
        Bytes(s.data(), s.size()), I(static_cast<std::int64_t>(s.size()));
    }
    void C(const Color& c) { F(c.r), F(c.g), F(c.b), F(c.a); }
    void V(const Vector3& v) { F(v.x), F(v.y), F(v.z); }
};

void HashTransform(Hasher& h, const engine::Transform& t) {
    h.V(t.TransformPoint({0, 0, 0}));
    h.V(t.TransformPoint({1, 0, 0}));
    h.V(t.TransformPoint({0, 1, 0}));
}

// Draws a textured quad given its four corners (lower-left, lower-right,
// upper-right, upper-left, in output pixels, y down) and the texture's part.
void DrawQuad(SDL_Renderer* r, SDL_Texture* tex, const SDL_FPoint p[4], const SDL_Color c[4],
              float u0, float v0, float u1, float v1) {
    bool uniform = std::memcmp(&c[0], &c[1], sizeof(SDL_Color)) == 0 &&
                   std::memcmp(&c[0], &c[2], sizeof(SDL_Color)) == 0 &&
                   std::memcmp(&c[0], &c[3], sizeof(SDL_Color)) == 0;
    // Axis-aligned and upright: a plain copy, much faster on the software renderer.
    if (uniform && p[0].y == p[1].y && p[2].y == p[3].y && p[0].x == p[3].x && p[1].x == p[2].x) {
        int tw = 0, th = 0;
        SDL_QueryTexture(tex, nullptr, nullptr, &tw, &th);
        SDL_Rect src{static_cast<int>(std::lround(std::min(u0, u1) * tw)),
                     static_cast<int>(std::lround(std::min(v0, v1) * th)),
                     static_cast<int>(std::lround(std::fabs(u1 - u0) * tw)),
                     static_cast<int>(std::lround(std::fabs(v1 - v0) * th))};
        if (src.w <= 0 || src.h <= 0) return;
        float x0 = std::min(p[0].x, p[1].x), x1 = std::max(p[0].x, p[1].x);
        float y0 = std::min(p[0].y, p[3].y), y1 = std::max(p[0].y, p[3].y);
        SDL_FRect dst{x0, y0, x1 - x0, y1 - y0};
        if (dst.w <= 0 || dst.h <= 0) return;
        int flip = SDL_FLIP_NONE;
        if ((p[1].x < p[0].x) != (u1 < u0)) flip |= SDL_FLIP_HORIZONTAL;
        if ((p[3].y > p[0].y) != (v1 < v0)) flip |= SDL_FLIP_VERTICAL;
        SDL_SetTextureColorMod(tex, c[0].r, c[0].g, c[0].b);
        SDL_SetTextureAlphaMod(tex, c[0].a);
        if (flip == SDL_FLIP_NONE)
            SDL_RenderCopyF(r, tex, &src, &dst);
        else
            SDL_RenderCopyExF(r, tex, &src, &dst, 0, nullptr, static_cast<SDL_RendererFlip>(flip));
        return;
    }
    SDL_SetTextureColorMod(tex, 255, 255, 255);
    SDL_SetTextureAlphaMod(tex, 255);
    SDL_Vertex v[4] = {{p[0], c[0], {u0, v1}},
                       {p[1], c[1], {u1, v1}},
                       {p[2], c[2], {u1, v0}},
                       {p[3], c[3], {u0, v0}}};
    const int idx[6] = {0, 1, 2, 2, 3, 0};
    SDL_RenderGeometry(r, tex, v, 4, idx, 6);
}

// A nine-sliced quad: `map` takes a point of the local rectangle to output
// pixels; `border` is left, top, right, bottom in local units, `uvBorder` the
// same in texture fractions.
void DrawNineSlice(SDL_Renderer* r, SDL_Texture* tex, Rect rect, const float border[4],
                   const float uvBorder[4], const std::function<SDL_FPoint(Vector2)>& map,
                   SDL_Color color) {
    float l = border[0], t = border[1], rr = border[2], b = border[3];
    // Shrink the borders of a rectangle too small for them.
    if (l + rr > rect.width && l + rr > 0) {
        float k = rect.width / (l + rr);
        l *= k, rr *= k;
    }
    if (t + b > rect.height && t + b > 0) {
        float k = rect.height / (t + b);
        t *= k, b *= k;
    }
    const float xs[4] = {rect.x, rect.x + l, rect.xMax() - rr, rect.xMax()};
    const float ys[4] = {rect.y, rect.y + b, rect.yMax() - t, rect.yMax()};
    const float us[4] = {0, uvBorder[0], 1 - uvBorder[2], 1};
    const float vs[4] = {1, 1 - uvBorder[3], uvBorder[1], 0};
    // Nine quads rather than one geometry call: SDL 2.26's software renderer
    // crashes on a large nine-slice mesh, and upright quads become plain copies.
    const SDL_Color colors[4] = {color, color, color, color};
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i) {
            if (xs[i + 1] <= xs[i] || ys[j + 1] <= ys[j]) continue;
            // Whole pixels, so neighbouring pieces share their edges exactly.
            auto at = [&map](float x, float y) {
                SDL_FPoint q = map({x, y});
                return SDL_FPoint{std::round(q.x), std::round(q.y)};
            };
            const SDL_FPoint p[4] = {at(xs[i], ys[j]), at(xs[i + 1], ys[j]),
                                     at(xs[i + 1], ys[j + 1]), at(xs[i], ys[j + 1])};
            DrawQuad(r, tex, p, colors, us[i], vs[j + 1], us[i + 1], vs[j]);
        }
}

}  // namespace

struct SceneRenderer::View {
    Rect px;  // viewport, engine pixels (origin bottom-left)
    float ppu = 1;
    Vector3 camPos;
    float camRot = 0;
    int H = 0;
    SDL_Rect clip{};

    SDL_FPoint ToScreen(Vector3 w) const {
        Vector3 l = engine::RotateZ(w - camPos, -camRot);
        return {px.x + px.width * 0.5f + l.x * ppu, H - (px.y + px.height * 0.5f + l.y * ppu)};
    }
    // The output pixels a world rectangle covers (whole pixels, rounded).
    SDL_Rect ScreenRect(const Rect& w) const {
        const SDL_FPoint p[4] = {ToScreen({w.x, w.y, 0}), ToScreen({w.xMax(), w.y, 0}),
                                 ToScreen({w.xMax(), w.yMax(), 0}), ToScreen({w.x, w.yMax(), 0})};
        float x0 = std::min({p[0].x, p[1].x, p[2].x, p[3].x});
        float x1 = std::max({p[0].x, p[1].x, p[2].x, p[3].x});
        float y0 = std::min({p[0].y, p[1].y, p[2].y, p[3].y});
        float y1 = std::max({p[0].y, p[1].y, p[2].y, p[3].y});
        int l = static_cast<int>(std::lround(x0)), t = static_cast<int>(std::lround(y0));
        return {l, t, static_cast<int>(std::lround(x1)) - l, static_cast<int>(std::lround(y1)) - t};
    }
    bool Outside(const SDL_FPoint p[4]) const {
        float x0 = std::min({p[0].x, p[1].x, p[2].x, p[3].x});
        float x1 = std::max({p[0].x, p[1].x, p[2].x, p[3].x});
        float y0 = std::min({p[0].y, p[1].y, p[2].y, p[3].y});
        float y1 = std::max({p[0].y, p[1].y, p[2].y, p[3].y});
        return x1 < clip.x || y1 < clip.y || x0 > clip.x + clip.w || y0 > clip.y + clip.h;
    }
};

struct SceneRenderer::CameraCache {
    SDL_Texture* texture = nullptr;
    int w = 0, h = 0;
    std::vector<std::uint64_t> previous;
    std::size_t cachedLength = 0;
    std::uint64_t viewSignature = 0;
    ~CameraCache() {
        if (texture) SDL_DestroyTexture(texture);
    }
};

SceneRenderer::SceneRenderer(SDL_Renderer* renderer, ArtLibrary& art, TextRenderer& text)
    : r_(renderer), art_(art), text_(text), textures_(renderer, art) {
    SDL_SetRenderDrawBlendMode(r_, SDL_BLENDMODE_BLEND);
}

SceneRenderer::~SceneRenderer() {
    caches_.clear();
    text_.ForgetRenderer(r_);
}

void SceneRenderer::Draw(engine::Scene& scene, int width, int height) {
    width_ = width;
    height_ = height;
    stats_ = {};
    ++drawSerial_;
    SDL_RenderSetClipRect(r_, nullptr);

    std::vector<engine::Camera*> cams;
    for (engine::Camera* c : scene.FindObjectsOfType<engine::Camera>())
        if (c->enabled()) cams.push_back(c);
    std::stable_sort(
        cams.begin(), cams.end(),
        [](const engine::Camera* a, const engine::Camera* b) { return a->depth < b->depth; });
    // Black behind everything, unless the first camera paints the whole screen
    // anyway: filling pixels twice is what costs most on a processor-run renderer.
    bool covered = !cams.empty() &&
                   cams.front()->clearFlags == engine::CameraClearFlags::SolidColor &&
                   cams.front()->rect == Rect(0, 0, 1, 1);
    if (!covered) {
        SDL_SetRenderDrawColor(r_, 0, 0, 0, 255);
        SDL_RenderClear(r_);
    }
    for (std::size_t i = 0; i < cams.size(); ++i) DrawCamera(scene, *cams[i], static_cast<int>(i));

    SDL_RenderSetClipRect(r_, nullptr);
    for (engine::Canvas* c : engine::EventSystem::RootCanvases(scene)) DrawCanvas(*c);
    text_.EndFrame();
    textures_.EndFrame();
}

void SceneRenderer::DrawCamera(engine::Scene& scene, engine::Camera& cam, int camIndex) {
    Vector2 screen{static_cast<float>(width_), static_cast<float>(height_)};
    View v;
    v.px = cam.pixelRect(screen);
    v.H = height_;
    v.ppu = cam.orthographicSize > 0 ? v.px.height / (2 * cam.orthographicSize) : 0;
    v.camPos = cam.transform().position();
    v.camRot = cam.transform().rotationZ();
    v.clip = {static_cast<int>(std::lround(v.px.x)),
              static_cast<int>(std::lround(height_ - v.px.y - v.px.height)),
              static_cast<int>(std::lround(v.px.width)),
              static_cast<int>(std::lround(v.px.height))};
    if (v.clip.w <= 0 || v.clip.h <= 0 || v.ppu <= 0) return;

    // What this camera sees, back to front.
    std::vector<Item> items;
    std::size_t index = 0;
    for (engine::Renderer* rd : scene.FindObjectsOfType<engine::Renderer>()) {
        ++index;
        if (!rd->enabled() || !cam.Sees(rd->gameObject()->layer)) continue;
        Item it{rd,
                rd->sortingLayerValue(),
                rd->sortingOrder,
                rd->gameObject()->transform().position().z,
                index,
                0,
                false,
                {}};
        it.clipped = engine::ClipArea::For(*rd, it.clip);
        items.push_back(it);
    }
    std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
        if (a.layer != b.layer) return a.layer < b.layer;
        if (a.order != b.order) return a.order < b.order;
        return a.z > b.z;  // farther from the camera first
    });
    stats_.worldItems += static_cast<int>(items.size());

    bool clears = cam.clearFlags == engine::CameraClearFlags::SolidColor;
    auto clear = [&] {
        if (!clears) return;
        SDL_Color c = ToSdl(cam.backgroundColor);
        SDL_SetRenderDrawColor(r_, c.r, c.g, c.b, 255);
        SDL_RenderFillRect(r_, &v.clip);
    };

    if (!caching_ || !clears || !SDL_RenderTargetSupported(r_)) {
        SDL_RenderSetClipRect(r_, &v.clip);
        clear();
        DrawItems(items, 0, items.size(), v);
        return;
    }

    // Signatures: what each item looks like this frame.
    for (auto& it : items) {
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
        } else {
            auto* p = dynamic_cast<engine::ParticleSystem*>(rd);
            // Live particles move every frame: never the same twice.
            if (p && p->particleCount() > 0) h.I(static_cast<std::int64_t>(drawSerial_));
            if (p) h.I(p->particleCount());
        }
        it.signature = h.h;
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
               items[stable].signature == cc.previous[stable])
            ++stable;
    cc.viewSignature = vh.h;
    cc.previous.resize(items.size());
    for (std::size_t i = 0; i < items.size(); ++i) cc.previous[i] = items[i].signature;

    bool valid = cc.cachedLength > 0 && cc.cachedLength <= stable;
    bool grow = valid && stable >= cc.cachedLength + 2 * kMinCachedItems;
    if (!valid || grow) {
        cc.cachedLength = 0;
        if (stable >= kMinCachedItems) {
            if (!cc.texture || cc.w != width_ || cc.h != height_) {
                if (cc.texture) SDL_DestroyTexture(cc.texture);
                cc.texture = SDL_CreateTexture(r_, SDL_PIXELFORMAT_ARGB8888,
                                               SDL_TEXTUREACCESS_TARGET, width_, height_);
                // Copied pixel for pixel: no filtering needed.
                if (cc.texture) SDL_SetTextureScaleMode(cc.texture, SDL_ScaleModeNearest);
                cc.w = width_;
                cc.h = height_;
            }
            if (cc.texture && SDL_SetRenderTarget(r_, cc.texture) == 0) {
                SDL_RenderSetClipRect(r_, &v.clip);
                clear();
                DrawItems(items, 0, stable, v);
                SDL_SetRenderTarget(r_, nullptr);
                cc.cachedLength = stable;
            }
        }
    }
    SDL_RenderSetClipRect(r_, &v.clip);
    std::size_t from = 0;
    if (cc.cachedLength > 0) {
        SDL_SetTextureBlendMode(cc.texture, SDL_BLENDMODE_NONE);
        SDL_RenderCopy(r_, cc.texture, &v.clip, &v.clip);
        from = cc.cachedLength;
        stats_.cachedItems += static_cast<int>(from);
    } else {
        clear();
    }
    DrawItems(items, from, items.size(), v);
}

void SceneRenderer::DrawItems(const std::vector<Item>& items, std::size_t from, std::size_t to,
                              const View& v) {
    // Items clipped by an area draw with the viewport narrowed to it; the clip
    // rectangle changes only between runs of items with different areas.
    View clippedView = v;
    const View* current = &v;
    for (std::size_t i = from; i < to; ++i) {
        const Item& item = items[i];
        const View* wanted = &v;
        if (item.clipped) {
            SDL_Rect area = v.ScreenRect(item.clip);
            SDL_Rect both{};
            if (!SDL_IntersectRect(&area, &v.clip, &both)) continue;  // nothing of it shows
            if (current != &clippedView || !SDL_RectEquals(&both, &clippedView.clip)) {
                clippedView.clip = both;
                SDL_RenderSetClipRect(r_, &clippedView.clip);
            }
            wanted = &clippedView;
        } else if (current != &v) {
            SDL_RenderSetClipRect(r_, &v.clip);
        }
        current = wanted;
        engine::Renderer* rd = item.renderer;
        if (auto* s = dynamic_cast<engine::SpriteRenderer*>(rd))
            DrawSprite(*s, *current);
        else if (auto* t = dynamic_cast<engine::TextMesh*>(rd))
            DrawTextMesh(*t, *current);
        else if (auto* p = dynamic_cast<engine::ParticleSystem*>(rd))
            DrawParticles(*p, *current);
    }
    if (current != &v) SDL_RenderSetClipRect(r_, &v.clip);
}

void SceneRenderer::DrawSprite(engine::SpriteRenderer& s, const View& v) {
    if (s.sprite.empty()) return;
    const engine::SpriteInfo* info = s.sprite.info();
    Vector2 pivot = info ? info->pivot : Vector2{0.5f, 0.5f};
    Vector2 size = s.localSize();
    float x0 = -pivot.x * size.x, x1 = (1 - pivot.x) * size.x;
    float y0 = -pivot.y * size.y, y1 = (1 - pivot.y) * size.y;
    const engine::Transform& t = s.transform();
    SDL_Color c = ToSdl(s.color);
    if (c.a == 0) return;
    SDL_FPoint p[4] = {
        v.ToScreen(t.TransformPoint({x0, y0, 0})), v.ToScreen(t.TransformPoint({x1, y0, 0})),
        v.ToScreen(t.TransformPoint({x1, y1, 0})), v.ToScreen(t.TransformPoint({x0, y1, 0}))};
    // Culled before its texture is asked for: a picture nobody sees takes no memory.
    if (v.Outside(p)) return;
    const TextureCache::Entry& tex = textures_.Get(s.sprite.name());
    if (!tex.texture) return;
    if (s.drawMode == engine::SpriteDrawMode::Sliced && info && info->sliced() && !tex.missing) {
        float ppu = engine::SpriteRegistry::pixelsPerUnit();
        const float border[4] = {info->slice[0] / ppu, info->slice[1] / ppu, info->slice[2] / ppu,
                                 info->slice[3] / ppu};
        const float uv[4] = {info->slice[0] / info->width, info->slice[1] / info->height,
                             info->slice[2] / info->width, info->slice[3] / info->height};
        ++stats_.drawnItems;
        DrawNineSlice(
            r_, tex.texture, {x0, y0, size.x, size.y}, border, uv,
            [&](Vector2 p) {
                return v.ToScreen(t.TransformPoint({p.x, p.y, 0}));
            },
            c);
        return;
    }
    ++stats_.drawnItems;
    const SDL_Color cs[4] = {c, c, c, c};
    // A flip mirrors the picture inside its place (about the pivot's box, not the pivot).
    float u0 = s.flipX ? 1.0f : 0.0f, u1 = 1 - u0, v0 = s.flipY ? 1.0f : 0.0f, v1 = 1 - v0;
    DrawQuad(r_, tex.texture, p, cs, u0, v0, u1, v1);
}

void SceneRenderer::DrawTextMesh(engine::TextMesh& t, const View& v) {
    if (t.text.empty() || !text_.available()) return;
    SDL_Color c = ToSdl(t.color);
    if (c.a == 0) return;
    const engine::Transform& tr = t.transform();
    float fontWorld = t.worldFontSize();
    float pixelSize = fontWorld * std::fabs(tr.lossyScale().y) * v.ppu;
    if (pixelSize < 1) return;
    const TextRenderer::Entry* e =
        text_.Get(r_, t.text, static_cast<int>(std::lround(pixelSize)), t.fontStyle, t.anchor);
    if (!e) return;
    Vector2 measured = engine::TextMetrics::Measure(t.text, t.fontSize, t.fontStyle);
    float k = t.fontSize > 0 ? fontWorld / static_cast<float>(t.fontSize) : 0;
    Vector2 size = measured * k;
    Vector2 f = engine::AnchorFraction(t.anchor);
    float x0 = -f.x * size.x, x1 = x0 + size.x, y0 = -f.y * size.y, y1 = y0 + size.y;
    SDL_FPoint p[4] = {
        v.ToScreen(tr.TransformPoint({x0, y0, 0})), v.ToScreen(tr.TransformPoint({x1, y0, 0})),
        v.ToScreen(tr.TransformPoint({x1, y1, 0})), v.ToScreen(tr.TransformPoint({x0, y1, 0}))};
    if (v.Outside(p)) return;
    ++stats_.drawnItems;
    const SDL_Color cs[4] = {c, c, c, c};
    DrawQuad(r_, e->texture, p, cs, 0, 0, 1, 1);
}

void SceneRenderer::DrawParticles(engine::ParticleSystem& ps, const View& v) {
    if (ps.particleCount() == 0) return;
    const TextureCache::Entry& tex = textures_.Get(ps.sprite.name());
    if (!tex.texture) return;
    ++stats_.drawnItems;
    for (const engine::Particle& pt : ps.particles()) {
        float half = ps.SizeOf(pt) * 0.5f;
        SDL_Color c = ToSdl(ps.ColorOf(pt));
        if (c.a == 0 || half <= 0) continue;
        Vector3 e0 = engine::RotateZ({half, 0, 0}, pt.rotation);
        Vector3 e1 = engine::RotateZ({0, half, 0}, pt.rotation);
        SDL_FPoint p[4] = {v.ToScreen(pt.position - e0 - e1), v.ToScreen(pt.position + e0 - e1),
                           v.ToScreen(pt.position + e0 + e1), v.ToScreen(pt.position - e0 + e1)};
        if (v.Outside(p)) continue;
        const SDL_Color cs[4] = {c, c, c, c};
        DrawQuad(r_, tex.texture, p, cs, 0, 0, 1, 1);
    }
}

void SceneRenderer::DrawCanvas(engine::Canvas& canvas) {
    float k = canvas.ScaleFactor({static_cast<float>(width_), static_cast<float>(height_)});
    std::vector<engine::Graphic*> graphics;
    engine::EventSystem::CollectGraphics(canvas.gameObject(), graphics);
    for (engine::Graphic* g : graphics) DrawGraphic(*g, k);
}

void SceneRenderer::DrawGraphic(engine::Graphic& g, float k) {
    engine::GameObject* o = g.gameObject();
    float groupAlpha = engine::CanvasGroup::EffectiveAlpha(o);
    if (groupAlpha <= 0) return;
    Color tint = Color::white();
    auto* image = dynamic_cast<engine::Image*>(&g);
    auto* text = dynamic_cast<engine::Text*>(&g);
    if (image)
        if (auto* b = o->GetComponent<engine::Button>(); b && b->enabled()) tint = b->stateTint();
    tint.a *= groupAlpha;

    engine::Affine2D m = engine::Affine2D::Scale({k, k}) * engine::RectTransform::LocalToCanvas(o);
    const float H = static_cast<float>(height_);
    auto map = [&](Vector2 p) {
        Vector2 q = m.Apply(p);
        return SDL_FPoint{q.x, H - q.y};
    };

    SDL_Texture* tex = nullptr;
    float u1 = 1;
    if (image) {
        if (image->sprite.empty()) {
            tex = textures_.white();
        } else {
            const TextureCache::Entry& e = textures_.Get(image->sprite.name());
            tex = e.texture;
            const engine::SpriteInfo* info = image->sprite.info();
            if (tex && image->type == engine::ImageType::Sliced && info && info->sliced() &&
                !e.missing) {
                Color c = g.color * tint;
                float border[4] = {info->slice[0], info->slice[1], info->slice[2], info->slice[3]};
                const float uv[4] = {info->slice[0] / info->width, info->slice[1] / info->height,
                                     info->slice[2] / info->width, info->slice[3] / info->height};
                ++stats_.uiGraphics;
                DrawNineSlice(r_, tex, image->DrawRect(), border, uv, map, ToSdl(c));
                return;
            }
        }
        if (image->type == engine::ImageType::Filled)
            u1 = engine::Mathf::Clamp01(image->fillAmount);
    } else if (text) {
        if (text->text.empty() || !text_.available()) return;
        // The element's vertical scale on screen decides the font's pixel size.
        float yScale = std::sqrt(m.c * m.c + m.d * m.d);
        int px = static_cast<int>(std::lround(text->fontSize * yScale));
        if (px < 1) return;
        const TextRenderer::Entry* e =
            text_.Get(r_, text->text, px, text->fontStyle, text->alignment);
        if (!e) return;
        tex = e->texture;
    }
    if (!tex) return;

    std::vector<engine::UIVertex> mesh = g.BuildMesh();
    if (mesh.size() < 6) return;
    // The quad's corners in the order the mesh gives them: ll, ul, ur, (ur), lr.
    const engine::UIVertex* q[4] = {&mesh[0], &mesh[4], &mesh[2], &mesh[1]};
    SDL_FPoint p[4];
    SDL_Color c[4];
    for (int i = 0; i < 4; ++i) {
        p[i] = map(q[i]->position);
        c[i] = ToSdl(q[i]->color.ToColor() * tint);
    }
    if (c[0].a == 0 && c[1].a == 0 && c[2].a == 0 && c[3].a == 0) return;
    ++stats_.uiGraphics;
    DrawQuad(r_, tex, p, c, 0, 0, u1, 1);
}

}  // namespace platform

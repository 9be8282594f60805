#include "platform/web/WebRenderer.h"

#include <algorithm>
#include <cmath>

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
#include "platform/web/Browser.h"

namespace platform::web {

using engine::Color;
using engine::Rect;
using engine::Vector2;
using engine::Vector3;

namespace {
constexpr std::size_t kMaxQuads = 16384;  // the browser side's index buffer
}

struct WebRenderer::View {
    Rect px;  // viewport, engine pixels (origin bottom-left)
    float ppu = 1;
    Vector3 camPos;
    float camRot = 0;
    int H = 0;
    int clip[4] = {0, 0, 0, 0};  // x, y (down), w, h

    Point ToScreen(Vector3 w) const {
        Vector3 l = engine::RotateZ(w - camPos, -camRot);
        return {px.x + px.width * 0.5f + l.x * ppu, H - (px.y + px.height * 0.5f + l.y * ppu)};
    }
    // The output pixels a world rectangle covers, within the viewport: x, y, w, h.
    bool ScreenRect(const Rect& w, int out[4]) const {
        const Point p[4] = {ToScreen({w.x, w.y, 0}), ToScreen({w.xMax(), w.y, 0}),
                            ToScreen({w.xMax(), w.yMax(), 0}), ToScreen({w.x, w.yMax(), 0})};
        int x0 = static_cast<int>(std::lround(std::min({p[0].x, p[1].x, p[2].x, p[3].x})));
        int x1 = static_cast<int>(std::lround(std::max({p[0].x, p[1].x, p[2].x, p[3].x})));
        int y0 = static_cast<int>(std::lround(std::min({p[0].y, p[1].y, p[2].y, p[3].y})));
        int y1 = static_cast<int>(std::lround(std::max({p[0].y, p[1].y, p[2].y, p[3].y})));
        x0 = std::max(x0, clip[0]), y0 = std::max(y0, clip[1]);
        x1 = std::min(x1, clip[0] + clip[2]), y1 = std::min(y1, clip[1] + clip[3]);
        out[0] = x0, out[1] = y0, out[2] = x1 - x0, out[3] = y1 - y0;
        return out[2] > 0 && out[3] > 0;
    }
    bool Outside(const Point p[4]) const {
        float x0 = std::min({p[0].x, p[1].x, p[2].x, p[3].x});
        float x1 = std::max({p[0].x, p[1].x, p[2].x, p[3].x});
        float y0 = std::min({p[0].y, p[1].y, p[2].y, p[3].y});
        float y1 = std::max({p[0].y, p[1].y, p[2].y, p[3].y});
        return x1 < clip[0] || y1 < clip[1] || x0 > clip[0] + clip[2] || y0 > clip[1] + clip[3];
    }
};

void WebRenderer::Draw(engine::Scene& scene, int width, int height) {
    width_ = width;
    height_ = height;
    stats_ = {};
    texture_ = -1;
    match3_gl_begin(width, height);

    std::vector<engine::Camera*> cams;
    for (engine::Camera* c : scene.FindObjectsOfType<engine::Camera>())
        if (c->enabled()) cams.push_back(c);
    std::stable_sort(
        cams.begin(), cams.end(),
        [](const engine::Camera* a, const engine::Camera* b) { return a->depth < b->depth; });
    for (engine::Camera* c : cams) DrawCamera(scene, *c);

    Clip(0, 0, -1, -1);
    for (engine::Canvas* c : engine::EventSystem::RootCanvases(scene)) DrawCanvas(*c);
    Flush();
    text_.EndFrame();
}

void WebRenderer::Clip(int x, int y, int w, int h) {
    Flush();
    match3_gl_clip(x, y, w, h);
}

void WebRenderer::Flush() {
    if (vertices_.empty()) return;
    int quads = static_cast<int>(vertices_.size() / 32);
    match3_gl_draw(texture_, vertices_.data(), quads);
    stats_.quads += quads;
    ++stats_.batches;
    vertices_.clear();
}

void WebRenderer::Quad(int texture, const Point p[4], const Color c[4], float u0, float v0,
                       float u1, float v1) {
    if (texture != texture_ || vertices_.size() >= kMaxQuads * 32) {
        Flush();
        texture_ = texture;
    }
    const float uv[4][2] = {{u0, v1}, {u1, v1}, {u1, v0}, {u0, v0}};
    for (int i = 0; i < 4; ++i) {
        Color k = c[i];
        vertices_.insert(vertices_.end(),
                         {p[i].x, p[i].y, uv[i][0], uv[i][1], engine::Mathf::Clamp01(k.r),
                          engine::Mathf::Clamp01(k.g), engine::Mathf::Clamp01(k.b),
                          engine::Mathf::Clamp01(k.a)});
    }
}

// `border` is left, top, right, bottom in local units, `uv` the same in
// texture fractions; a rectangle too small for its borders shrinks them.
void WebRenderer::NineSlice(int texture, Rect rect, const float border[4], const float uv[4],
                            const std::function<Point(Vector2)>& toPixels, Color color) {
    float l = border[0], t = border[1], r = border[2], b = border[3];
    if (l + r > rect.width && l + r > 0) {
        float k = rect.width / (l + r);
        l *= k, r *= k;
    }
    if (t + b > rect.height && t + b > 0) {
        float k = rect.height / (t + b);
        t *= k, b *= k;
    }
    const float xs[4] = {rect.x, rect.x + l, rect.xMax() - r, rect.xMax()};
    const float ys[4] = {rect.y, rect.y + b, rect.yMax() - t, rect.yMax()};
    const float us[4] = {0, uv[0], 1 - uv[2], 1};
    const float vs[4] = {1, 1 - uv[3], uv[1], 0};
    const Color cs[4] = {color, color, color, color};
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i) {
            if (xs[i + 1] <= xs[i] || ys[j + 1] <= ys[j]) continue;
            const Point p[4] = {toPixels({xs[i], ys[j]}), toPixels({xs[i + 1], ys[j]}),
                                toPixels({xs[i + 1], ys[j + 1]}), toPixels({xs[i], ys[j + 1]})};
            Quad(texture, p, cs, us[i], vs[j + 1], us[i + 1], vs[j]);
        }
}

void WebRenderer::DrawCamera(engine::Scene& scene, engine::Camera& cam) {
    Vector2 screen{static_cast<float>(width_), static_cast<float>(height_)};
    View v;
    v.px = cam.pixelRect(screen);
    v.H = height_;
    v.ppu = cam.orthographicSize > 0 ? v.px.height / (2 * cam.orthographicSize) : 0;
    v.camPos = cam.transform().position();
    v.camRot = cam.transform().rotationZ();
    v.clip[0] = static_cast<int>(std::lround(v.px.x));
    v.clip[1] = static_cast<int>(std::lround(height_ - v.px.y - v.px.height));
    v.clip[2] = static_cast<int>(std::lround(v.px.width));
    v.clip[3] = static_cast<int>(std::lround(v.px.height));
    if (v.clip[2] <= 0 || v.clip[3] <= 0 || v.ppu <= 0) return;

    struct Item {
        engine::Renderer* renderer;
        int layer, order;
        float z;
        bool clipped;  // by the clip area above it (the board's), in world units
        Rect clip;
    };
    std::vector<Item> items;
    for (engine::Renderer* rd : scene.FindObjectsOfType<engine::Renderer>()) {
        if (!rd->enabled() || !cam.Sees(rd->gameObject()->layer)) continue;
        Item it{rd,
                rd->sortingLayerValue(),
                rd->sortingOrder,
                rd->gameObject()->transform().position().z,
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

    Clip(v.clip[0], v.clip[1], v.clip[2], v.clip[3]);
    if (cam.clearFlags == engine::CameraClearFlags::SolidColor)
        match3_gl_fill(engine::Mathf::Clamp01(cam.backgroundColor.r),
                       engine::Mathf::Clamp01(cam.backgroundColor.g),
                       engine::Mathf::Clamp01(cam.backgroundColor.b));
    // The clip rectangle changes only between runs of items with different areas.
    int current[4] = {v.clip[0], v.clip[1], v.clip[2], v.clip[3]};
    for (const Item& it : items) {
        int wanted[4] = {v.clip[0], v.clip[1], v.clip[2], v.clip[3]};
        if (it.clipped && !v.ScreenRect(it.clip, wanted)) continue;  // nothing of it shows
        if (!std::equal(wanted, wanted + 4, current)) {
            std::copy(wanted, wanted + 4, current);
            Clip(current[0], current[1], current[2], current[3]);
        }
        if (auto* s = dynamic_cast<engine::SpriteRenderer*>(it.renderer))
            DrawSprite(*s, v);
        else if (auto* t = dynamic_cast<engine::TextMesh*>(it.renderer))
            DrawTextMesh(*t, v);
        else if (auto* p = dynamic_cast<engine::ParticleSystem*>(it.renderer))
            DrawParticles(*p, v);
    }
}

void WebRenderer::DrawSprite(engine::SpriteRenderer& s, const View& v) {
    if (s.sprite.empty() || s.color.a <= 0) return;
    const WebArt::Entry& tex = art_.Get(s.sprite.name());
    const engine::SpriteInfo* info = s.sprite.info();
    Vector2 pivot = info ? info->pivot : Vector2{0.5f, 0.5f};
    Vector2 size = s.localSize();
    float x0 = -pivot.x * size.x, x1 = (1 - pivot.x) * size.x;
    float y0 = -pivot.y * size.y, y1 = (1 - pivot.y) * size.y;
    const engine::Transform& t = s.transform();
    auto at = [&](Vector2 q) { return v.ToScreen(t.TransformPoint({q.x, q.y, 0})); };
    const Point p[4] = {at({x0, y0}), at({x1, y0}), at({x1, y1}), at({x0, y1})};
    if (v.Outside(p)) return;
    if (s.drawMode == engine::SpriteDrawMode::Sliced && info && info->sliced() && !tex.missing) {
        float ppu = engine::SpriteRegistry::pixelsPerUnit();
        const float border[4] = {info->slice[0] / ppu, info->slice[1] / ppu, info->slice[2] / ppu,
                                 info->slice[3] / ppu};
        const float uv[4] = {info->slice[0] / info->width, info->slice[1] / info->height,
                             info->slice[2] / info->width, info->slice[3] / info->height};
        NineSlice(tex.texture, {x0, y0, size.x, size.y}, border, uv, at, s.color);
        return;
    }
    const Color cs[4] = {s.color, s.color, s.color, s.color};
    // A flip mirrors the picture inside its place (about the pivot's box, not the pivot).
    float u0 = s.flipX ? 1.0f : 0.0f, u1 = 1 - u0, v0 = s.flipY ? 1.0f : 0.0f, v1 = 1 - v0;
    Quad(tex.texture, p, cs, u0, v0, u1, v1);
}

void WebRenderer::DrawTextMesh(engine::TextMesh& t, const View& v) {
    if (t.text.empty() || t.color.a <= 0) return;
    const engine::Transform& tr = t.transform();
    float fontWorld = t.worldFontSize();
    float pixelSize = fontWorld * std::fabs(tr.lossyScale().y) * v.ppu;
    if (pixelSize < 1) return;
    const WebText::Entry* e =
        text_.Get(t.text, static_cast<int>(std::lround(pixelSize)), t.fontStyle, t.anchor);
    if (!e) return;
    Vector2 measured = engine::TextMetrics::Measure(t.text, t.fontSize, t.fontStyle);
    float k = t.fontSize > 0 ? fontWorld / static_cast<float>(t.fontSize) : 0;
    Vector2 size = measured * k;
    Vector2 f = engine::AnchorFraction(t.anchor);
    float x0 = -f.x * size.x, x1 = x0 + size.x, y0 = -f.y * size.y, y1 = y0 + size.y;
    const Point p[4] = {
        v.ToScreen(tr.TransformPoint({x0, y0, 0})), v.ToScreen(tr.TransformPoint({x1, y0, 0})),
        v.ToScreen(tr.TransformPoint({x1, y1, 0})), v.ToScreen(tr.TransformPoint({x0, y1, 0}))};
    if (v.Outside(p)) return;
    const Color cs[4] = {t.color, t.color, t.color, t.color};
    Quad(e->texture, p, cs, 0, 0, 1, 1);
}

void WebRenderer::DrawParticles(engine::ParticleSystem& ps, const View& v) {
    if (ps.particleCount() == 0) return;
    int texture = art_.Get(ps.sprite.name()).texture;
    for (const engine::Particle& pt : ps.particles()) {
        float half = ps.SizeOf(pt) * 0.5f;
        Color c = ps.ColorOf(pt);
        if (c.a <= 0 || half <= 0) continue;
        Vector3 e0 = engine::RotateZ({half, 0, 0}, pt.rotation);
        Vector3 e1 = engine::RotateZ({0, half, 0}, pt.rotation);
        const Point p[4] = {v.ToScreen(pt.position - e0 - e1), v.ToScreen(pt.position + e0 - e1),
                            v.ToScreen(pt.position + e0 + e1), v.ToScreen(pt.position - e0 + e1)};
        if (v.Outside(p)) continue;
        const Color cs[4] = {c, c, c, c};
        Quad(texture, p, cs, 0, 0, 1, 1);
    }
}

void WebRenderer::DrawCanvas(engine::Canvas& canvas) {
    float k = canvas.ScaleFactor({static_cast<float>(width_), static_cast<float>(height_)});
    std::vector<engine::Graphic*> graphics;
    engine::EventSystem::CollectGraphics(canvas.gameObject(), graphics);
    for (engine::Graphic* g : graphics) DrawGraphic(*g, k);
}

void WebRenderer::DrawGraphic(engine::Graphic& g, float k) {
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
        return Point{q.x, H - q.y};
    };

    int texture = 0;  // white: an image without a picture is a plain tinted box
    float u1 = 1;
    if (image) {
        if (!image->sprite.empty()) {
            const WebArt::Entry& e = art_.Get(image->sprite.name());
            texture = e.texture;
            const engine::SpriteInfo* info = image->sprite.info();
            if (image->type == engine::ImageType::Sliced && info && info->sliced() && !e.missing) {
                const float border[4] = {info->slice[0], info->slice[1], info->slice[2],
                                         info->slice[3]};
                const float uv[4] = {info->slice[0] / info->width, info->slice[1] / info->height,
                                     info->slice[2] / info->width, info->slice[3] / info->height};
                NineSlice(texture, image->DrawRect(), border, uv, map, g.color * tint);
                return;
            }
        }
        if (image->type == engine::ImageType::Filled)
            u1 = engine::Mathf::Clamp01(image->fillAmount);
    } else if (text) {
        if (text->text.empty()) return;
        // The element's vertical scale on screen decides the font's pixel size.
        float yScale = std::sqrt(m.c * m.c + m.d * m.d);
        int px = static_cast<int>(std::lround(text->fontSize * yScale));
        if (px < 1) return;
        const WebText::Entry* e = text_.Get(text->text, px, text->fontStyle, text->alignment);
        if (!e) return;
        texture = e->texture;
    } else {
        return;
    }

    std::vector<engine::UIVertex> mesh = g.BuildMesh();
    if (mesh.size() < 6) return;
    // The quad's corners in the order the mesh gives them: ll, ul, ur, (ur), lr.
    const engine::UIVertex* q[4] = {&mesh[0], &mesh[4], &mesh[2], &mesh[1]};
    Point p[4];
    Color c[4];
    bool visible = false;
    for (int i = 0; i < 4; ++i) {
        p[i] = map(q[i]->position);
        c[i] = q[i]->color.ToColor() * tint;
        visible = visible || c[i].a > 0;
    }
    if (visible) Quad(texture, p, c, 0, 0, u1, 1);
}

}  // namespace platform::web

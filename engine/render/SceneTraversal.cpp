/*
 * Turns a scene into textured quads on a DrawTarget. For a camera, ViewOf works out the mapping to
 * pixels, Collect lists the renderers it sees from back to front, and DrawItems draws them by kind
 * while switching clip rectangles. Canvases take a separate path with their own matrix and no
 * clip. World and canvas coordinates have y up and the output has y down, so both paths flip y
 * when they map a point. The item list is kept between cameras to reuse its memory, and the
 * statistics add up across calls.
 */
#include "engine/render/SceneTraversal.h"

#include <algorithm>
#include <cmath>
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
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine {

namespace {

// What rounds to no opacity at all in 8 bits.
bool Invisible(float alpha) {
    // An alpha of 0.0019 gives 0.48 and counts as invisible; 0.002 gives 0.51 and is drawn.
    return alpha * 255 < 0.5f;
}

// The box around four corners in output pixels.
struct Box {
    float x0, y0, x1, y1;
};
Box BoxOf(const PixelPoint p[4]) {
    // Taking all four corners makes the box right for rotated and mirrored quads too.
    return {std::min({p[0].x, p[1].x, p[2].x, p[3].x}), std::min({p[0].y, p[1].y, p[2].y, p[3].y}),
            std::max({p[0].x, p[1].x, p[2].x, p[3].x}), std::max({p[0].y, p[1].y, p[2].y, p[3].y})};
}

PixelRect Intersect(const PixelRect& a, const PixelRect& b) {
    int x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    int x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
    // Rectangles that do not meet give a width or height of zero or less, so callers must test
    // empty() before using the result.
    return {x0, y0, x1 - x0, y1 - y0};
}

// A nine-sliced quad: `map` takes a point of the local rectangle to output
// pixels; `border` is left, top, right, bottom in local units, `uvBorder` the
// same in texture fractions. A rectangle too small for its borders shrinks them.
void NineSlice(DrawTarget& target, const DrawTexture& tex, Rect rect, const float border[4],
               const float uvBorder[4], const std::function<PixelPoint(Vector2)>& map,
               Color color) {
    float l = border[0], t = border[1], r = border[2], b = border[3];
    if (l + r > rect.width && l + r > 0) {
        // Borders of 30 and 10 in a width of 20 get k = 0.5 and become 15 and 5, meeting with no
        // middle. The texture fractions stay, so the border picture is squeezed, not cut.
        float k = rect.width / (l + r);
        l *= k, r *= k;
    }
    if (t + b > rect.height && t + b > 0) {
        float k = rect.height / (t + b);
        t *= k, b *= k;
    }
    const float xs[4] = {rect.x, rect.x + l, rect.xMax() - r, rect.xMax()};
    const float ys[4] = {rect.y, rect.y + b, rect.yMax() - t, rect.yMax()};
    const float us[4] = {0, uvBorder[0], 1 - uvBorder[2], 1};
    // Runs from 1 down to 0 because local y grows upward while the texture's v grows downward.
    const float vs[4] = {1, 1 - uvBorder[3], uvBorder[1], 0};
    const Color colors[4] = {color, color, color, color};
    // Whole pixels, so neighbouring pieces share their edges exactly.
    auto at = [&map](float x, float y) {
        PixelPoint q = map({x, y});
        return PixelPoint{std::round(q.x), std::round(q.y)};
    };
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i) {
            // Skips strips without extent, such as the middle column after the borders have
            // shrunk, or a side with no border.
            if (xs[i + 1] <= xs[i] || ys[j + 1] <= ys[j]) continue;
            const PixelPoint p[4] = {at(xs[i], ys[j]), at(xs[i + 1], ys[j]),
                                     at(xs[i + 1], ys[j + 1]), at(xs[i], ys[j + 1])};
            // The piece's top edge is ys[j + 1], so its v comes first.
            target.Quad(tex, p, colors, us[i], vs[j + 1], us[i + 1], vs[j]);
        }
}

// The slice's borders in local units of `pixelsPerUnit` picture pixels, and in texture fractions.
void SliceBorders(const SpriteInfo& info, float pixelsPerUnit, float border[4], float uv[4]) {
    // A slice of 20 picture pixels at 100 per unit is 0.2 units wide.
    for (int i = 0; i < 4; ++i) border[i] = info.slice[i] / pixelsPerUnit;
    uv[0] = info.slice[0] / info.width, uv[1] = info.slice[1] / info.height;
    uv[2] = info.slice[2] / info.width, uv[3] = info.slice[3] / info.height;
}

// The corners lower-left, lower-right, upper-right, upper-left of a quad's
// mesh, which gives them as ll, ul, ur, (ur), lr, (ll); at least six vertices.
struct QuadCorners {
    explicit QuadCorners(const std::vector<UIVertex>& mesh)
        : v{&mesh[0], &mesh[4], &mesh[2], &mesh[1]} {}
    const UIVertex* operator[](int i) const { return v[i]; }
    const UIVertex* v[4];
};

// The corner colours (lower-left, lower-right, upper-right, upper-left) of a
// world text: its colour, reworked by the mesh effects on its object (a
// gradient) as an interface text's would be.
void TextColors(const TextMesh& t, float x0, float y0, float x1, float y1, Color out[4]) {
    std::vector<BaseMeshEffect*> effects;
    for (auto* e : t.gameObject()->GetComponents<BaseMeshEffect>())
        if (e->enabled()) effects.push_back(e);
    // Without effects the colour is passed on as it is, sparing the trip through 8-bit channels.
    if (effects.empty()) {
        std::fill(out, out + 4, t.color);
        return;
    }
    Color32 c = Color32::From(t.color);
    UIVertex ll{{x0, y0}, c, {0, 1}}, ul{{x0, y1}, c, {0, 0}}, ur{{x1, y1}, c, {1, 0}},
        lr{{x1, y0}, c, {1, 1}};
    // Two triangles in the vertex order QuadCorners reads, with the shared corners repeated.
    std::vector<UIVertex> mesh{ll, ul, ur, ur, lr, ll};
    for (BaseMeshEffect* e : effects) e->ModifyMesh(mesh);
    // An effect may change the number of vertices; with fewer than six the corners cannot be read,
    // so the plain colour is used.
    if (mesh.size() < 6) {
        std::fill(out, out + 4, t.color);
        return;
    }
    const QuadCorners q(mesh);
    for (int i = 0; i < 4; ++i) {
        out[i] = q[i]->color.ToColor();
        out[i].a *= t.color.a;  // an effect recolours; the text's own fading stays
    }
}

}  // namespace

PixelPoint SceneTraversal::View::ToScreen(Vector3 w) const {
    Vector3 l = RotateZ(w - camPos, -camRot);
    // With the camera at the origin, 100 pixels per unit and a full 800 by 600 output, world (1,
    // 2) lands at x = 400 + 100 = 500 and y = 600 - (300 + 200) = 100.
    return {px.x + px.width * 0.5f + l.x * ppu, H - (px.y + px.height * 0.5f + l.y * ppu)};
}

PixelRect SceneTraversal::View::ScreenRect(const Rect& w) const {
    // The mapping ignores z, so zero will do. Under a rotated camera the result is the upright box
    // around the turned rectangle.
    const PixelPoint p[4] = {ToScreen({w.x, w.y, 0}), ToScreen({w.xMax(), w.y, 0}),
                             ToScreen({w.xMax(), w.yMax(), 0}), ToScreen({w.x, w.yMax(), 0})};
    const Box b = BoxOf(p);
    int l = static_cast<int>(std::lround(b.x0)), t = static_cast<int>(std::lround(b.y0));
    // Edges are rounded, not the size: 10.4 to 20.6 becomes 10 to 21, width 11. Rectangles that
    // share an edge therefore still meet without a gap.
    return {l, t, static_cast<int>(std::lround(b.x1)) - l, static_cast<int>(std::lround(b.y1)) - t};
}

bool SceneTraversal::View::Outside(const PixelPoint p[4]) const {
    const Box b = BoxOf(p);
    // Errs toward drawing: a rotated quad whose box touches the clip rectangle is kept even if its
    // own area misses it.
    return b.x1 < clip.x || b.y1 < clip.y || b.x0 > clip.x + clip.w || b.y0 > clip.y + clip.h;
}

std::vector<Camera*> SceneTraversal::Cameras(Scene& scene) {
    std::vector<Camera*> cams;
    for (Camera* c : scene.FindObjectsOfType<Camera>())
        if (c->enabled()) cams.push_back(c);
    std::stable_sort(cams.begin(), cams.end(),
                     [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
    return cams;
}

bool SceneTraversal::ViewOf(const Camera& cam, int width, int height, View& v) {
    v.px = cam.pixelRect({static_cast<float>(width), static_cast<float>(height)});
    v.H = height;
    // A view 1000 pixels high at size 5 gives 100 pixels per unit.
    v.ppu = cam.orthographicSize > 0 ? v.px.height / (2 * cam.orthographicSize) : 0;
    v.camPos = cam.transform().position();
    v.camRot = cam.transform().rotationZ();
    v.clip = {static_cast<int>(std::lround(v.px.x)),
              static_cast<int>(std::lround(height - v.px.y - v.px.height)),
              static_cast<int>(std::lround(v.px.width)),
              static_cast<int>(std::lround(v.px.height))};
    // On false the view must not be drawn with: its viewport is empty or its scale is zero.
    return !v.clip.empty() && v.ppu > 0;
}

void SceneTraversal::Collect(Scene& scene, const Camera& cam, std::vector<Item>& items) {
    items.clear();
    for (Renderer* rd : scene.FindObjectsOfType<Renderer>()) {
        if (!rd->enabled() || !cam.Sees(rd->gameObject()->layer)) continue;
        Item it{rd,
                rd->sortingLayerValue(),
                rd->sortingOrder,
                rd->gameObject()->transform().position().z,
                false,
                {}};
        it.clipped = ClipArea::For(*rd, it.clip);
        items.push_back(it);
    }
    // The mirror image of the order in Physics2D::OverlapPointAll: what is drawn last is found
    // first by a tap. Full ties keep the scene's order here, and there the later one wins, so a
    // change to one sort needs the same change in the other.
    std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
        if (a.layer != b.layer) return a.layer < b.layer;
        if (a.order != b.order) return a.order < b.order;
        return a.z > b.z;  // farther from the camera first
    });
    // Counts what was collected, before anything off screen or invisible is left out; drawnItems
    // counts later.
    stats_.worldItems += static_cast<int>(items.size());
}

void SceneTraversal::DrawItems(const std::vector<Item>& items, std::size_t from, std::size_t to,
                               const View& v, DrawTarget& target) {
    // Items clipped by an area draw with the viewport narrowed to it; the clip
    // rectangle changes only between runs of items with different areas.
    View current = v;
    for (std::size_t i = from; i < to; ++i) {
        const Item& item = items[i];
        // Expects the target to be clipped to v.clip on entry, since only differences from the
        // current rectangle are sent.
        PixelRect wanted = v.clip;
        if (item.clipped) {
            wanted = Intersect(v.ScreenRect(item.clip), v.clip);
            if (wanted.empty()) continue;  // nothing of it shows
        }
        if (!(wanted == current.clip)) {
            current.clip = wanted;
            target.Clip(&current.clip);
        }
        Renderer* rd = item.renderer;
        if (auto* s = dynamic_cast<SpriteRenderer*>(rd))
            DrawSprite(*s, current, target);
        else if (auto* t = dynamic_cast<TextMesh*>(rd))
            DrawTextMesh(*t, current, target);
        else if (auto* p = dynamic_cast<ParticleSystem*>(rd))
            DrawParticles(*p, current, target);
    }
    // Gives the target back with the view's own clip, so another range can be drawn after this
    // one.
    if (!(current.clip == v.clip)) target.Clip(&v.clip);
}

void SceneTraversal::DrawCamera(Scene& scene, const Camera& cam, int width, int height,
                                DrawTarget& target) {
    View v;
    if (!ViewOf(cam, width, height, v)) return;
    Collect(scene, cam, items_);
    // The clip is set before the fill, and the fill comes before the items it would otherwise
    // cover.
    target.Clip(&v.clip);
    if (cam.clearFlags == CameraClearFlags::SolidColor) target.Fill(v.clip, cam.backgroundColor);
    DrawItems(items_, 0, items_.size(), v, target);
}

void SceneTraversal::DrawSprite(SpriteRenderer& s, const View& v, DrawTarget& target) {
    if (s.sprite.empty() || Invisible(s.color.a)) return;
    const SpriteInfo* info = s.sprite.info();
    Vector2 pivot = info ? info->pivot : Vector2{0.5f, 0.5f};
    Vector2 size = s.localSize();
    // The pivot is the local origin: pivot (0.5, 0) and size 2 by 1 give x from -1 to 1 and y from
    // 0 to 1.
    float x0 = -pivot.x * size.x, x1 = (1 - pivot.x) * size.x;
    float y0 = -pivot.y * size.y, y1 = (1 - pivot.y) * size.y;
    const Transform& t = s.transform();
    auto at = [&](Vector2 q) { return v.ToScreen(t.TransformPoint({q.x, q.y, 0})); };
    const PixelPoint p[4] = {at({x0, y0}), at({x1, y0}), at({x1, y1}), at({x0, y1})};
    // Culled before its texture is asked for: a picture nobody sees takes no memory.
    if (v.Outside(p)) return;
    const DrawTexture tex = target.Picture(s.sprite.name());
    if (!tex.valid) return;
    ++stats_.drawnItems;
    if (s.drawMode == SpriteDrawMode::Sliced && info && info->sliced() && !tex.missing) {
        float border[4], uv[4];
        SliceBorders(*info, SpriteRegistry::pixelsPerUnit(), border, uv);
        NineSlice(target, tex, {x0, y0, size.x, size.y}, border, uv, at, s.color);
        return;
    }
    const Color cs[4] = {s.color, s.color, s.color, s.color};
    // A flip mirrors the picture inside its place (about the pivot's box, not the pivot).
    float u0 = s.flipX ? 1.0f : 0.0f, u1 = 1 - u0, v0 = s.flipY ? 1.0f : 0.0f, v1 = 1 - v0;
    target.Quad(tex, p, cs, u0, v0, u1, v1);
}

void SceneTraversal::DrawTextMesh(TextMesh& t, const View& v, DrawTarget& target) {
    if (t.text.empty() || Invisible(t.color.a)) return;
    const Transform& tr = t.transform();
    float fontWorld = t.worldFontSize();
    // The size the text has on screen, so its texture is made at the resolution it is shown in,
    // whatever the zoom.
    float pixelSize = fontWorld * std::fabs(tr.lossyScale().y) * v.ppu;
    if (pixelSize < 1) return;
    const DrawTexture tex =
        target.Label(t.text, static_cast<int>(std::lround(pixelSize)), t.fontStyle, t.anchor);
    if (!tex.valid) return;
    Vector2 measured = TextMetrics::Measure(t.text, t.fontSize, t.fontStyle);
    // Measured at the nominal font size, then scaled to world units, so the box does not depend on
    // the rounded pixel size. With font size 40 and a world size of 4, k is 0.1 and a measured 200
    // by 50 becomes 20 by 5.
    float k = t.fontSize > 0 ? fontWorld / static_cast<float>(t.fontSize) : 0;
    Vector2 size = measured * k;
    Vector2 f = AnchorFraction(t.anchor);
    float x0 = -f.x * size.x, x1 = x0 + size.x, y0 = -f.y * size.y, y1 = y0 + size.y;
    const PixelPoint p[4] = {
        v.ToScreen(tr.TransformPoint({x0, y0, 0})), v.ToScreen(tr.TransformPoint({x1, y0, 0})),
        v.ToScreen(tr.TransformPoint({x1, y1, 0})), v.ToScreen(tr.TransformPoint({x0, y1, 0}))};
    if (v.Outside(p)) return;
    ++stats_.drawnItems;
    // The outline width is a share of the font size: 0.05 at 40 pixels gives 2 pixels.
    const float width = t.outlineWidth * pixelSize;
    if (!Invisible(t.outlineColor.a * t.color.a) && width > 0) {
        // The glyphs again in the outline's colour, shifted all round, under the text.
        Color oc = t.outlineColor;
        oc.a *= t.color.a;
        const Color ocs[4] = {oc, oc, oc, oc};
        for (int i = 0; i < 8; ++i) {
            // Eight copies, 45 degrees apart.
            float a = static_cast<float>(i) * 3.14159265f / 4;
            float dx = std::cos(a) * width, dy = std::sin(a) * width;
            PixelPoint q[4];
            // Shifted in output pixels after the mapping, so the outline is equally wide all round
            // even on a stretched object.
            for (int j = 0; j < 4; ++j) q[j] = {p[j].x + dx, p[j].y + dy};
            target.Quad(tex, q, ocs, 0, 0, 1, 1);
        }
    }
    Color cs[4];
    TextColors(t, x0, y0, x1, y1, cs);
    target.Quad(tex, p, cs, 0, 0, 1, 1);
}

void SceneTraversal::DrawParticles(ParticleSystem& ps, const View& v, DrawTarget& target) {
    if (ps.particleCount() == 0) return;
    const DrawTexture tex = target.Picture(ps.sprite.name());
    if (!tex.valid) return;
    // One count for the whole system, however many particles are drawn.
    ++stats_.drawnItems;
    for (const Particle& pt : ps.particles()) {
        float half = ps.SizeOf(pt) * 0.5f;
        Color c = ps.ColorOf(pt);
        if (Invisible(c.a) || half <= 0) continue;
        // Half the sides of the square, turned by the particle's own rotation. Positions are
        // already in world space, so the emitter's transform is not applied again.
        Vector3 e0 = RotateZ({half, 0, 0}, pt.rotation);
        Vector3 e1 = RotateZ({0, half, 0}, pt.rotation);
        const PixelPoint p[4] = {
            v.ToScreen(pt.position - e0 - e1), v.ToScreen(pt.position + e0 - e1),
            v.ToScreen(pt.position + e0 + e1), v.ToScreen(pt.position - e0 + e1)};
        if (v.Outside(p)) continue;
        const Color cs[4] = {c, c, c, c};
        target.Quad(tex, p, cs, 0, 0, 1, 1);
    }
}

void SceneTraversal::DrawCanvases(Scene& scene, int width, int height, DrawTarget& target) {
    // Lifts the last camera's clip, which would otherwise cut the interface to that viewport.
    target.Clip(nullptr);
    std::vector<Graphic*> graphics;
    for (Canvas* canvas : EventSystem::RootCanvases(scene)) {
        float k = canvas->ScaleFactor({static_cast<float>(width), static_cast<float>(height)});
        graphics.clear();
        EventSystem::CollectGraphics(canvas->gameObject(), graphics);
        // Later graphics paint over earlier ones, so the collected order is the drawing order.
        for (Graphic* g : graphics) DrawGraphic(*g, k, height, target);
    }
}

void SceneTraversal::DrawGraphic(Graphic& g, float k, int height, DrawTarget& target) {
    GameObject* o = g.gameObject();
    float groupAlpha = CanvasGroup::EffectiveAlpha(o);
    if (groupAlpha <= 0) return;
    Color tint = Color::white();
    auto* image = dynamic_cast<Image*>(&g);
    auto* text = dynamic_cast<Text*>(&g);
    // The button's state colours only an image on the button's own object; texts keep their
    // colour.
    if (image)
        if (auto* b = o->GetComponent<Button>(); b && b->enabled()) tint = b->stateTint();
    tint.a *= groupAlpha;

    // Goes from the element's space to the canvas first, then scales canvas units to output
    // pixels.
    Affine2D m = Affine2D::Scale({k, k}) * RectTransform::LocalToCanvas(o);
    const float H = static_cast<float>(height);
    auto map = [&](Vector2 p) {
        Vector2 q = m.Apply(p);
        return PixelPoint{q.x, H - q.y};
    };

    DrawTexture tex;
    float u1 = 1;
    if (image) {
        if (image->sprite.empty()) {
            tex = target.White();
        } else {
            tex = target.Picture(image->sprite.name());
            const SpriteInfo* info = image->sprite.info();
            if (tex.valid && image->type == ImageType::Sliced && info && info->sliced() &&
                !tex.missing) {
                float border[4], uv[4];
                // One picture pixel per local unit here, unlike world sprites, which divide by the
                // registry's pixels per unit.
                SliceBorders(*info, 1, border, uv);
                ++stats_.uiGraphics;
                NineSlice(target, tex, image->DrawRect(), border, uv, map, g.color * tint);
                return;
            }
        }
        // A fill of 0.3 shows the left 30% of the texture; clamping keeps it from reaching past
        // the edge.
        if (image->type == ImageType::Filled) u1 = Mathf::Clamp01(image->fillAmount);
    } else if (text) {
        if (text->text.empty()) return;
        // The element's vertical scale on screen decides the font's pixel size.
        float yScale = std::sqrt(m.c * m.c + m.d * m.d);
        // The length of the matrix's second column is the vertical scale even when the element is
        // rotated: font size 30 at scale 1.5 asks for 45 pixels.
        int px = static_cast<int>(std::lround(text->fontSize * yScale));
        if (px < 1) return;
        tex = target.Label(text->text, px, text->fontStyle, text->alignment);
    }
    // A graphic that is neither image nor text leaves the texture invalid and ends here.
    if (!tex.valid) return;

    std::vector<UIVertex> mesh = g.BuildMesh();
    // QuadCorners reads up to index 4 without checking, so shorter meshes must stop here.
    if (mesh.size() < 6) return;
    const QuadCorners q(mesh);
    PixelPoint p[4];
    Color c[4];
    bool visible = false;
    for (int i = 0; i < 4; ++i) {
        p[i] = map(q[i]->position);
        c[i] = q[i]->color.ToColor() * tint;
        visible = visible || !Invisible(c[i].a);
    }
    // One visible corner is enough, so a gradient that fades out to one side is still drawn.
    if (!visible) return;
    ++stats_.uiGraphics;
    target.Quad(tex, p, c, 0, 0, u1, 1);
}

}  // namespace engine

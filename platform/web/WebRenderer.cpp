/*
 * Collects textured quads in one vertex array and passes them to the browser's drawing functions
 * in batches. Draw gives this object to the scene traversal as its draw target, with the cameras
 * first and the canvases after. A new texture, a clip or a full array sends the waiting quads
 * through Flush first, which keeps the drawing order.
 */
#include "platform/web/WebRenderer.h"

#include "engine/render/Camera.h"
#include "platform/web/Browser.h"

namespace platform::web {

using engine::Color;

namespace {
constexpr std::size_t kMaxQuads = 16384;  // the browser side's index buffer

engine::DrawTexture Wrap(int texture) {
    return {static_cast<std::uintptr_t>(texture), true, false};
}
}  // namespace

void WebRenderer::Draw(engine::Scene& scene, int width, int height) {
    stats_ = {};
    texture_ = -1;
    match3_gl_begin(width, height);
    for (engine::Camera* c : engine::SceneTraversal::Cameras(scene))
        traversal_.DrawCamera(scene, *c, width, height, *this);
    traversal_.DrawCanvases(scene, width, height, *this);
    // No later quad will push out the last batch, and it has to go before EndFrame, which may free
    // textures.
    Flush();
    text_.EndFrame();
}

engine::DrawTexture WebRenderer::Picture(const std::string& name) {
    const WebArt::Entry& e = art_.Get(name);
    engine::DrawTexture t = Wrap(e.texture);
    t.missing = e.missing;
    return t;
}

engine::DrawTexture WebRenderer::White() {
    return Wrap(0);  // the browser side's texture 0 is plain white
}

engine::DrawTexture WebRenderer::Label(const std::string& text, int pixelSize,
                                       engine::FontStyle style, engine::TextAnchor align) {
    const WebText::Entry* e = text_.Get(text, pixelSize, style, align);
    return e ? Wrap(e->texture) : engine::DrawTexture{};
}

void WebRenderer::Clip(const engine::PixelRect* r) {
    // The waiting quads belong to the old clip, so they are drawn before it changes.
    Flush();
    if (r)
        match3_gl_clip(r->x, r->y, r->w, r->h);
    else
        match3_gl_clip(0, 0, -1, -1);
}

void WebRenderer::Fill(const engine::PixelRect& r, Color c) {
    Clip(&r);
    match3_gl_fill(engine::Mathf::Clamp01(c.r), engine::Mathf::Clamp01(c.g),
                   engine::Mathf::Clamp01(c.b));
}

void WebRenderer::Flush() {
    if (vertices_.empty()) return;
    // A quad is 4 vertices of 8 floats (x, y, u, v, r, g, b, a), so 64 floats make 2 quads.
    int quads = static_cast<int>(vertices_.size() / 32);
    match3_gl_draw(texture_, vertices_.data(), quads);
    stats_.quads += quads;
    ++stats_.batches;
    vertices_.clear();
}

void WebRenderer::Quad(const engine::DrawTexture& t, const engine::PixelPoint p[4],
                       const Color c[4], float u0, float v0, float u1, float v1) {
    const int texture = static_cast<int>(t.handle);
    if (texture != texture_ || vertices_.size() >= kMaxQuads * 32) {
        Flush();
        // Set only after Flush, which still draws the waiting quads with the previous texture.
        texture_ = texture;
    }
    // Corners 0 and 1 take v1, corners 2 and 3 take v0; p and c must come in the same corner
    // order.
    const float uv[4][2] = {{u0, v1}, {u1, v1}, {u1, v0}, {u0, v0}};
    for (int i = 0; i < 4; ++i) {
        Color k = c[i];
        vertices_.insert(vertices_.end(),
                         {p[i].x, p[i].y, uv[i][0], uv[i][1], engine::Mathf::Clamp01(k.r),
                          engine::Mathf::Clamp01(k.g), engine::Mathf::Clamp01(k.b),
                          engine::Mathf::Clamp01(k.a)});
    }
}

}  // namespace platform::web

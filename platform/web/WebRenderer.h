#pragma once
// Draws an engine scene with WebGL: every enabled camera by depth (clear,
// then its sprites, world texts and particles sorted by sorting layer, order
// and depth, clipped to its viewport), then every root canvas by sorting
// order (images, texts, buttons and sliders in hierarchy order). Quads that
// share a texture go to the browser in one call.

#include <functional>
#include <vector>

#include "engine/Math.h"
#include "platform/web/WebArt.h"
#include "platform/web/WebText.h"

namespace engine {
class Scene;
class Camera;
class Canvas;
class Graphic;
class SpriteRenderer;
class TextMesh;
class ParticleSystem;
}  // namespace engine

namespace platform::web {

// A point in output pixels, y down.
struct Point {
    float x, y;
};

class WebRenderer {
  public:
    WebRenderer(WebArt& art, WebText& text) : art_(art), text_(text) {}

    // One frame at this output size in pixels.
    void Draw(engine::Scene& scene, int width, int height);

    struct Stats {
        int quads = 0;
        int batches = 0;
    };
    const Stats& stats() const { return stats_; }

  private:
    struct View;
    void DrawCamera(engine::Scene& scene, engine::Camera& cam);
    void DrawSprite(engine::SpriteRenderer& s, const View& v);
    void DrawTextMesh(engine::TextMesh& t, const View& v);
    void DrawParticles(engine::ParticleSystem& p, const View& v);
    void DrawCanvas(engine::Canvas& canvas);
    void DrawGraphic(engine::Graphic& g, float scaleFactor);

    // Corners lower-left, lower-right, upper-right, upper-left; the texture's
    // part from (u0, v0) at the top left to (u1, v1).
    void Quad(int texture, const Point p[4], const engine::Color c[4], float u0, float v0, float u1,
              float v1);
    void NineSlice(int texture, engine::Rect rect, const float border[4], const float uv[4],
                   const std::function<Point(engine::Vector2)>& toPixels, engine::Color color);
    void Clip(int x, int y, int w, int h);
    void Flush();

    WebArt& art_;
    WebText& text_;
    int width_ = 0, height_ = 0;
    int texture_ = -1;
    std::vector<float> vertices_;
    Stats stats_;
};

}  // namespace platform::web

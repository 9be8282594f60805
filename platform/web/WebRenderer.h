#pragma once
// Draws an engine scene with WebGL, in the order and the way
// engine::SceneTraversal lays out (cameras by depth, then the canvases).
// Quads that share a texture go to the browser in one call.

#include <vector>

#include "engine/render/DrawTarget.h"
#include "engine/render/SceneTraversal.h"
#include "platform/web/WebArt.h"
#include "platform/web/WebText.h"

namespace engine {
class Scene;
}

namespace platform::web {

class WebRenderer : public engine::DrawTarget {
  public:
    WebRenderer(WebArt& art, WebText& text) : art_(art), text_(text) {}

    // One frame at this output size in pixels.
    void Draw(engine::Scene& scene, int width, int height);

    struct Stats {
        int quads = 0;
        int batches = 0;
    };
    const Stats& stats() const { return stats_; }

    engine::DrawTexture Picture(const std::string& name) override;
    engine::DrawTexture White() override;
    engine::DrawTexture Label(const std::string& text, int pixelSize, engine::FontStyle style,
                              engine::TextAnchor align) override;
    void Quad(const engine::DrawTexture& texture, const engine::PixelPoint p[4],
              const engine::Color c[4], float u0, float v0, float u1, float v1) override;
    void Clip(const engine::PixelRect* rect) override;
    void Fill(const engine::PixelRect& rect, engine::Color color) override;

  private:
    void Flush();

    WebArt& art_;
    WebText& text_;
    engine::SceneTraversal traversal_;
    int texture_ = -1;
    std::vector<float> vertices_;
    Stats stats_;
};

}  // namespace platform::web

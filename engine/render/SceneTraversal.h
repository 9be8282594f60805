#pragma once
// Walks a scene in drawing order and hands the back end (a DrawTarget) its
// quads: every enabled camera by depth (clear, then its sprites, world texts
// and particles sorted by sorting layer, order and depth, each inside its
// ClipArea), then every root canvas by sorting order (images, texts, buttons
// and sliders in hierarchy order). Nine-slicing, text placement, mesh effects
// on texts and their outlines are worked out here, once for every back end.

#include <cstddef>
#include <vector>

#include "engine/Math.h"
#include "engine/render/DrawTarget.h"

namespace engine {

class Scene;
class Camera;
class Canvas;
class Graphic;
class Renderer;
class SpriteRenderer;
class TextMesh;
class ParticleSystem;

class SceneTraversal {
  public:
    // A camera's placement on the output.
    struct View {
        Rect px;  // viewport, pixels with the origin at the bottom left
        float ppu = 1;
        Vector3 camPos;
        float camRot = 0;
        int H = 0;       // output height
        PixelRect clip;  // the viewport, or what an item's clip area leaves of it

        PixelPoint ToScreen(Vector3 world) const;
        // The output pixels a world rectangle covers (whole pixels, rounded).
        PixelRect ScreenRect(const Rect& world) const;
        bool Outside(const PixelPoint p[4]) const;
    };
    // Something a camera sees.
    struct Item {
        Renderer* renderer;
        int layer, order;
        float z;
        bool clipped;  // by the ClipArea above it, whose world rectangle is `clip`
        Rect clip;
    };
    struct Stats {
        int worldItems = 0;  // sprites, texts and particle systems seen by cameras
        int drawnItems = 0;  // of those, drawn (not culled)
        int uiGraphics = 0;
    };

    // The enabled cameras, by depth.
    static std::vector<Camera*> Cameras(Scene& scene);
    // False when the camera covers no pixels of an output of this size.
    static bool ViewOf(const Camera& cam, int width, int height, View& out);
    // What the camera sees, back to front.
    void Collect(Scene& scene, const Camera& cam, std::vector<Item>& out);
    // Items [from, to) with the target clipped to the view's viewport, which
    // it is again afterwards.
    void DrawItems(const std::vector<Item>& items, std::size_t from, std::size_t to, const View& v,
                   DrawTarget& target);
    // A whole camera: clip to its viewport, clear it if it clears, its items.
    void DrawCamera(Scene& scene, const Camera& cam, int width, int height, DrawTarget& target);
    // Every root canvas, unclipped.
    void DrawCanvases(Scene& scene, int width, int height, DrawTarget& target);

    void ResetStats() { stats_ = {}; }
    const Stats& stats() const { return stats_; }

  private:
    void DrawSprite(SpriteRenderer& s, const View& v, DrawTarget& target);
    void DrawTextMesh(TextMesh& t, const View& v, DrawTarget& target);
    void DrawParticles(ParticleSystem& p, const View& v, DrawTarget& target);
    void DrawGraphic(Graphic& g, float scaleFactor, int height, DrawTarget& target);

    std::vector<Item> items_;
    Stats stats_;
};

}  // namespace engine

#pragma once
// Draws an engine scene into an SDL renderer: every enabled camera by depth
// (clear, then its sprites, world texts and particles sorted by sorting layer,
// order and depth), then every root canvas by sorting order (images, texts,
// buttons and sliders in hierarchy order). The same code draws the window and
// the offscreen surface of screenshots.
//
// What a camera draws first and does not change from frame to frame (the
// background and the cells of a quiet board) is kept in a texture and drawn
// with one copy until something in it changes.

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/Math.h"
#include "platform/ArtLibrary.h"
#include "platform/TextRenderer.h"

namespace engine {
class Scene;
class Camera;
class Canvas;
class Renderer;
class SpriteRenderer;
class TextMesh;
class ParticleSystem;
class Graphic;
}  // namespace engine

namespace platform {

class SceneRenderer {
  public:
    SceneRenderer(SDL_Renderer* renderer, ArtLibrary& art, TextRenderer& text);
    ~SceneRenderer();
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    // One frame at this output size in pixels (it does not present).
    void Draw(engine::Scene& scene, int width, int height);

    // Keep unchanging leading parts of camera views in textures (on by default).
    void setCaching(bool on) { caching_ = on; }

    struct Stats {
        int worldItems = 0;   // sprites, texts and particle systems seen by cameras
        int drawnItems = 0;   // of those, drawn this frame (not culled, not cached)
        int cachedItems = 0;  // drawn from a cached texture
        int uiGraphics = 0;
    };
    const Stats& stats() const { return stats_; }
    const TextureCache& textures() const { return textures_; }
    SDL_Renderer* sdl() const { return r_; }

  private:
    struct Item {
        engine::Renderer* renderer;
        int layer, order;
        float z;
        std::size_t index;
        std::uint64_t signature;
        // The world rectangle of its ClipArea, if one limits it.
        bool clipped = false;
        engine::Rect clip;
    };
    struct View;  // a camera's placement in pixels
    struct CameraCache;

    void DrawCamera(engine::Scene& scene, engine::Camera& cam, int camIndex);
    void DrawItems(const std::vector<Item>& items, std::size_t from, std::size_t to, const View& v);
    void DrawSprite(engine::SpriteRenderer& s, const View& v);
    void DrawTextMesh(engine::TextMesh& t, const View& v);
    void DrawParticles(engine::ParticleSystem& p, const View& v);
    void DrawCanvas(engine::Canvas& canvas);
    void DrawGraphic(engine::Graphic& g, float scaleFactor);

    SDL_Renderer* r_;
    ArtLibrary& art_;
    TextRenderer& text_;
    TextureCache textures_;
    int width_ = 0, height_ = 0;
    bool caching_ = true;
    std::uint64_t drawSerial_ = 0;
    std::vector<std::unique_ptr<CameraCache>> caches_;
    Stats stats_;
};

}  // namespace platform

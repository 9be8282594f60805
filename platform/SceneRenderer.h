#pragma once
// Draws an engine scene into an SDL renderer, in the order and the way
// engine::SceneTraversal lays out (cameras by depth, then the canvases). The
// same code draws the window and the offscreen surface of screenshots.
//
// What a camera draws first and does not change from frame to frame (the
// background and the cells of a quiet board) is kept in a texture and drawn
// with one copy until something in it changes.

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/Math.h"
#include "engine/render/SceneTraversal.h"
#include "platform/ArtLibrary.h"
#include "platform/DrawList.h"
#include "platform/TextRenderer.h"

namespace engine {
class Scene;
class Camera;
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
    // The target keeps its pixels from one frame to the next (the software
    // renderer's window): each frame then draws only where it differs from the
    // one before. `surface` is what a software renderer of a surface (not a
    // window) draws into, so that turned quads can be drawn there directly.
    void setKeepsPixels(bool on, SDL_Surface* surface = nullptr) {
        keepsPixels_ = on;
        surface_ = surface;
        last_.Clear();
    }

    struct Stats {
        int worldItems = 0;   // sprites, texts and particle systems seen by cameras
        int drawnItems = 0;   // of those, drawn this frame (not culled, not cached)
        int cachedItems = 0;  // drawn from a cached texture
        int uiGraphics = 0;
        long redrawnPixels = 0;  // of the target, this frame
        int directQuads = 0;     // turned quads drawn straight into the pixels
    };
    const Stats& stats() const { return stats_; }
    const TextureCache& textures() const { return textures_; }
    SDL_Renderer* sdl() const { return r_; }

  private:
    class Target;  // the traversal's quads as SDL calls
    struct CameraCache;

    void DrawCamera(engine::Scene& scene, engine::Camera& cam, int camIndex);

    SDL_Renderer* r_;
    ArtLibrary& art_;
    TextRenderer& text_;
    TextureCache textures_;
    int width_ = 0, height_ = 0;
    bool caching_ = true;
    bool keepsPixels_ = false;
    SDL_Surface* surface_ = nullptr;
    DrawList list_, last_;  // this frame's calls and the last frame's
    ScaledCopies scaled_;
    DrawList cacheList_;  // what goes into a camera's texture, in the software window
    int lastWidth_ = 0, lastHeight_ = 0;
    std::uint64_t drawSerial_ = 0;
    std::vector<std::unique_ptr<CameraCache>> caches_;
    engine::SceneTraversal traversal_;
    std::unique_ptr<Target> target_;
    std::vector<engine::SceneTraversal::Item> items_;
    std::vector<std::uint64_t> signatures_;
    Stats stats_;
};

}  // namespace platform

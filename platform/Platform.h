#pragma once
// The game's shell: SDL, the window (or, headless, an offscreen surface), the
// art, the text, the sound device, and the frame loop that pumps input,
// updates the scene and draws it.

#include <SDL.h>

#include <memory>
#include <string>

#include "platform/ArtLibrary.h"
#include "platform/AudioDevice.h"
#include "platform/EventPump.h"
#include "platform/SceneRenderer.h"
#include "platform/TextRenderer.h"

namespace engine {
class Scene;
}

namespace platform {

struct PlatformOptions {
    bool headless = false;
    float dt = 0;            // fixed frame time; 0 = 1/60 headless, real time in a window
    int frames = -1;         // stop after this many frames; -1 = run until quit
    std::string screenshot;  // PNG written after the last frame
    int width = 720;         // window (in points) or offscreen surface (in pixels)
    int height = 1280;
    std::string fontPath = kDefaultFont;
    std::string assetsDir = "assets";
    bool touch = false;  // behave as a touch platform
    bool fullscreen = false;
    bool audio = true;  // windowed runs open the sound device
    std::string title = "match3";
};

class Platform {
  public:
    explicit Platform(PlatformOptions options);
    ~Platform();
    Platform(const Platform&) = delete;
    Platform& operator=(const Platform&) = delete;

    // Starts SDL, opens the window (or the offscreen surface), loads the art,
    // the font and the sound device. False (with an error logged) when no
    // window or surface could be made.
    bool Start();
    // The frame loop; returns when asked to quit or after the frame count.
    // Writes the screenshot, if one was asked for, after the last frame.
    // Returns 0, or 1 when the screenshot could not be written.
    int Run(engine::Scene& scene);
    // One frame: input, update, and in a window draw and present. A headless
    // run draws only the frame its screenshot saves.
    void Frame(engine::Scene& scene, float dt);
    // The drawing part of a frame (in a window, presented too).
    void Draw(engine::Scene& scene);
    // Draws the scene as it is now into an offscreen surface with the
    // software renderer (headless: the run's own surface) and writes it as PNG.
    bool SaveScreenshot(engine::Scene& scene, const std::string& path);

    const PlatformOptions& options() const { return options_; }
    ArtLibrary& art() { return art_; }
    TextRenderer& text() { return *text_; }
    SceneRenderer& renderer() { return *scene_renderer_; }
    SDL_Window* window() const { return window_; }
    SDL_Surface* surface() const { return surface_; }
    int frameCount() const { return frames_; }
    double startSeconds() const { return startSeconds_; }  // Start() alone
    // Start() to the first frame drawn; -1 when none was (a headless run
    // without a screenshot).
    double firstFrameSeconds() const { return firstFrameSeconds_; }

  private:
    PlatformOptions options_;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* sdl_renderer_ = nullptr;
    SDL_Surface* surface_ = nullptr;  // headless target
    ArtLibrary art_;
    std::unique_ptr<TextRenderer> text_;
    std::unique_ptr<SceneRenderer> scene_renderer_;
    std::unique_ptr<EventPump> pump_;
    AudioDevice audio_;
    bool sdlStarted_ = false;
    int frames_ = 0;
    Uint64 startTicks_ = 0;
    double startSeconds_ = 0;
    double firstFrameSeconds_ = -1;
};

}  // namespace platform

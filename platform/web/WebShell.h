#pragma once
// The game's shell in a web page: the canvas and its WebGL context, the art,
// the text, the sound, and the frame loop handed to the browser, which pumps
// input, updates the scene and draws it once per display frame. The page's
// size is followed every frame (portrait or landscape, any pixel ratio).

#include <functional>
#include <memory>
#include <string>

#include "platform/web/WebArt.h"
#include "platform/web/WebAudio.h"
#include "platform/web/WebInput.h"
#include "platform/web/WebRenderer.h"
#include "platform/web/WebText.h"

namespace engine {
class Scene;
}

namespace platform::web {

struct WebOptions {
    std::string assetsDir = "/assets";
    // Fixed frame time; 0 = the display's real time. With a fixed time the
    // loop runs as many frames as fit in a display frame (a self-played
    // level runs faster than real time, exactly as headless on the desktop).
    float dt = 0;
    // With a fixed frame time, the most frames a display frame runs; 0 = as
    // many as fit. A test that taps during a short moment of a self-played
    // level slows it down so that the moment lasts several display frames.
    int pace = 0;
    int frames = -1;      // stop after this many frames; -1 = run on
    int forceTouch = -1;  // 1 or 0 overrides whether this is a touch platform
};

class WebShell {
  public:
    explicit WebShell(WebOptions options) : options_(std::move(options)) {}

    // Opens WebGL on the page's canvas, starts rasterising the art and the
    // font, decodes the sounds. False (with an error logged) without WebGL.
    bool Start();
    // Calls `ready` once the browser has the pictures and the font.
    void WhenReady(std::function<void()> ready);
    // Hands the frame loop to the browser; `ended` runs once the game asks to quit
    // or after the frame count.
    void Run(engine::Scene& scene, std::function<void()> ended);

    int frameCount() const { return frames_; }
    double firstFrameMs() const { return firstFrameMs_; }
    const WebRenderer::Stats& stats() const { return renderer_->stats(); }

  private:
    static void Tick(void* self);
    void Frame(float dt);
    void Draw();
    void FollowPageSize();

    WebOptions options_;
    WebArt art_;
    WebText text_;
    WebAudio audio_;
    WebInput input_;
    std::unique_ptr<WebRenderer> renderer_;
    engine::Scene* scene_ = nullptr;
    std::function<void()> ended_;
    int width_ = 0, height_ = 0;
    int frames_ = 0;
    double lastMs_ = 0;
    double firstFrameMs_ = -1;
};

}  // namespace platform::web

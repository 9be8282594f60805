/*
 * Runs the game inside a web page: brings up drawing, input, text, art and sound, then lets the
 * browser call back for each display frame. Start has to succeed before Run, because it creates
 * the renderer that drawing and the statistics dereference. From then on Tick follows the page
 * size, advances the scene by one or more steps, draws once and reports the timings to the page.
 */
#include "platform/web/WebShell.h"

#include <emscripten.h>

#include <algorithm>
#include <cmath>

#include "engine/FrameStep.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/input/Application.h"
#include "engine/input/Input.h"
#include "engine/render/Screen.h"
#include "platform/web/Browser.h"

namespace {
std::function<void()> gReady;
}

// Called by the page once every picture and the font are in.
extern "C" EMSCRIPTEN_KEEPALIVE void match3_ready() {
    // The slot is emptied before the call, so a repeated call from the page does nothing and the
    // callback may register a new one.
    if (auto ready = std::exchange(gReady, {})) ready();
}

namespace platform::web {

namespace {
// As on the desktop: pictures a little above the screen's density, so that
// the board stays sharp when a camera zooms in.
float RasterScale(int drawableHeight) {
    float s = 1.5f * static_cast<float>(drawableHeight) / 1280.0f;
    // Rounded to quarter steps and kept within 1 to 4: a height of 2000 gives 2.34, hence 2.25,
    // while 720 gives 0.84 and ends at 1.
    return std::clamp(std::round(s * 4) / 4, 1.0f, 4.0f);
}
}  // namespace

void WebShell::FollowPageSize() {
    float out[3] = {0, 0, 1};
    match3_page_size(out);
    int w = static_cast<int>(out[0]), h = static_cast<int>(out[1]);
    input_.SetScale(out[2], h);
    if (w == width_ && h == height_) return;
    width_ = w;
    height_ = h;
    engine::Screen::SetSize(w, h);
    engine::Screen::SetDpiScale(out[2]);
}

bool WebShell::Start() {
    if (!match3_gl_init()) {
        engine::Log::Error("This browser has no WebGL: the game cannot draw");
        return false;
    }
    const bool touch = options_.forceTouch >= 0 ? options_.forceTouch == 1 : match3_page_touch();
    engine::Screen::SetTouchPlatform(touch);
    // Must come before the art is loaded, since the raster scale is worked out from height_.
    FollowPageSize();
    input_.Install(touch);
    text_.InstallMeasurer();
    if (!art_.Load(options_.assetsDir + "/art/art.json", RasterScale(height_)))
        engine::Log::Error("The art manifest " + options_.assetsDir +
                           "/art/art.json is unreadable");
    renderer_ = std::make_unique<WebRenderer>(art_, text_);
    audio_.Open(options_.assetsDir + "/sounds");
    return true;
}

void WebShell::WhenReady(std::function<void()> ready) {
    gReady = [this, ready = std::move(ready)] {
        art_.ReportMissing();
        ready();
    };
    // Asked for only after gReady is set, so even an immediate answer finds the callback.
    match3_art_wait(kFontFile);
}

void WebShell::Run(engine::Scene& scene, std::function<void()> ended) {
    scene_ = &scene;
    ended_ = std::move(ended);
    lastMs_ = match3_page_now();
    // A rate of 0 follows the browser's display frames, and EM_FALSE makes this call return at
    // once, so the shell and the scene must outlive it.
    emscripten_set_main_loop_arg(&WebShell::Tick, this, 0, EM_FALSE);
}

void WebShell::Frame(float dt) {
    engine::Input::BeginFrame();
    input_.Pump();
    engine::StepFrame(*scene_, dt);
    ++frames_;
}

void WebShell::Draw() {
    renderer_->Draw(*scene_, width_, height_);
    if (firstFrameMs_ < 0) {
        firstFrameMs_ = match3_page_now();
        engine::Log::Message("First frame drawn " + std::to_string(std::lround(firstFrameMs_)) +
                             " ms after the page opened");
    }
}

void WebShell::Tick(void* self) {
    auto* s = static_cast<WebShell*>(self);
    s->FollowPageSize();
    double now = match3_page_now();
    float real = static_cast<float>((now - s->lastMs_) / 1000.0);
    s->lastMs_ = now;
    auto done = [s] {
        return engine::Application::quitRequested() ||
               (s->options_.frames >= 0 && s->frames_ >= s->options_.frames);
    };
    const double before = match3_page_now();
    if (s->options_.dt > 0) {
        // Fixed steps for as long as a display frame allows, then one drawing.
        const double budget = now + 12;
        int steps = 0;
        // At least one step runs, whatever the budget; with a pace of 3 the count stops the loop
        // after the third.
        do s->Frame(s->options_.dt);
        while (!done() && match3_page_now() < budget &&
               (s->options_.pace <= 0 || ++steps < s->options_.pace));
    } else {
        // After a long pause, say 10 seconds in a hidden tab, the game advances by only a quarter
        // of a second.
        s->Frame(std::min(real, 0.25f));
    }
    const double updated = match3_page_now();
    s->Draw();
    match3_page_frame(updated - before, match3_page_now() - updated, s->stats().quads);
    if (done()) {
        // Cancelled first, so that `ended_` may set up another main loop.
        emscripten_cancel_main_loop();
        if (s->ended_) s->ended_();
    }
}

}  // namespace platform::web

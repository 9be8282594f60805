/*
 * Brings SDL up either with a software renderer on a memory surface or with a window, then steps
 * and shows a scene frame by frame. Start must return true before a frame is run or drawn, because
 * it creates the pump, text and scene renderer they use. Run paces the loop and calls Frame, which
 * handles events, steps the scene and, in a window, calls Draw. Quitting travels through
 * engine::Application, which Run asks after each frame. The destructor also copes with a Start
 * that stopped halfway.
 */
#include "platform/Platform.h"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>

#include "engine/FrameStep.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/input/Application.h"
#include "engine/input/Input.h"
#include "engine/render/Screen.h"
#include "platform/WindowRenderer.h"

namespace platform {

namespace {

double Seconds(Uint64 from) {
    return static_cast<double>(SDL_GetPerformanceCounter() - from) /
           static_cast<double>(SDL_GetPerformanceFrequency());
}

// Pictures are rasterised a little above the screen's density so that the
// board, drawn at about one manifest pixel per screen pixel on a 720 x 1280
// screen, stays sharp when a camera zooms in.
float RasterScale(int drawableHeight) {
    // Rounding to quarters lets nearly equal heights share one scale: 1280 and 1300 both give 1.5,
    // and 1920 gives 2.25. A height of 720 comes to 0.75 and is raised to 1.
    float s = 1.5f * static_cast<float>(drawableHeight) / 1280.0f;
    return std::clamp(std::round(s * 4) / 4, 1.0f, 4.0f);
}

}  // namespace

Platform::Platform(PlatformOptions options) : options_(std::move(options)) {}

// The order matters. The scene renderer's destructor still uses the text renderer and the SDL
// renderer, so it goes first, and the software renderer draws into surface_, so it goes before the
// surface.
Platform::~Platform() {
    audio_.Close();
    scene_renderer_.reset();
    text_.reset();
    pump_.reset();
    if (sdl_renderer_) SDL_DestroyRenderer(sdl_renderer_);
    if (surface_) SDL_FreeSurface(surface_);
    if (window_) SDL_DestroyWindow(window_);
    if (sdlStarted_) {
        IMG_Quit();
        SDL_Quit();
    }
}

bool Platform::Start() {
    startTicks_ = SDL_GetPerformanceCounter();
    Uint32 systems = options_.headless ? 0 : SDL_INIT_VIDEO | SDL_INIT_EVENTS;
    if (SDL_Init(systems) != 0) {
        engine::Log::Error(std::string("SDL did not start: ") + SDL_GetError());
        return false;
    }
    sdlStarted_ = true;
    IMG_Init(IMG_INIT_PNG);
    // SDL reads this hint when a texture is created, so it is set before the first one.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");

#if defined(__ANDROID__) || defined(__IPHONEOS__)
    const bool touch = true;
#else
    const bool touch = options_.touch;
#endif
    engine::Screen::SetTouchPlatform(touch);
    // Stops SDL from making mouse events out of touches, which would report one finger twice.
    if (touch) SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");

    bool keepsPixels = false;  // the window's pixels stay between presents
    if (options_.headless) {
        surface_ = SDL_CreateRGBSurfaceWithFormat(0, options_.width, options_.height, 32,
                                                  SDL_PIXELFORMAT_ARGB8888);
        sdl_renderer_ = surface_ ? SDL_CreateSoftwareRenderer(surface_) : nullptr;
        if (!sdl_renderer_) {
            engine::Log::Error(std::string("No offscreen surface: ") + SDL_GetError());
            return false;
        }
        engine::Screen::SetSize(options_.width, options_.height);
        engine::Screen::SetDpiScale(1);
    } else {
        int w = options_.width, h = options_.height;
        // Fit a window too tall for the display, keeping its shape.
        SDL_Rect usable;
        // With 1000 usable points, 720 x 1280 gets k = 950 / 1280 and becomes 534 x 950. If the
        // bounds cannot be read, the wanted size stays.
        if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.h > 0 && h > usable.h) {
            float k = usable.h * 0.95f / static_cast<float>(h);
            w = static_cast<int>(w * k);
            h = static_cast<int>(h * k);
        }
        Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_SHOWN;
        window_ = SDL_CreateWindow(options_.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                   SDL_WINDOWPOS_CENTERED, w, h, flags);
        if (!window_) {
            engine::Log::Error(std::string("No window: ") + SDL_GetError());
            return false;
        }
        const WindowRenderer chosen = CreateWindowRenderer(window_);
        sdl_renderer_ = chosen.renderer;
        keepsPixels = chosen.keepsPixels;
        if (!sdl_renderer_) {
            engine::Log::Error(std::string("No renderer: ") + SDL_GetError());
            return false;
        }
    }
    pump_ = std::make_unique<EventPump>(window_, sdl_renderer_, touch);
    // Full screen the way F11 makes it, which works with a window manager or without.
    if (window_ && options_.fullscreen) pump_->ToggleFullscreen();
    // Comes after the full screen switch and before the art is loaded, since RasterScale needs the
    // final height.
    pump_->RefreshScreenSize();

    text_ = std::make_unique<TextRenderer>(options_.fontPath);
    text_->InstallMeasurer();
    art_.Load(options_.assetsDir + "/art/art.json", RasterScale(engine::Screen::height()));
    scene_renderer_ = std::make_unique<SceneRenderer>(sdl_renderer_, art_, *text_);
    scene_renderer_->setKeepsPixels(keepsPixels);

    if (options_.headless || !options_.audio) {
        // Headless runs stay silent on purpose; the sources still record.
    } else {
        audio_.Open(options_.assetsDir + "/sounds");
    }
    startSeconds_ = Seconds(startTicks_);
    return true;
}

// BeginFrame opens the frame's input before Pump adds to it, and the scene steps after both, so it
// sees this frame's events.
void Platform::Frame(engine::Scene& scene, float dt) {
    engine::Input::BeginFrame();
    if (!options_.headless) pump_->Pump();
    engine::StepFrame(scene, dt);
    // Headless, nobody sees a frame: only the one a screenshot saves is drawn.
    if (!options_.headless) Draw(scene);
    ++frames_;
}

void Platform::Draw(engine::Scene& scene) {
    scene_renderer_->Draw(scene, engine::Screen::width(), engine::Screen::height());
    if (!options_.headless) SDL_RenderPresent(sdl_renderer_);
    // Taken after presenting, so the first frame's whole cost counts. The starting value of -1
    // marks that nothing was drawn yet.
    if (firstFrameSeconds_ < 0) firstFrameSeconds_ = Seconds(startTicks_);
}

int Platform::Run(engine::Scene& scene) {
    const bool fixed = options_.headless || options_.dt > 0;
    const float fixedDt = options_.dt > 0 ? options_.dt : 1.0f / 60.0f;
    Uint64 last = SDL_GetPerformanceCounter();
    // frames_ is not reset here, so a second Run counts on from the first. With a limit of 0 no
    // frame runs, but a screenshot is still written.
    while (options_.frames < 0 || frames_ < options_.frames) {
        Uint64 now = SDL_GetPerformanceCounter();
        float real = static_cast<float>(Seconds(last));
        last = now;
        // The cap keeps a stall from becoming one huge step: after 2 seconds away, the scene moves
        // on by 0.25.
        Frame(scene, fixed ? fixedDt : std::min(real, 0.25f));
        if (engine::Application::quitRequested()) break;
        if (!options_.headless) {
            // Vsync paces a real display; without one (a virtual display) hold to 60 frames a
            // second.
            double spent = Seconds(now);
            // The wait is cut to whole milliseconds: after 10 ms of work, 6.67 remain and 6 are
            // slept.
            if (spent < 1.0 / 60.0) SDL_Delay(static_cast<Uint32>((1.0 / 60.0 - spent) * 1000));
            // Comes on top of the wait above, so a paused loop runs at about 20 frames a second
            // and still handles the event that resumes it.
            if (engine::Application::isPaused()) SDL_Delay(30);
        }
    }
    if (!options_.screenshot.empty() && !SaveScreenshot(scene, options_.screenshot)) return 1;
    return 0;
}

bool Platform::SaveScreenshot(engine::Scene& scene, const std::string& path) {
    bool ok = false;
    if (surface_) {
        Draw(scene);  // headless frames are drawn only to be saved
        // SDL may queue draw calls, so they are carried out before the surface's pixels are read.
        SDL_RenderFlush(sdl_renderer_);
        ok = IMG_SavePNG(surface_, path.c_str()) == 0;
    } else {
        int w = engine::Screen::width(), h = engine::Screen::height();
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
        SDL_Renderer* r = s ? SDL_CreateSoftwareRenderer(s) : nullptr;
        if (r) {
            {
                // The inner block ends this renderer's life before r is destroyed, because its
                // destructor still frees textures that belong to r.
                SceneRenderer offscreen(r, art_, *text_);
                offscreen.Draw(scene, w, h);
            }
            SDL_RenderFlush(r);
            ok = IMG_SavePNG(s, path.c_str()) == 0;
            SDL_DestroyRenderer(r);
        }
        if (s) SDL_FreeSurface(s);
    }
    if (ok)
        engine::Log::Message("Screenshot written to " + path);
    else
        engine::Log::Error("Screenshot " + path + " could not be written: " + SDL_GetError());
    return ok;
}

}  // namespace platform

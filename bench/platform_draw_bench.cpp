// Cost of drawing a frame at 720 x 1280. BM_GameFrame* draw the game's own
// scene on a level's board (background, cells, chips, interface panels and
// their texts, score bubbles), with every chip off its cell as while falling.
// The synthetic board (144 cells, 144 chips, 44 outline pieces, 40 particles
// and 10 texts of one style) measures the renderer's pieces, and the start-up
// benchmark the art rasterised and the first frame drawn.
//
// BM_PlayedFramesWindow times the frames of normal play in the software
// window: level 1 and the largest board the bot plays through to the result
// pages, and the map scrolled by drags and the wheel; it prints the frame
// times of each page it met and what the frames drew.
//
// The window benchmarks need a display (xvfb-run -s "-screen 0 720x1280x24")
// and are skipped without one.
#include <SDL.h>
#include <SDL_image.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/GameApp.h"
#include "board/LevelFile.h"
#include "board/Slot.h"
#include "chips/Chip.h"
#include "engine/FrameStep.h"
#include "engine/Log.h"
#include "engine/input/Input.h"
#include "platform/Platform.h"
#include "support/FreshGame.h"
#include "ui/UIAssistant.h"
#include "view/GameCamera.h"

#include "engine/Random.h"
#include "engine/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Screen.h"
#include "engine/render/SortingLayer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "platform/ArtLibrary.h"
#include "platform/SceneRenderer.h"
#include "platform/TextRenderer.h"

using namespace engine;

namespace {

constexpr int W = 720, H = 1280;
const std::string kArt = std::string(MATCH3_SOURCE_DIR) + "/assets/art/art.json";

// A scene built once in the constructor and then only nudged by MoveChips, so every timed frame
// has the same objects. `chips` borrows pointers to components living in `scene`, so those objects
// must stay for as long as MoveChips is called.
struct Board {
    Scene scene;
    std::vector<SpriteRenderer*> chips;

    Board() {
        // Seeded before the chip colours are drawn below, so that runs are compared on the same
        // mix of pictures.
        Random::Seed(5);
        Screen::SetSize(W, H);
        SortingLayer::SetLayers({"Background", "Cells", "Chips", "Effects"});
        GameObject* c = scene.CreateObject("Camera");
        c->transform().localPosition = {0, 0, -10};
        auto* cam = c->AddComponent<Camera>();
        // Half the view's height, chosen so that twelve columns of 0.7 fill the width exactly:
        // half the width is 12 * 0.7 * 0.5 = 4.2, and 4.2 * 1280 / 720 gives about 7.47.
        cam->orthographicSize = 12 * 0.7f * 0.5f * H / W;
        const char* colours[] = {"red", "green", "blue", "yellow", "purple", "orange"};
        for (int y = 0; y < 12; ++y)
            for (int x = 0; x < 12; ++x) {
                // Centres the grid on the origin: column 0 lies at -3.85 and column 11 at 3.85, so
                // the outer edges fall at -4.2 and 4.2.
                Vector3 at{(x - 5.5f) * 0.7f, (y - 5.5f) * 0.7f, 0};
                GameObject* cell = scene.CreateObject("cell");
                cell->transform().localPosition = at;
                auto* s = cell->AddComponent<SpriteRenderer>();
                s->sprite = (x + y) % 2 ? "cell" : "cell_alt";
                s->sortingLayerName = "Cells";
                // The chip is a child of its cell, so its local position is an offset from the
                // cell; MoveChips relies on this.
                GameObject* chip = scene.CreateObject("chip", cell);
                auto* cs = chip->AddComponent<SpriteRenderer>();
                cs->sprite = std::string("chip_") + colours[Random::Looks().Range(0, 6)];
                cs->sortingLayerName = "Chips";
                chips.push_back(cs);
            }
        // Eleven pieces a side, in the order top, bottom, right, left. For i = 25, side is 2 and k
        // is 3, so t is -1.4 and the piece sits at (4.2, -1.4).
        for (int i = 0; i < 44; ++i) {
            GameObject* o = scene.CreateObject("outline");
            int side = i / 11, k = i % 11;
            float t = (k - 5) * 0.7f, edge = 6 * 0.7f;
            o->transform().localPosition = side == 0   ? Vector3{t, edge, 0}
                                           : side == 1 ? Vector3{t, -edge, 0}
                                           : side == 2 ? Vector3{edge, t, 0}
                                                       : Vector3{-edge, t, 0};
            if (side < 2) o->transform().localEulerAngles.z = 90;
            auto* s = o->AddComponent<SpriteRenderer>();
            s->sprite = "outline";
            s->sortingLayerName = "Cells";
            s->sortingOrder = 1;
        }
        GameObject* fx = scene.CreateObject("sparks");
        auto* ps = fx->AddComponent<ParticleSystem>();
        // No emission over time and a very long lifetime leave the 40 particles emitted here as a
        // constant load.
        ps->rateOverTime = 0;
        ps->startLifetime = 1000;
        ps->startSpeed = {0.5f, 2};
        ps->sortingLayerName = "Effects";
        ps->Emit(40);
        GameObject* canvas = scene.CreateObject("Canvas");
        canvas->AddComponent<Canvas>();
        for (int i = 0; i < 10; ++i) {
            GameObject* t = scene.CreateObject("label", canvas);
            auto* rt = t->AddComponent<RectTransform>();
            // The labels step down by their own height, from 560 to 200, so their boxes touch
            // without overlapping.
            rt->anchoredPosition = {0, 560.0f - i * 40};
            rt->sizeDelta = {600, 40};
            t->AddComponent<Text>()->text = "Score " + std::to_string(1000 * i);
        }
    }
    // Every chip a little off its cell, as while falling.
    void MoveChips(int frame) {
        // Adding the index gives neighbouring chips different offsets, from 0 to 0.29, repeating
        // every 30 frames. Chip 5 in frame 27 gets 32 % 30 = 2, an offset of 0.02.
        for (std::size_t i = 0; i < chips.size(); ++i)
            chips[i]->transform().localPosition.y = 0.01f * static_cast<float>((frame + i) % 30);
    }
};

platform::ArtLibrary& Art() {
    static platform::ArtLibrary art;
    // The initialiser of a static runs once, so the art is loaded on the first call and later
    // benchmarks share it.
    static bool loaded = art.Load(kArt, 1.5f);
    (void)loaded;
    return art;
}
platform::TextRenderer& Text() {
    static platform::TextRenderer text;
    // The comma expression turns a call made for its effect into an initialiser, which makes it
    // run once only.
    static bool installed = (text.InstallMeasurer(), true);
    (void)installed;
    return text;
}

// The timed loop shared by the software and window benchmarks. It reads the cache switch from
// range(1), while the callers read range(0) and pass it as `moving`. The caller keeps ownership of
// `sdl` and may destroy it only after the return, when the local drawer is gone.
void DrawFrames(benchmark::State& state, SDL_Renderer* sdl, bool present, bool moving) {
    Board board;
    platform::SceneRenderer drawer(sdl, Art(), Text());
    drawer.setCaching(state.range(1) != 0);
    int frame = 0;
    for (int i = 0; i < 3; ++i) drawer.Draw(board.scene, W, H);  // textures made, cache built
    for (auto _ : state) {
        // The move is inside the timed loop, so the moving cases include its cost as well as the
        // drawing.
        if (moving) board.MoveChips(++frame);
        drawer.Draw(board.scene, W, H);
        // SDL may queue draw commands. Presenting or flushing makes it carry them out within the
        // iteration; without either, the time could cover little more than the queuing.
        if (present)
            SDL_RenderPresent(sdl);
        else
            SDL_RenderFlush(sdl);
    }
    state.counters["drawn"] = drawer.stats().drawnItems;
    state.counters["cached"] = drawer.stats().cachedItems;
}

// Draws into a surface in memory, so it needs no display.
void BM_SoftwareFrame(benchmark::State& state) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, W, H, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(s);
    DrawFrames(state, r, false, state.range(0) != 0);
    // The renderer draws into the surface, so it has to go first.
    SDL_DestroyRenderer(r);
    SDL_FreeSurface(s);
}
BENCHMARK(BM_SoftwareFrame)
    ->ArgNames({"chipsMoving", "cache"})
    ->Args({0, 1})
    ->Args({1, 1})
    ->Args({1, 0})
    ->Unit(benchmark::kMillisecond);

void BM_WindowFrame(benchmark::State& state) {
    // SDL counts subsystem starts, so each successful one needs its own quit. Only this early
    // return skips the quit at the end, because nothing was started.
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        state.SkipWithError("no video");
        return;
    }
    SDL_Window* w = SDL_CreateWindow("bench", 0, 0, W, H, SDL_WINDOW_HIDDEN);
    // Index -1 takes the first driver that supports the flags. Vertical sync is not asked for,
    // since waiting for the display would hide the cost of the frame.
    SDL_Renderer* r = w ? SDL_CreateRenderer(w, -1, SDL_RENDERER_ACCELERATED) : nullptr;
    if (!r) {
        state.SkipWithError("no accelerated renderer (run under xvfb-run)");
    } else {
        SDL_RendererInfo info;
        SDL_GetRendererInfo(r, &info);
        // The label records which video and render drivers were measured, as results from
        // different ones are not comparable.
        state.SetLabel(std::string(SDL_GetCurrentVideoDriver()) + "/" + info.name);
        DrawFrames(state, r, true, state.range(0) != 0);
        SDL_DestroyRenderer(r);
    }
    if (w) SDL_DestroyWindow(w);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}
BENCHMARK(BM_WindowFrame)
    ->ArgNames({"chipsMoving", "cache"})
    ->Args({0, 1})
    ->Args({1, 1})
    ->Args({1, 0})
    ->Unit(benchmark::kMillisecond);

// The game as the executable builds it, played by the autoplayer into a
// level (one unless told) until its board is full and at rest; the scene is
// not updated further. Level 0 opens the map and waits there.
struct GameFrame {
    // Members are destroyed in reverse order, so the scene goes before the platform that ran it,
    // and `fresh` outlives both.
    support::FreshGame fresh{"match3-draw-bench", 3};
    std::unique_ptr<platform::Platform> shell;
    Scene scene;
    std::vector<Chip*> chips;

    explicit GameFrame(bool headless, int level = 1) {
        Log::SetEcho(false);
        platform::PlatformOptions opt = support::HeadlessOptions(W, H);
        opt.headless = headless;
        shell = std::make_unique<platform::Platform>(opt);
        if (!shell->Start()) {
            shell.reset();
            return;
        }
        app::GameOptions game;
        game.assetsDir = opt.assetsDir;
        game.level = level;
        game.autoplay = level > 0;
        app::BuildScene(scene, game);
        if (level == 0) {
            for (int f = 0; f < 180; ++f) shell->Frame(scene, 1.0f / 60);
            return;
        }
        // The board is full and quiet, and the camera has glided onto it.
        int rest = 0;
        Vector3 was;
        for (int f = 0; f < 60 * 60 && rest < 30; ++f) {
            shell->Frame(scene, 1.0f / 60);
            bool full = Slot::all.size() > 0;
            for (auto& [coord, slot] : Slot::all) full = full && slot && slot->chip();
            GameCamera* camera = GameCamera::main;
            const Vector3 at = camera ? camera->transform().position() : Vector3();
            const bool framed = camera && camera->playing && at == was;
            was = at;
            rest = full && framed && Chip::busyList.empty() ? rest + 1 : 0;
        }
        chips = scene.FindObjectsOfType<Chip>();
    }
    void MoveChips(int frame) {
        for (std::size_t i = 0; i < chips.size(); ++i)
            chips[i]->transform().localPosition.y = 0.01f * static_cast<float>((frame + i) % 30);
    }
};

// Whether the game came up with its board; if not, the bench says why.
bool Ready(const GameFrame& g, benchmark::State& state) {
    if (!g.shell)
        state.SkipWithError("no window or surface (run under xvfb-run)");
    else if (g.chips.empty())
        state.SkipWithError("the level's board did not come up");
    return g.shell && !g.chips.empty();
}

void GameFrames(benchmark::State& state, bool headless) {
    GameFrame g(headless);
    if (!Ready(g, state)) return;
    platform::SceneRenderer& drawer = g.shell->renderer();
    SDL_Renderer* sdl = drawer.sdl();
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(sdl, &info) != 0) info.name = "?";
    const bool moving = state.range(0) != 0;
    int frame = 0;
    for (auto _ : state) {
        if (moving) g.MoveChips(++frame);
        drawer.Draw(g.scene, Screen::width(), Screen::height());
        if (headless)
            SDL_RenderFlush(sdl);
        else
            SDL_RenderPresent(sdl);
    }
    const int drawn = drawer.stats().drawnItems, cached = drawer.stats().cachedItems;
    state.counters["drawn"] = drawn;
    state.counters["cached"] = cached;
    state.counters["ui"] = drawer.stats().uiGraphics;
    state.SetLabel(std::string(info.name) + ", level 1: " + std::to_string(g.chips.size()) +
                   " chips, " + std::to_string(drawn) + " items drawn, " + std::to_string(cached) +
                   " from the cache");
    // Moving chips are never the camera's unchanging first items.
    if (moving && drawn < static_cast<int>(g.chips.size()))
        state.SkipWithError("the moving chips were not drawn");
    // MATCH3_BENCH_SHOT=FILE.png saves the last frame, to see what was timed.
    if (const char* shot = std::getenv("MATCH3_BENCH_SHOT")) g.shell->SaveScreenshot(g.scene, shot);
    // Of the output, the share the last frame drew again (a window that keeps
    // its pixels draws only what changed).
    state.counters["redrawn"] = static_cast<double>(drawer.stats().redrawnPixels) /
                                (static_cast<double>(Screen::width()) * Screen::height());
}

void BM_GameFrameSoftware(benchmark::State& state) {
    GameFrames(state, true);
}
BENCHMARK(BM_GameFrameSoftware)
    ->ArgName("chipsMoving")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond);

void BM_GameFrameWindow(benchmark::State& state) {
    GameFrames(state, false);
}
BENCHMARK(BM_GameFrameWindow)
    ->ArgName("chipsMoving")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond);

// The shipped level with the most cells, the first of them.
int LargestLevel() {
    LevelFileRules rules;
    rules.checkChipKinds = false;  // only the sizes are wanted
    const LevelSet set =
        ReadLevelDirectory(std::string(MATCH3_SOURCE_DIR) + "/assets/levels", rules);
    int best = 1, cells = 0;
    for (const auto& p : set.profiles)
        if (p && p->width * p->height > cells) cells = p->width * p->height, best = p->level;
    return best;
}

// Drags on the map, up and down with a glide after each, and wheel turns.
void ScrollTheMap(int frame) {
    const int phase = frame % 120, round = frame / 120;
    const float x = 360, y0 = round % 2 ? 400.0f : 900.0f, dy = round % 2 ? 12.0f : -12.0f;
    if (phase == 0) Input::OnMouseButton(0, true, {x, y0});
    if (phase > 0 && phase <= 40) Input::OnMouseMove({x, y0 + dy * static_cast<float>(phase)});
    if (phase == 41) Input::OnMouseButton(0, false, {x, y0 + dy * 40});
    if (phase == 100 || phase == 104) {
        Input::OnMouseMove({x, 640});
        Input::OnMouseWheel({0, round % 2 ? -1.0f : 1.0f});
    }
}

struct FrameTimes {
    std::vector<double> ms;
    void Add(double v) { ms.push_back(v); }
    double At(double q) const {
        std::vector<double> s = ms;
        std::sort(s.begin(), s.end());
        return s[std::min(s.size() - 1,
                          static_cast<std::size_t>(q * static_cast<double>(s.size())))];
    }
    long Over(double limit) const {
        return std::count_if(ms.begin(), ms.end(), [&](double v) { return v > limit; });
    }
    std::string Line() const {
        char b[160];
        std::snprintf(b, sizeof b, "%zu frames, p50 %.2f, p99 %.2f, max %.2f ms, %ld over 8 ms",
                      ms.size(), At(0.5), At(0.99), At(1.0), Over(8));
        return b;
    }
};

// Frames as the game plays in the window: input, update, draw and present,
// each timed on the processor (the drawing thread's own time, which other
// programs on the machine do not stretch). Counters: the median, the 99th
// percentile and the longest frame, and the share of frames over 8 ms; the
// label gives the same per page and what the frames drew.
// MATCH3_BENCH_SHOTS=DIR saves the window's pixels every 60 frames as
// DIR/<scenario>-<frame>.png, to compare two builds' frames.
void PlayedFrames(benchmark::State& state, int level, const std::string& name,
                  const std::function<void(int)>& input) {
    GameFrame g(false, level);
    if (!g.shell) {
        state.SkipWithError("no window (run under xvfb-run)");
        return;
    }
    if (level > 0 && !Ready(g, state)) return;
    auto threadSeconds = [] {
        timespec t{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
        return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
    };
    const char* shots = std::getenv("MATCH3_BENCH_SHOTS");
    FrameTimes all;
    std::map<std::string, FrameTimes> pages;
    long drawn = 0, redrawn = 0;
    platform::SceneRenderer& drawer = g.shell->renderer();
    for (auto _ : state) {
        const int frames = static_cast<int>(state.range(0));
        for (int f = 0; f < frames; ++f) {
            const double start = threadSeconds();
            Input::BeginFrame();
            if (input) input(f);
            StepFrame(g.scene, 1.0f / 60);
            g.shell->Draw(g.scene);
            const double ms = (threadSeconds() - start) * 1000;
            all.Add(ms);
            pages[UIAssistant::main ? UIAssistant::main->GetCurrentPage() : "?"].Add(ms);
            drawn += drawer.stats().drawnItems;
            redrawn += drawer.stats().redrawnPixels;
            static const int every = std::getenv("MATCH3_BENCH_SHOT_EVERY")
                                         ? std::atoi(std::getenv("MATCH3_BENCH_SHOT_EVERY"))
                                         : 60;
            if (shots && f % every == every - 1) {
                SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(
                    0, Screen::width(), Screen::height(), 32, SDL_PIXELFORMAT_ARGB8888);
                if (s && SDL_RenderReadPixels(drawer.sdl(), nullptr, SDL_PIXELFORMAT_ARGB8888,
                                              s->pixels, s->pitch) == 0)
                    IMG_SavePNG(
                        s, (std::string(shots) + "/" + name + "-" + std::to_string(f + 1) + ".png")
                               .c_str());
                if (s) SDL_FreeSurface(s);
            }
        }
    }
    if (all.ms.empty()) return;
    const double n = static_cast<double>(all.ms.size());
    state.counters["p50_ms"] = all.At(0.5);
    state.counters["p99_ms"] = all.At(0.99);
    state.counters["max_ms"] = all.At(1.0);
    state.counters["over_8ms"] = static_cast<double>(all.Over(8)) / n;
    std::string label =
        name + ": " + all.Line() + "; " + std::to_string(drawn / all.ms.size()) +
        " items drawn and " +
        std::to_string(static_cast<long>(100.0 * static_cast<double>(redrawn) /
                                         (n * Screen::width() * Screen::height()))) +
        " % of the window redrawn a frame;";
    for (const auto& [page, times] : pages) label += " [" + page + "] " + times.Line() + ";";
    state.SetLabel(label);
}

void BM_PlayedFramesWindow(benchmark::State& state) {
    PlayedFrames(state, 1, "level 1", nullptr);
}
BENCHMARK(BM_PlayedFramesWindow)
    ->ArgName("frames")
    ->Arg(1800)
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

void BM_PlayedFramesWindowLargestBoard(benchmark::State& state) {
    const int level = LargestLevel();
    PlayedFrames(state, level, "level " + std::to_string(level), nullptr);
}
BENCHMARK(BM_PlayedFramesWindowLargestBoard)
    ->ArgName("frames")
    ->Arg(2400)
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

void BM_PlayedFramesWindowMap(benchmark::State& state) {
    PlayedFrames(state, 0, "map", ScrollTheMap);
}
BENCHMARK(BM_PlayedFramesWindowMap)
    ->ArgName("frames")
    ->Arg(960)
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

// From nothing to the first frame drawn: the art rasterised for the screen,
// the font opened, one frame of the board.
void BM_StartUpToFirstFrame(benchmark::State& state) {
    for (auto _ : state) {
        // Fresh objects instead of Art() and Text(), which keep what they loaded and would make
        // every iteration after the first too cheap.
        platform::ArtLibrary art;
        platform::TextRenderer text;
        text.InstallMeasurer();
        art.Load(kArt, 1.5f);
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, W, H, 32, SDL_PIXELFORMAT_ARGB8888);
        SDL_Renderer* r = SDL_CreateSoftwareRenderer(s);
        {
            // The inner block ends the drawer and the board before the renderer they were drawn
            // with is destroyed. Building the board is part of the measured time.
            Board board;
            platform::SceneRenderer drawer(r, art, text);
            drawer.Draw(board.scene, W, H);
            SDL_RenderFlush(r);
        }
        SDL_DestroyRenderer(r);
        SDL_FreeSurface(s);
    }
}
BENCHMARK(BM_StartUpToFirstFrame)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

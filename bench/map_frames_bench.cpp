// The level map with every shipped level on it, headless at 720 x 1280 with
// the software renderer of screenshots: the first frame after start-up (art
// rasterised by then, the start-up time reported beside it), and one frame
// of scrolling, the map gliding the whole road up and down with every button
// unlocked and showing its stars.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>

#include "app/GameApp.h"
#include "board/Level.h"
#include "engine/Log.h"
#include "engine/Prefs.h"
#include "engine/Scene.h"
#include "map/LevelButton.h"
#include "map/LevelMap.h"
#include "map/UserProfileUtils.h"
#include "platform/Platform.h"
#include "support/FreshGame.h"

namespace {

// MATCH3_BENCH_ASSETS points at another assets folder, to compare maps.
const std::string kAssets = std::getenv("MATCH3_BENCH_ASSETS") ? std::getenv("MATCH3_BENCH_ASSETS")
                                                               : support::ShippedAssets();

// One game: a fresh store (optionally standing on `currentLevel`), the shell
// started and the scene built, not yet stepped.
struct MapGame {
    support::FreshGame fresh{"match3-map-frames-bench", 7};
    std::unique_ptr<platform::Platform> shell;
    std::unique_ptr<engine::Scene> scene;
    double startSeconds = 0;

    explicit MapGame(int currentLevel) {
        engine::Log::SetEcho(false);
        if (currentLevel > 1)
            engine::Prefs::Shared().SetInt(UserProfileUtils::currentLevelKey, currentLevel);

        const auto t0 = std::chrono::steady_clock::now();
        shell = std::make_unique<platform::Platform>(support::HeadlessOptions(720, 1280, kAssets));
        shell->Start();
        scene = std::make_unique<engine::Scene>();
        app::GameOptions game;
        game.assetsDir = kAssets;
        app::BuildScene(*scene, game);
        startSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    }
    ~MapGame() {
        scene.reset();
        shell.reset();
    }
    // A headless frame draws nothing unless a screenshot is asked for, so the
    // drawing is asked for here: the frame a player's window would draw.
    void Frame() {
        shell->Frame(*scene, 1.0f / 60.0f);
        shell->Draw(*scene);
    }
};

void BM_MapFirstFrame(benchmark::State& state) {
    double start = 0;
    int runs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto game = std::make_unique<MapGame>(1);
        start += game->startSeconds;
        ++runs;
        state.ResumeTiming();
        game->Frame();
        state.PauseTiming();
        game.reset();
        state.ResumeTiming();
    }
    state.counters["start_s"] = benchmark::Counter(start / std::max(runs, 1));
    state.counters["levels"] = benchmark::Counter(static_cast<double>(Level::all.size()));
}
BENCHMARK(BM_MapFirstFrame)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_MapScrollFrame(benchmark::State& state) {
    MapGame game(1000);  // beyond the last level: every button unlocked
    for (int i = 0; i < 10; ++i) game.Frame();
    LevelMap* map = LevelMap::main;
    if (!map || !map->mapCamera) {
        state.SkipWithError("the map did not come up");
        return;
    }
    int buttons = 0;
    for (LevelButton* b : game.scene->FindObjectsOfType<LevelButton>()) buttons += !b->IsLocked();
    // A glide of 40 pixels a frame, turned round at either end of the road.
    float step = -40;
    double worst = 0;
    std::int64_t frames = 0;
    for (auto _ : state) {
        const float before = map->mapCamera->transform().position().y;
        map->inertion = {0, step};
        const auto t0 = std::chrono::steady_clock::now();
        game.Frame();
        worst = std::max(
            worst, std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
        ++frames;
        if (map->mapCamera->transform().position().y == before) step = -step;
    }
    state.counters["unlocked_buttons"] = benchmark::Counter(buttons);
    state.counters["worst_frame_ms"] = benchmark::Counter(worst * 1000);
    state.counters["frames"] = benchmark::Counter(static_cast<double>(frames));
}
// Enough frames to travel the whole road up and back.
BENCHMARK(BM_MapScrollFrame)->Iterations(800)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();

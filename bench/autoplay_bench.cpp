// A whole level played by the autoplayer, headless at the fixed time step, as
// the game runs it: map, popup, board, result page.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "app/GameApp.h"
#include "board/Level.h"
#include "board/LevelProfile.h"
#include "board/Slot.h"
#include "chips/Chip.h"
#include "engine/Log.h"
#include "engine/Prefs.h"
#include "engine/Random.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/input/Application.h"
#include "platform/Platform.h"
#include "ui/CPanel.h"
#include "ui/ScoreBar.h"
#include "ui/UIAssistant.h"
#include "view/ControlAssistant.h"

namespace {

// Surface size decides the drawing cost, which dominates at full size.
void BM_AutoplayLevelOne(benchmark::State& state) {
    engine::Log::SetEcho(false);
    const auto dir = std::filesystem::temp_directory_path() / "match3-autoplay-bench";
    std::int64_t frames = 0;
    int levels = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        engine::Prefs::Shared().Open((dir / "prefs.sqlite").string());
        engine::Application::Reset();
        app::ForgetThePreviousGame();
        engine::Time::Reset();
        engine::Random::Seed(7);
        state.ResumeTiming();

        platform::PlatformOptions opt;
        opt.headless = true;
        opt.audio = false;
        opt.frames = 60 * 60 * 15;
        opt.width = static_cast<int>(state.range(0));
        opt.height = static_cast<int>(state.range(1));
        opt.assetsDir = std::string(MATCH3_SOURCE_DIR) + "/assets";
        platform::Platform shell(opt);
        if (!shell.Start()) {
            state.SkipWithError("the headless surface could not be made");
            break;
        }
        engine::Scene scene;
        app::GameOptions game;
        game.assetsDir = opt.assetsDir;
        game.level = 1;
        game.autoplay = true;
        game.oneLevel = true;
        app::BuildScene(scene, game);
        shell.Run(scene);
        frames += shell.frameCount();
        ++levels;
    }
    engine::Prefs::Shared().Close();
    std::filesystem::remove_all(dir);
    state.counters["frames_per_level"] =
        benchmark::Counter(static_cast<double>(frames) / std::max(levels, 1));
    state.counters["simulated_fps"] =
        benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
    state.counters["levels_per_s"] =
        benchmark::Counter(static_cast<double>(levels), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_AutoplayLevelOne)
    ->Args({90, 160})
    ->Args({720, 1280})
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();

}  // namespace

BENCHMARK_MAIN();

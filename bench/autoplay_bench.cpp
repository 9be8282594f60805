// A whole level played by the autoplayer, headless at the fixed time step, as
// the game runs it: map, popup, board, result page. Start-up (art, font, scene
// assembly) is left out of the time; the processor time of every thread of
// the process is reported beside the wall time.
#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <memory>
#include <string>

#include "app/GameApp.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "platform/Platform.h"
#include "support/FreshGame.h"

namespace {

// Processor time of the whole process, every thread counted.
double ProcessSeconds() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    auto s = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec * 1e-6; };
    return s(u.ru_utime) + s(u.ru_stime);
}

// Surface size decides the drawing cost, which dominates at full size.
void BM_AutoplayLevelOne(benchmark::State& state) {
    engine::Log::SetEcho(false);
    std::int64_t frames = 0;
    int levels = 0;
    double cpu = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto fresh = std::make_unique<support::FreshGame>("match3-autoplay-bench", 7);
        platform::PlatformOptions opt = support::HeadlessOptions(static_cast<int>(state.range(0)),
                                                                 static_cast<int>(state.range(1)));
        opt.frames = 60 * 60 * 15;
        auto shell = std::make_unique<platform::Platform>(opt);
        if (!shell->Start()) {
            state.SkipWithError("the headless surface could not be made");
            break;
        }
        auto scene = std::make_unique<engine::Scene>();
        app::GameOptions game;
        game.assetsDir = opt.assetsDir;
        game.level = 1;
        game.autoplay = true;
        game.oneLevel = true;
        app::BuildScene(*scene, game);
        const double cpu0 = ProcessSeconds();
        state.ResumeTiming();
        shell->Run(*scene);
        state.PauseTiming();
        cpu += ProcessSeconds() - cpu0;
        frames += shell->frameCount();
        ++levels;
        scene.reset();
        shell.reset();
        fresh.reset();
        state.ResumeTiming();
    }
    state.counters["cpu_s_per_level"] = cpu / std::max(levels, 1);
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

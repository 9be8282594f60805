// Games without drawing, as `--simulate` plays them: one game of level 1 with
// the player policy (processor time and frames per second on one core), and a
// whole `--simulate 1 --games 1000` on every core.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <sstream>
#include <string>

#include "engine/Log.h"
#include "sim/GameRun.h"
#include "sim/Simulator.h"

namespace {

const std::string kAssets = std::string(MATCH3_SOURCE_DIR) + "/assets";

double Seconds(const timeval& t) {
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) * 1e-6;
}

// Each game in a process of its own, as the simulator runs it; the time is the
// child's processor time, building the scene included.
void BM_SimulatedGameLevelOne(benchmark::State& state) {
    engine::Log::SetEcho(false);
    std::int64_t frames = 0;
    double cpu = 0;
    std::uint64_t seed = 1;
    for (auto _ : state) {
        int fds[2];
        if (pipe(fds) != 0) {
            state.SkipWithError("no pipe");
            break;
        }
        const pid_t pid = fork();
        if (pid == 0) {
            close(fds[0]);
            sim::GameSetup setup;
            setup.assetsDir = kAssets;
            setup.level = 1;
            sim::PreparedGame game(setup);
            sim::GameResult r = game.Play(sim::GameSeed(7, static_cast<int>(seed)));
            std::int64_t n = r.finished ? r.frames : -1;
            if (write(fds[1], &n, sizeof n) != sizeof n) _exit(1);
            _exit(0);
        }
        close(fds[1]);
        std::int64_t n = -1;
        if (read(fds[0], &n, sizeof n) != sizeof n) n = -1;
        close(fds[0]);
        int status = 0;
        rusage usage{};
        wait4(pid, &status, 0, &usage);
        if (n < 0) {
            state.SkipWithError("the game did not finish");
            break;
        }
        const double spent = Seconds(usage.ru_utime) + Seconds(usage.ru_stime);
        state.SetIterationTime(spent);
        cpu += spent;
        frames += n;
        ++seed;
    }
    state.counters["frames_per_game"] =
        benchmark::Counter(static_cast<double>(frames) / static_cast<double>(state.iterations()));
    state.counters["frames_per_cpu_second"] =
        benchmark::Counter(cpu > 0 ? static_cast<double>(frames) / cpu : 0);
}
BENCHMARK(BM_SimulatedGameLevelOne)->Iterations(40)->UseManualTime()->Unit(benchmark::kMillisecond);

// `match3 --simulate 1 --games 1000` with one worker per core, wall-clock.
void BM_SimulateThousandGamesOfLevelOne(benchmark::State& state) {
    engine::Log::SetEcho(false);
    for (auto _ : state) {
        sim::SimulationRequest r;
        r.levels = "1";
        r.games = static_cast<int>(state.range(0));
        r.assetsDir = kAssets;
        r.progress = false;
        std::ostringstream out, err;
        if (sim::RunSimulation(r, out, err) != 0) state.SkipWithError(err.str().c_str());
    }
    state.counters["games_per_s"] = benchmark::Counter(
        static_cast<double>(state.range(0)) * static_cast<double>(state.iterations()),
        benchmark::Counter::kIsRate);
}
BENCHMARK(BM_SimulateThousandGamesOfLevelOne)
    ->Arg(1000)
    ->Iterations(1)
    ->UseRealTime()
    ->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();

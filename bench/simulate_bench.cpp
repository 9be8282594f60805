// Games without drawing, as `--simulate` plays them: one game of levels 1, 50
// and 100 with the player policy (processor time and frames per second on one
// core, and what the games came to), and a whole `--simulate 1 --games 1000`
// on every core.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <sstream>
#include <string>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "sim/GameRun.h"
#include "sim/Simulator.h"

namespace {

const std::string kAssets = std::string(MATCH3_SOURCE_DIR) + "/assets";

std::size_t Components(const engine::Scene& scene) {
    std::size_t n = 0;
    auto count = [&n](auto& self, const engine::GameObject* o) -> void {
        n += o->components().size();
        for (const engine::GameObject* c : o->children()) self(self, c);
    };
    for (const engine::GameObject* root : scene.roots()) count(count, root);
    return n;
}

double Seconds(const timeval& t) {
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) * 1e-6;
}

// Each game in a process of its own, as the simulator runs it; the time is the
// child's processor time, building the scene included. The label says what
// was played, so a bench that played nothing shows it.
void BM_SimulatedGame(benchmark::State& state) {
    engine::Log::SetEcho(false);
    const int level = static_cast<int>(state.range(0));
    struct Played {
        std::int64_t frames;
        int won, score;
        double visited, withUpdate, components;
    };
    std::int64_t frames = 0;
    int won = 0;
    double cpu = 0, score = 0, visited = 0, withUpdate = 0, components = 0;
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
            setup.level = level;
            sim::PreparedGame game(setup);
            // What a frame's walk over the components looked at, summed over the game.
            double visits = 0;
            sim::GameResult r = game.Play(sim::GameSeed(7, static_cast<int>(seed)), [&] {
                visits += static_cast<double>(game.scene().componentsVisited());
                return false;
            });
            Played p{r.finished ? r.frames : -1,
                     r.outcome.won ? 1 : 0,
                     r.outcome.score,
                     r.frames > 0 ? visits / static_cast<double>(r.frames) : 0,
                     static_cast<double>(game.scene().componentsWithUpdate()),
                     static_cast<double>(Components(game.scene()))};
            if (write(fds[1], &p, sizeof p) != sizeof p) _exit(1);
            _exit(0);
        }
        close(fds[1]);
        Played p{-1, 0, 0, 0, 0, 0};
        if (read(fds[0], &p, sizeof p) != sizeof p) p.frames = -1;
        close(fds[0]);
        int status = 0;
        rusage usage{};
        wait4(pid, &status, 0, &usage);
        if (p.frames < 0) {
            state.SkipWithError("the game did not finish");
            break;
        }
        const double spent = Seconds(usage.ru_utime) + Seconds(usage.ru_stime);
        state.SetIterationTime(spent);
        cpu += spent;
        frames += p.frames;
        won += p.won;
        score += p.score;
        visited += p.visited;
        withUpdate += p.withUpdate;
        components += p.components;
        ++seed;
    }
    const double games = static_cast<double>(state.iterations());
    state.counters["frames_per_game"] = benchmark::Counter(static_cast<double>(frames) / games);
    state.counters["frames_per_cpu_second"] =
        benchmark::Counter(cpu > 0 ? static_cast<double>(frames) / cpu : 0);
    // Per frame, the components the walk looked at; at the game's end, how many
    // the scene held and how many of those have an Update.
    state.counters["visited_per_frame"] = benchmark::Counter(visited / games);
    state.counters["with_update"] = benchmark::Counter(withUpdate / games);
    state.counters["components"] = benchmark::Counter(components / games);
    state.SetLabel("level " + std::to_string(level) + ": " + std::to_string(seed - 1) +
                   " games played, " + std::to_string(won) + " won, mean score " +
                   std::to_string(static_cast<int>(score / games)));
}
BENCHMARK(BM_SimulatedGame)
    ->ArgName("level")
    ->Arg(1)
    ->Arg(50)
    ->Arg(100)
    ->Iterations(40)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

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

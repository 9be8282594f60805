#pragma once
// `match3 --simulate LEVELS --games N`: the bot plays N games of each level
// without drawing, in worker processes, and the figures come out as a table,
// a JSON file and an HTML report. Game i of a level is seeded from the
// command's seed and i alone, so the figures are the same whatever the number
// of workers and whichever other levels are simulated with it.

#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "bot/BotPolicy.h"
#include "sim/GameRun.h"

namespace sim {

struct SimulationRequest {
    std::string levels;  // "3", "2-5" or "all"
    int games = 0;
    BotSettings bot;
    std::uint64_t seed = 1;
    int jobs = 0;  // 0: one per processor core
    // Share K of N (--shard K/N): game i of each level when i % N == K - 1,
    // with the seed it has in the whole run. 1/1 is the whole run.
    int shardIndex = 1, shardCount = 1;
    std::string jsonPath, reportPath;
    // A run's JSON file the report compares with (--against).
    std::string againstPath;
    std::string assetsDir;
    // Check the board's invariants after every frame (--check).
    bool check = false;
    // The quick games of GameSetup::quietStep (--quiet-step N); 1 plays the exact ones.
    int quietStep = 1;
    // Draw the progress bar on standard error.
    bool progress = true;
};

// The level numbers LEVELS names among the `available` ones (ascending), or
// none with `error` set.
std::optional<std::vector<int>> ParseLevels(const std::string& text,
                                            const std::vector<int>& available, std::string& error);

// Reads "K/N" (1 <= K <= N) into the request, or says why not.
bool ParseShard(const std::string& text, SimulationRequest& request, std::string& error);

// Whether game `index` of a level falls to the request's share.
bool InShard(const SimulationRequest& request, int index);

// Runs the simulation; returns the exit code: 0, 1 when a game got stuck or a
// worker failed, 2 for bad arguments (nothing run, nothing written).
int RunSimulation(const SimulationRequest& request, std::ostream& out, std::ostream& err);

}  // namespace sim

/*
 * Reduces one level's game records to its summary figures. A single pass counts the outcomes and
 * gathers scores and moves left, and the gathered lists then become percentiles and means.
 * Percentile is right only for an ascending list, so Summarise sorts each list before handing it
 * over.
 */
#include "sim/Statistics.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace sim {

int Percentile(const std::vector<int>& ascending, double p) {
    if (ascending.empty()) return 0;
    const auto n = static_cast<double>(ascending.size());
    // The - 1 turns the rank into an index: for 10 values p = 0.50 gives index 4. The clamp is
    // needed for p = 0, which would give -1.
    auto rank = static_cast<long>(std::ceil(p * n)) - 1;
    rank = std::clamp(rank, 0L, static_cast<long>(ascending.size()) - 1);
    return ascending[static_cast<std::size_t>(rank)];
}

LevelFigures Summarise(const LevelTargets& targets, const std::vector<GameRecord>& games) {
    LevelFigures f;
    f.targets = targets;
    f.games = static_cast<int>(games.size());
    std::vector<int> leftAtWin, leftAll;
    double frames = 0, cpu = 0;
    for (const GameRecord& g : games) {
        if (g.status == GameStatus::Stuck) ++f.stuck;
        if (g.status == GameStatus::Crashed) ++f.crashed;
        if (g.status == GameStatus::Broken) ++f.broken;
        frames += static_cast<double>(g.frames);
        cpu += g.cpuSeconds;
        // A game without an outcome counts as 0 stars and 0 moves left but adds no score, so the
        // score percentiles cover finished games alone.
        if (g.status != GameStatus::Finished) {
            leftAll.push_back(0);
            f.starShare[0] += 1;
            continue;
        }
        f.scores.push_back(g.score);
        f.starShare[static_cast<std::size_t>(std::clamp(g.stars, 0, 3))] += 1;
        if (g.won) {
            ++f.wins;
            leftAtWin.push_back(g.movesLeft);
        }
        leftAll.push_back(g.won ? g.movesLeft : 0);
    }
    // Leaves before the divisions by n.
    if (f.games == 0) return f;
    const double n = f.games;
    f.winRate = f.wins / n;
    for (double& s : f.starShare) s /= n;
    std::sort(f.scores.begin(), f.scores.end());
    f.scoreP10 = Percentile(f.scores, 0.10);
    f.scoreMedian = Percentile(f.scores, 0.50);
    f.scoreP90 = Percentile(f.scores, 0.90);
    std::sort(leftAtWin.begin(), leftAtWin.end());
    f.movesLeftMedian = Percentile(leftAtWin, 0.50);
    std::sort(leftAll.begin(), leftAll.end(), std::greater<>());
    // Rounds up: 50 games give 2.5, so the best 3 are averaged.
    const std::size_t best =
        std::max<std::size_t>(1, static_cast<std::size_t>(std::ceil(n * 0.05)));
    double sum = 0;
    for (std::size_t i = 0; i < best && i < leftAll.size(); ++i) sum += leftAll[i];
    f.movesLeftBest5 = sum / static_cast<double>(best);
    f.framesPerGame = frames / n;
    f.gamesPerSecond = cpu > 0 ? n / cpu : 0;
    return f;
}

}  // namespace sim

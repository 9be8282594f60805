/*
 * Turns the records of played games into the figures of a level. Summarise goes over the records
 * once to count and collect, then sorts the lists and takes its medians and percentiles from them.
 * Games without an outcome stay in the divisor of the win rate and the star shares but add no
 * score, so they pull a level's rates down. The functions keep no state between calls.
 */
#include "sim/Statistics.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <tuple>

#include "board/LevelProfile.h"
#include "session/LevelResult.h"
#include "sim/LevelSketch.h"

namespace sim {

// The values must already be sorted. For ten values and p = 0.5 the rank is ceil(5) - 1 = 4, the
// fifth value; p = 0 would give -1, which the clamp lifts to the first. An empty list gives 0.
int Percentile(const std::vector<int>& ascending, double p) {
    if (ascending.empty()) return 0;
    const auto n = static_cast<double>(ascending.size());
    auto rank = static_cast<long>(std::ceil(p * n)) - 1;
    rank = std::clamp(rank, 0L, static_cast<long>(ascending.size()) - 1);
    return ascending[static_cast<std::size_t>(rank)];
}

LevelTargets TargetsOf(const LevelProfile& p) {
    LevelTargets t;
    t.level = p.level;
    t.thresholds = {p.firstStarScore, p.secondStarScore, p.thirdStarScore};
    t.limit = p.limit;
    // The goals come out in this fixed order, whatever the order in the level, and names not
    // listed here are dropped.
    for (const char* goal : {"score", "crates", "drops", "jelly", "collect", "clear"})
        if (p.HasGoal(goal)) t.goals.emplace_back(goal);
    t.board = LevelSketch(p);
    return t;
}

bool WonWithOneMoveFewer(const LevelTargets& targets, const GameRecord& game) {
    if (game.status != GameStatus::Finished || !game.won) return false;
    if (game.movesLeft >= 1) return true;
    // A bare profile with just the star scores and goals, so that the game's own rule decides the
    // win and not a copy of it.
    LevelProfile level;
    level.firstStarScore = targets.thresholds[0];
    level.secondStarScore = targets.thresholds[1];
    level.thirdStarScore = targets.thresholds[2];
    level.goals = targets.goals;
    // Crates or drops may have been cleared only by the last move; a score
    // level would have ended on the score the last move began with.
    return !level.HasBoardGoal() && game.scoreBeforeLastMove >= 0 &&
           LevelResult::Wins(level, game.scoreBeforeLastMove, true);
}

// Without games nothing is known, hence the full range. Ten wins of ten give a centre of 0.894 and
// a half width of 0.106, so 0.787 to 1: unlike a plain normal interval, it does not shrink to a
// point at the ends.
std::pair<double, double> WinRateInterval(int wins, int games) {
    if (games <= 0) return {0, 1};
    constexpr double z = 1.6448536269514722;  // both tails of 5 %
    const double n = games, p = wins / n, z2 = z * z;
    const double centre = (p + z2 / (2 * n)) / (1 + z2 / n);
    const double half = z / (1 + z2 / n) * std::sqrt(p * (1 - p) / n + z2 / (4 * n * n));
    return {std::max(0.0, centre - half), std::min(1.0, centre + half)};
}

LevelFigures Summarise(const LevelTargets& targets, const std::vector<GameRecord>& games) {
    LevelFigures f;
    f.targets = targets;
    f.games = static_cast<int>(games.size());
    std::vector<int> leftAtWin, leftAll;
    double frames = 0, cpu = 0;
    int oneFewer = 0;
    // "score" always comes first, even if the level does not list it, and is not added twice.
    // shortBy runs parallel to this list.
    std::vector<std::string> goals = {"score"};
    for (const std::string& g : targets.goals)
        if (g != "score") goals.push_back(g);
    std::vector<std::vector<int>> shortBy(goals.size());
    for (const GameRecord& g : games) {
        if (g.status == GameStatus::Stuck) ++f.stuck;
        if (g.status == GameStatus::Crashed) ++f.crashed;
        if (g.status == GameStatus::Broken) ++f.broken;
        frames += static_cast<double>(g.frames);
        cpu += g.cpuSeconds;
        bool boosted = false;
        for (std::size_t k = 0; k < f.boostersUsed.size(); ++k) {
            f.boostersUsed[k] += g.boostersUsed[k];
            boosted = boosted || g.boostersUsed[k] > 0;
        }
        if (boosted) ++f.gamesWithBoosters;
        // Counts as no stars and no moves left, but not among lostGames, as its shortfalls would
        // not be those of a game played to its end.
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
        } else {
            ++f.lostGames;
            for (std::size_t k = 0; k < goals.size(); ++k) {
                const int gap = goals[k] == "score"     ? g.pointsShort
                                : goals[k] == "crates"  ? g.cratesLeft
                                : goals[k] == "drops"   ? g.dropsLeft
                                : goals[k] == "jelly"   ? g.jellyLeft
                                : goals[k] == "collect" ? g.ordersLeft
                                                        : g.mossLeft;
                // A lost game counts under each goal it missed, so the counts over the goals may
                // add up to more than lostGames.
                if (gap > 0) shortBy[k].push_back(gap);
            }
        }
        if (WonWithOneMoveFewer(targets, g)) ++oneFewer;
        leftAll.push_back(g.won ? g.movesLeft : 0);
    }
    // Done before the return for no games, so each goal has its entry even then.
    for (std::size_t k = 0; k < goals.size(); ++k) {
        std::sort(shortBy[k].begin(), shortBy[k].end());
        f.lost.push_back(
            {goals[k], static_cast<int>(shortBy[k].size()), Percentile(shortBy[k], 0.5)});
    }
    // The figures below divide by the number of games.
    if (f.games == 0) return f;
    const double n = f.games;
    f.winRate = f.wins / n;
    std::tie(f.winRateLow, f.winRateHigh) = WinRateInterval(f.wins, f.games);
    f.winRateOneMoveFewer = oneFewer / n;
    // Each game added one to exactly one entry, so the shares sum to 1.
    for (double& s : f.starShare) s /= n;
    std::sort(f.scores.begin(), f.scores.end());
    f.scoreP10 = Percentile(f.scores, 0.10);
    f.scoreMedian = Percentile(f.scores, 0.50);
    f.scoreP90 = Percentile(f.scores, 0.90);
    std::sort(leftAtWin.begin(), leftAtWin.end());
    f.movesLeftMedian = Percentile(leftAtWin, 0.50);
    std::sort(leftAll.begin(), leftAll.end(), std::greater<>());
    // Rounded up: 50 games average the best 3, and 10 games just the best one.
    const std::size_t best =
        std::max<std::size_t>(1, static_cast<std::size_t>(std::ceil(n * 0.05)));
    double sum = 0;
    for (std::size_t i = 0; i < best && i < leftAll.size(); ++i) sum += leftAll[i];
    f.movesLeftBest5 = sum / static_cast<double>(best);
    f.framesPerGame = frames / n;
    // Crashed games that sent no record add to n but no processor time; with no time at all the
    // rate is 0 instead of a division by zero.
    f.gamesPerSecond = cpu > 0 ? n / cpu : 0;
    return f;
}

}  // namespace sim

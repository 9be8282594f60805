#pragma once
// The figures of a simulation: one record per game as the worker processes
// send them, and per level the summary the table, the JSON file and the
// report show.

#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

struct LevelProfile;

namespace sim {

// Broken: a board rule checked by --check stopped the game.
enum class GameStatus : std::int32_t { Finished = 0, Stuck = 1, Crashed = 2, Broken = 3 };

// Fixed size and trivially copyable: a worker writes it to a pipe in one piece.
struct GameRecord {
    std::int32_t level = 0;
    std::int32_t index = 0;
    std::uint64_t seed = 0;
    GameStatus status = GameStatus::Crashed;
    std::int32_t won = 0;
    std::int32_t score = 0;
    std::int32_t stars = 0;
    std::int32_t movesLeft = 0;
    std::int64_t frames = 0;
    double cpuSeconds = 0;
    // What a lost game fell short on, as the session found it at the end.
    std::int32_t cratesLeft = 0;
    std::int32_t dropsLeft = 0;
    std::int32_t jellyLeft = 0;
    std::int32_t ordersLeft = 0;
    std::int32_t mossLeft = 0;
    std::int32_t pointsShort = 0;
    // The score when the move that used the last move began (-1 without one):
    // with one move fewer, a game of a score level would have ended there.
    std::int32_t scoreBeforeLastMove = -1;
    // The same one move earlier: with the last move's score above, the tuning
    // sees a score level's win rate at one move fewer and one move more.
    std::int32_t scoreTwoMovesBefore = -1;
    // Boosters used, by BoosterIndex (hammer, free swap, extra moves).
    std::array<std::int32_t, 3> boostersUsed{};
};

struct LevelTargets {
    int level = 0;
    // The three star scores and the move limit.
    std::array<int, 3> thresholds{};
    int limit = 0;
    // What the level asks, as its file lists it ("score" when it lists none).
    std::vector<std::string> goals;
    // The board as rows of characters, top row first (LevelSketch).
    std::vector<std::string> board;
    // The level file's hash: runs of other files never merge.
    std::string fileHash;
};

// What a run keeps of a level it plays (all but the file's hash).
LevelTargets TargetsOf(const LevelProfile& level);

struct LevelFigures {
    LevelTargets targets;
    int games = 0;
    int wins = 0;
    // Games that did not reach an outcome (stuck at the frame cap, or crashed).
    int stuck = 0;
    int crashed = 0;
    int broken = 0;
    double winRate = 0;
    // The 90 % interval of the win rate (Wilson's), which a few games leave wide.
    double winRateLow = 0, winRateHigh = 0;
    // The games that would have been won with one move fewer, over all games.
    double winRateOneMoveFewer = 0;
    // Share of games ending with 0, 1, 2 and 3 stars.
    std::array<double, 4> starShare{};
    int scoreP10 = 0, scoreMedian = 0, scoreP90 = 0;
    // Moves left at a win: the median over the wins, and the mean over the
    // best 5 % of all games (at least one game; a loss counts as 0).
    double movesLeftMedian = 0;
    double movesLeftBest5 = 0;
    double framesPerGame = 0;
    // Per processor core: games over their summed processor time.
    double gamesPerSecond = 0;
    // Every finished game's score, ascending.
    std::vector<int> scores;
    // Per goal ("score", "crates", "drops") of the level: the lost games in
    // which it was unmet, and their median shortfall (points short, crates
    // left, drops left).
    struct Shortfall {
        std::string goal;
        int games = 0;
        int median = 0;
    };
    int lostGames = 0;
    std::vector<Shortfall> lost;
    // Games in which the bot used a booster, and the boosters used in all.
    int gamesWithBoosters = 0;
    std::array<int, 3> boostersUsed{};
};

// Whether the game would have been won with one move fewer: a win with a move
// left, or on a level of score alone a win whose score before its last move
// already had the first star.
bool WonWithOneMoveFewer(const LevelTargets& targets, const GameRecord& game);

// The 90 % Wilson interval of `wins` out of `games`.
std::pair<double, double> WinRateInterval(int wins, int games);

// Nearest rank: the smallest value with at least the fraction p of the values at or below it.
int Percentile(const std::vector<int>& ascending, double p);

LevelFigures Summarise(const LevelTargets& targets, const std::vector<GameRecord>& games);

}  // namespace sim

// A level's figures from a set of games made by hand: the win rate one move
// fewer would give, and how sure a win rate is.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "board/LevelProfile.h"
#include "sim/RunFile.h"
#include "sim/Statistics.h"

namespace {

using sim::GameRecord;
using sim::GameStatus;

// Checks the arithmetic behind a level's figures without playing: records are filled in by hand
// and passed to WonWithOneMoveFewer, Summarise and WinRateInterval, or written to JSON and read
// back. Game makes a record with a fixed score of 150, and Level makes the matching targets with
// the first star at 100, so a made game is above the first star unless a test says otherwise.
// Expected values follow from the records or are worked out by hand.
GameRecord Game(bool won, int movesLeft, int scoreBeforeLastMove,
                GameStatus status = GameStatus::Finished) {
    GameRecord g;
    g.status = status;
    g.won = won ? 1 : 0;
    g.stars = won ? 1 : 0;
    g.score = 150;
    g.movesLeft = movesLeft;
    g.scoreBeforeLastMove = scoreBeforeLastMove;
    return g;
}

// The goals decide how a game is judged, so they are the only thing that varies here; thresholds
// and limit stay fixed.
sim::LevelTargets Level(std::vector<std::string> goals) {
    sim::LevelTargets t;
    t.level = 1;
    t.thresholds = {100, 200, 300};
    t.limit = 10;
    t.goals = std::move(goals);
    return t;
}

TEST(SimulationFigures, OneMoveFewerWinsTheGamesThatHadAMoveToSpare) {
    struct Case {
        const char* what;
        GameRecord game;
        bool onScoreLevel, onCratesLevel;
    };
    // The scores 100 and 99 lie on either side of the first star at 100, which shows that reaching
    // it exactly is enough. A score of -1 stands for a game with no last move to look behind. The
    // stuck game is marked won with three moves left and still must not count, so the status
    // outweighs both.
    const Case cases[] = {
        {"won with two moves left", Game(true, 2, 40), true, true},
        {"won with one move left", Game(true, 1, 40), true, true},
        // A score level plays its moves out: the score before the last one decides.
        {"won on the last move, first star before it", Game(true, 0, 120), true, false},
        {"won on the last move, first star just before it", Game(true, 0, 100), true, false},
        {"won on the last move, short before it", Game(true, 0, 99), false, false},
        {"won without a move", Game(true, 0, -1), false, false},
        {"lost", Game(false, 0, 120), false, false},
        {"stuck", Game(true, 3, 120, GameStatus::Stuck), false, false},
    };
    std::vector<GameRecord> games;
    int onScore = 0, onCrates = 0;
    for (const Case& c : cases) {
        EXPECT_EQ(sim::WonWithOneMoveFewer(Level({"score"}), c.game), c.onScoreLevel) << c.what;
        EXPECT_EQ(sim::WonWithOneMoveFewer(Level({"crates"}), c.game), c.onCratesLevel) << c.what;
        games.push_back(c.game);
        // Adds the expected answers as 0 or 1. Of the eight games four hold on the score level and
        // two on the crates level, so the rates must be 0.5 and 0.25.
        onScore += c.onScoreLevel;
        onCrates += c.onCratesLevel;
    }
    const double n = static_cast<double>(games.size());
    EXPECT_DOUBLE_EQ(sim::Summarise(Level({"score"}), games).winRateOneMoveFewer, onScore / n);
    EXPECT_DOUBLE_EQ(sim::Summarise(Level({"crates"}), games).winRateOneMoveFewer, onCrates / n);
    EXPECT_LE(sim::Summarise(Level({"score"}), games).winRateOneMoveFewer,
              sim::Summarise(Level({"score"}), games).winRate);
}

TEST(SimulationFigures, AClearLevelIsAGoalLevel) {
    LevelProfile p;
    p.goals = {"clear"};
    // The goal has to come through TargetsOf unchanged, since the judgement below depends on it: a
    // goal level won on its last move does not count as won with one fewer, however high the
    // score.
    const sim::LevelTargets t = sim::TargetsOf(p);
    EXPECT_EQ(t.goals, (std::vector<std::string>{"clear"}));
    // Won on its last move: the moss may have gone only with it.
    EXPECT_FALSE(sim::WonWithOneMoveFewer(t, Game(true, 0, 500)));
}

TEST(SimulationFigures, ALostGameCountsWhatEachGoalFellShortOn) {
    // The score of 60 and the 40 points short add up to the first star at 100. Every shortfall is
    // a different number, so two goals mixed up in the summary would be noticed.
    GameRecord lost = Game(false, 0, 60);
    lost.pointsShort = 40;
    lost.cratesLeft = 3;
    lost.dropsLeft = 2;
    lost.jellyLeft = 7;
    lost.ordersLeft = 9;
    lost.mossLeft = 5;
    std::vector<GameRecord> games = {lost, Game(true, 2, 40)};
    // The won game is there to be ignored: each goal must count one game, and its median is the
    // lost game's own shortfall.
    const sim::LevelFigures f =
        sim::Summarise(Level({"score", "crates", "drops", "jelly", "collect", "clear"}), games);
    const std::vector<std::pair<std::string, int>> expected = {
        {"score", 40}, {"crates", 3}, {"drops", 2}, {"jelly", 7}, {"collect", 9}, {"clear", 5}};
    ASSERT_EQ(f.lost.size(), expected.size());
    for (std::size_t k = 0; k < expected.size(); ++k) {
        EXPECT_EQ(f.lost[k].goal, expected[k].first);
        EXPECT_EQ(f.lost[k].games, 1) << expected[k].first;
        EXPECT_EQ(f.lost[k].median, expected[k].second) << expected[k].first;
    }
}

// What jelly, orders or moss a game left is written only where there was some,
// so a run of levels without them reads as it always did.
TEST(SimulationFigures, GoalsLeftAreKeptInTheRunFileOnlyWhereThereWereSome) {
    GameRecord lost = Game(false, 0, 60);
    lost.jellyLeft = 4;
    lost.ordersLeft = 6;
    lost.mossLeft = 5;
    // The loop takes a copy of each record, so the level can be set on it. The lost game has all
    // three leftovers and the won one none, which covers both the written and the omitted keys.
    for (GameRecord g : {lost, Game(true, 2, 40)}) {
        g.level = 1;
        const nlohmann::json j = sim::GameJson(g);
        EXPECT_EQ(j.contains("jellyLeft"), g.jellyLeft > 0) << j;
        EXPECT_EQ(j.contains("ordersLeft"), g.ordersLeft > 0) << j;
        EXPECT_EQ(j.contains("mossLeft"), g.mossLeft > 0) << j;
        std::string error;
        // Reading back must give the same numbers even where a key was left out, so a missing key
        // has to read as nothing left.
        const std::optional<GameRecord> back = sim::ReadGame(j, "games[0]", error);
        ASSERT_TRUE(back) << error;
        EXPECT_EQ(back->jellyLeft, g.jellyLeft);
        EXPECT_EQ(back->ordersLeft, g.ordersLeft);
        EXPECT_EQ(back->mossLeft, g.mossLeft);
    }
}

TEST(SimulationFigures, AWinRateOfFewGamesHasAWideIntervalThatStaysWithinNothingAndAll) {
    struct Case {
        int wins, games;
        double low, high;
    };
    // Wilson's interval at 90 %, worked out by hand.
    const Case cases[] = {
        {15, 30, 0.3562, 0.6438},   {0, 30, 0.0, 0.0827}, {30, 30, 0.9173, 1.0},
        {150, 200, 0.6965, 0.7968}, {0, 0, 0.0, 1.0},
    };
    for (const Case& c : cases) {
        const auto [low, high] = sim::WinRateInterval(c.wins, c.games);
        // The table is rounded to four decimals, which the tolerance allows for. For 0 of 30 with
        // z about 1.645, the upper end is 2.706 / 32.706, or 0.0827. No games at all give the full
        // range from 0 to 1.
        EXPECT_NEAR(low, c.low, 5e-4) << c.wins << " of " << c.games;
        EXPECT_NEAR(high, c.high, 5e-4) << c.wins << " of " << c.games;
    }
}

}  // namespace

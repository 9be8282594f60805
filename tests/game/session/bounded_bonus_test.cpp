// The end-of-level bonus and chain reactions always end: a level won with
// hundreds of moves left sets off a bounded number of bombs and is paid the
// rest in points, and a board of two colours, whose refills match again and
// again, still comes to rest and reaches its outcome.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board/Level.h"
#include "content/ProjectParameters.h"
#include "game/session/SessionWorld.h"
#include "session/SessionAssistant.h"

namespace {

// The G at (2, 0) swapped with the R at (3, 0) makes three reds on the bottom row.
const std::vector<std::string> kFourColours{"pgbyo",  //
                                            "BYOPR",  //
                                            "YOPBG",  //
                                            "RRGRB"};
// Two colours only, generators on top: every refill matches again and again.
const std::vector<std::string> kTwoColours{"rgrgr",  //
                                           "GRGRG",  //
                                           "GRGRG",  //
                                           "RRGRG"};

struct Bonus {
    const char* name;
    const std::vector<std::string>* board;
    int colours;
    int moves;
};

class BoundedBonus : public ::testing::TestWithParam<Bonus> {};

TEST_P(BoundedBonus, TheLevelReachesItsOutcomeAndNoMoreBombsGoOffThanTheLimit) {
    const Bonus& b = GetParam();
    SessionWorld s;
    s.StartOn(*b.board);
    Level::all.clear();
    s.w.level->level = 1;
    Level::all[1] = s.w.level;
    s.w.level->colorCount = b.colours;
    s.w.level->firstStarScore = 3;
    s.w.level->secondStarScore = 6;
    s.w.level->thirdStarScore = 9;
    s.w.level->limit = b.moves;
    s.w.session->movesCount = b.moves;
    ASSERT_TRUE(ProjectParameters::main);
    const int limit = ProjectParameters::main->bonus_bomb_limit;
    EXPECT_EQ(limit, 30);

    s.w.session->SwapByPlayer(s.w.ChipAt(2, 0), s.w.ChipAt(3, 0), false, false);
    ASSERT_TRUE(s.StepUntil([&] { return s.Shown("TargetIsReached"); }, 30));
    // Ten minutes of game time is far more than any bonus needs.
    auto won = [&] { return s.Shown("YouWin") || s.Shown("YouWinBestScore"); };
    ASSERT_TRUE(s.StepUntil([&] { return won() || s.Shown("YouLose"); }, 600))
        << "moves " << s.w.session->movesCount << " score " << s.w.session->score;
    EXPECT_TRUE(won());
    EXPECT_EQ(s.w.session->movesCount, 0);
    EXPECT_GE(s.w.session->bonusBombsLeft, 0);
    EXPECT_LE(limit - s.w.session->bonusBombsLeft, limit);
    if (b.moves - 1 > limit) {
        // Every move past the limit is paid 100 points.
        EXPECT_GE(s.w.session->score, (b.moves - 1 - limit) * 100);
    }
}

INSTANTIATE_TEST_SUITE_P(Levels, BoundedBonus,
                         ::testing::Values(Bonus{"FiveHundredMoves", &kFourColours, 5, 500},
                                           Bonus{"TwoColours", &kTwoColours, 2, 40},
                                           Bonus{"TwoColoursFiveHundredMoves", &kTwoColours, 2,
                                                 500}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

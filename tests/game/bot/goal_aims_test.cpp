// The bot's aims at crates and colour orders, and every aim together: a move
// rises by what it does towards a goal the level has, and on a level without
// that goal the ratings stay as the search gave them.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bot/GoalAims.h"
#include "game/TestWorld.h"

namespace {

// Two moves, each a line of three the search rates alike: swapping (2, 1)
// with (3, 1) lines up three reds on row 1 under the one-hit crate at (1, 2);
// swapping (4, 1) with (5, 1) lines up three purples up column 4, above the
// two-hit crate at (4, 0).
const std::vector<std::string> kBoard = {
    "GPYOPB",  //
    "B#BOPG",  //
    "RRGRYP",  //
    "YOPY1O",
};
// The same with three more crates away from both moves.
const std::vector<std::string> kMoreCrates = {
    "2P2OPB",  //
    "B#BOPG",  //
    "RRGRYP",  //
    "YOPY12",
};
// The same without the two-hit crate.
const std::vector<std::string> kOneCrate = {
    "GPYOPB",  //
    "B#BOPG",  //
    "RRGRYP",  //
    "YOPYGO",
};

// Moss where the one-hit crate was.
const std::vector<std::string> kMoss = {
    "GPYOPB",  //
    "B~BOPG",  //
    "RRGRYP",  //
    "YOPY1O",
};

const int2 kReds[2] = {{2, 1}, {3, 1}};
const int2 kPurples[2] = {{4, 1}, {5, 1}};

int Gain(const std::vector<Move>& searched, const std::vector<Move>& aimed, const int2 (&m)[2]) {
    for (std::size_t i = 0; i < searched.size(); ++i)
        if (searched[i].from == m[0] && searched[i].to == m[1])
            return aimed[i].potencial - searched[i].potencial;
    ADD_FAILURE() << "no move " << m[0].x << "," << m[0].y;
    return 0;
}

struct CrateCase {
    const char* name;
    std::vector<std::string> board;
    int reds;     // the red line's gain, in the weights below
    int purples;  // the purple line's
};

const CrateAimWeights kCrates{5, 11, 3};

class CrateAim : public ::testing::TestWithParam<CrateCase> {};

TEST_P(CrateAim, RaisesAMoveByTheLayersItTakesAndMoreForTheLastCrates) {
    const CrateCase& c = GetParam();
    TestWorld w;
    w.Board(c.board);
    w.level->goals = {"crates"};
    const std::vector<Move> searched = w.session->FindMoves();
    std::vector<Move> aimed = searched;
    AimAtCrates(aimed, kCrates);
    EXPECT_EQ(Gain(searched, aimed, kReds), c.reds);
    EXPECT_EQ(Gain(searched, aimed, kPurples), c.purples);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CrateAim,
    ::testing::Values(
        // Two crates left: breaking the one-hit crate is breaking one of the last.
        CrateCase{"LastCrates", kBoard, kCrates.perLayer + kCrates.last, kCrates.perLayer},
        // Five left: a layer is a layer, whether it breaks the crate or not.
        CrateCase{"ManyCrates", kMoreCrates, kCrates.perLayer, kCrates.perLayer},
        CrateCase{"NoCrateBeside", kOneCrate, kCrates.perLayer + kCrates.last, 0},
        CrateCase{"MossIsNoCrate", kMoss, 0, kCrates.perLayer}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(MossAim, RaisesTheMoveThatBreaksMossByItsCellsAndMoreForStoppingItsGrowth) {
    TestWorld w;
    w.Board(kMoss);
    w.level->goals = {"clear"};
    const std::vector<Move> searched = w.session->FindMoves();
    std::vector<Move> aimed = searched;
    const MossAimWeights weights{5, 9};
    AimAtMoss(aimed, weights);
    EXPECT_EQ(Gain(searched, aimed, kReds), weights.perCell + weights.stop);
    // Beside a crate, which the goal does not ask for.
    EXPECT_EQ(Gain(searched, aimed, kPurples), 0);
}

struct OrderCase {
    const char* name;
    std::vector<ColourOrder> orders;
    std::array<std::int32_t, 6> collected;
    int reds, purples;  // chips each line counts
};

class OrderAim : public ::testing::TestWithParam<OrderCase> {};

TEST_P(OrderAim, RaisesAMoveByTheOrderedChipsItDestroys) {
    const OrderCase& c = GetParam();
    TestWorld w;
    w.Board(kBoard);
    w.level->goals = {"collect"};
    w.level->orders = c.orders;
    w.session->chipsCollected = c.collected;
    const std::vector<Move> searched = w.session->FindMoves();
    std::vector<Move> aimed = searched;
    const OrderAimWeights weights{7};
    AimAtOrders(aimed, weights);
    EXPECT_EQ(Gain(searched, aimed, kReds), c.reds * weights.perChip);
    EXPECT_EQ(Gain(searched, aimed, kPurples), c.purples * weights.perChip);
}

// Colour ids: red 0, green 1, yellow 3, purple 4.
INSTANTIATE_TEST_SUITE_P(
    Cases, OrderAim,
    ::testing::Values(OrderCase{"Red", {{0, 10}}, {}, 3, 0},
                      OrderCase{"TwoRedsStillWanted", {{0, 10}}, {8, 0, 0, 0, 0, 0}, 2, 0},
                      OrderCase{"RedFilled", {{0, 10}, {4, 10}}, {10, 0, 0, 0, 0, 0}, 0, 3},
                      // The chips swapped away from the lines' landing cells
                      // (green, yellow) stay on the board.
                      OrderCase{"TheSwappedChipIsNotTaken", {{1, 10}, {3, 10}}, {}, 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

struct Untouched {
    const char* name;
    std::vector<std::string> goals;
    std::vector<std::string> jelly;
    std::array<std::int32_t, 6> collected;
};

class GoalAimsLeave : public ::testing::TestWithParam<Untouched> {};

TEST_P(GoalAimsLeave, TheRatingsAsTheSearchGaveThem) {
    const Untouched& c = GetParam();
    TestWorld w;
    w.Board(kBoard);
    w.Jelly(c.jelly);
    w.level->goals = c.goals;
    w.level->orders = {{0, 10}, {4, 10}};
    w.session->chipsCollected = c.collected;
    const std::vector<Move> searched = w.session->FindMoves();
    ASSERT_FALSE(searched.empty());
    std::vector<Move> aimed = searched;
    AimAtGoals(aimed);
    ASSERT_EQ(aimed.size(), searched.size());
    for (std::size_t i = 0; i < aimed.size(); ++i)
        EXPECT_EQ(aimed[i].potencial, searched[i].potencial);
}

// Jelly under both lines, crates beside them and both colours ordered: only
// the goals the level names may count.
const std::vector<std::string> kJelly = {"......", "......", "222222", "......"};
const std::vector<std::string> kNoJelly = {"......", "......", "......", "......"};
const std::array<std::int32_t, 6> kNone{};
const std::array<std::int32_t, 6> kFilled{10, 0, 0, 0, 10, 0};

INSTANTIATE_TEST_SUITE_P(
    Cases, GoalAimsLeave,
    ::testing::Values(Untouched{"ScoreLevel", {}, kJelly, kNone},
                      Untouched{"ScoreGoal", {"score"}, kJelly, kNone},
                      Untouched{"DropsLevelWithoutDrops", {"drops"}, kJelly, kNone},
                      Untouched{"JellyAllCleared", {"jelly"}, kNoJelly, kNone},
                      Untouched{"OrdersFilled", {"collect"}, kJelly, kFilled},
                      Untouched{"ClearLevelWithoutMoss", {"clear"}, kJelly, kNone}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(AimWeights, AreReadByNameAndABadOneChangesNone) {
    GoalAimWeights w;
    std::string error;
    ASSERT_TRUE(ParseAimWeights("crates=9,orders=0,drops.out=30", w, error)) << error;
    EXPECT_EQ(w.crates.perLayer, 9);
    EXPECT_EQ(w.orders.perChip, 0);
    EXPECT_EQ(w.drops.out, 30);
    EXPECT_EQ(w.jelly.perCoat, JellyAimWeights{}.perCoat);
    for (const char* bad :
         {"crates", "crate=3", "crates=-1", "crates=8x", "jelly=1001", "jelly=2,crates=", "=4"}) {
        GoalAimWeights v;
        error.clear();
        EXPECT_FALSE(ParseAimWeights(bad, v, error)) << bad;
        EXPECT_FALSE(error.empty()) << bad;
        EXPECT_EQ(v.jelly.perCoat, JellyAimWeights{}.perCoat) << bad;
    }
}

}  // namespace

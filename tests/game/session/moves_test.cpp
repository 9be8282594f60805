/*
 * Pins down which swaps SessionAssistant::FindMoves offers, in what order and with what rating,
 * and how AnalizSwap exchanges the chips of two cells. Boards are drawn as text rows from the top
 * down, so the last string is y 0 and x counts from the left. The expected moves are worked out by
 * hand from those drawings. Some tests also check that a search leaves no trace: picture, movement
 * stamp, busy list and chip links must be as before.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "board/FieldAssistant.h"
#include "engine/GameObject.h"
#include "game/TestWorld.h"
#include "session/SessionAssistant.h"

namespace {

std::string MoveText(const Move& m) {
    return m.from.ToString() + "->" + m.to.ToString();
}

// Keeps the order of the search, so comparing the result with the expected list checks order as
// well as content.
std::vector<std::string> MoveTexts(const std::vector<Move>& moves) {
    std::vector<std::string> out;
    for (const Move& m : moves) out.push_back(MoveText(m));
    return out;
}

struct MovesCase {
    const char* name;
    std::vector<std::string> rows;
    std::vector<std::string> moves;  // from->to, in the order found
};

class FindMovesCases : public ::testing::TestWithParam<MovesCase> {};

TEST_P(FindMovesCases, OffersExactlyTheUsefulSwaps) {
    TestWorld w;
    w.Board(GetParam().rows, {{'X', {"CrossBombBlue"}}, {'Z', {"SimpleBombBlue"}}});
    EXPECT_EQ(MoveTexts(w.session->FindMoves()), GetParam().moves);
}

// In RightPairsFirst, swapping O and P in the top row (y 2) gives POOO, and swapping the left
// column's R at y 0 with the G above it gives RRRB in the middle row. NothingToMake holds each
// colour only twice, so no swap can line up three.
INSTANTIATE_TEST_SUITE_P(
    Boards, FindMovesCases,
    ::testing::Values(MovesCase{"LineOfThree", {"RRGR"}, {"(2, 0)->(3, 0)"}},
                      MovesCase{"NothingToMake", {"RGBY", "GBYR"}, {}},
                      // Upwards pairs come after every pair to the right.
                      MovesCase{"RightPairsFirst",
                                {"OPOO", "GRRB", "RBYG"},
                                {"(0, 2)->(1, 2)", "(0, 0)->(0, 1)"}},
                      // Two chips of one colour are never offered, even bombs that would mix.
                      MovesCase{"SameColourBombs", {"**"}, {}},
                      MovesCase{"BombMixOnly", {"*X"}, {"(0, 0)->(1, 0)"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FindMoves, RatesTheMatchTheSwapWouldMake) {
    TestWorld w;
    w.Board({"RRGR"});
    std::vector<Move> moves = w.session->FindMoves();
    ASSERT_EQ(moves.size(), 1u);
    const Move& m = moves[0];
    ASSERT_TRUE(m.solution);
    EXPECT_EQ(m.solution->count, 3);
    EXPECT_EQ(m.solution->id, 0);
    EXPECT_TRUE(m.solution->h);
    // The G that goes to x 3 matches nothing there, so the rating is that of the one red match.
    EXPECT_EQ(m.potencial, m.solution->potential);
    EXPECT_GT(m.potencial, 0);
    // The trial exchange leaves the board as it was.
    EXPECT_EQ(w.Picture(), std::vector<std::string>{"RRGR"});
}

TEST(FindMoves, BothCellsMatchingSumsBothAndKeepsTheNeighboursOnATie) {
    TestWorld w;
    // Swapping the G at x 2 with the R at x 3 makes three reds and three greens.
    w.Board({"RRGRGG"});
    std::vector<Move> moves = w.session->FindMoves();
    ASSERT_EQ(moves.size(), 1u);
    ASSERT_TRUE(moves[0].solution);
    EXPECT_EQ(moves[0].solution->id, 1);  // the green match, made in the neighbour's cell
    // Both matches are lines of three with equal potential, so the sum is twice the potential of
    // the one kept.
    EXPECT_EQ(moves[0].potencial, 2 * moves[0].solution->potential);
}

TEST(FindMoves, AMixRatesAHundredAndHasNoSolution) {
    TestWorld w;
    w.Board({"*X"}, {{'X', {"CrossBombBlue"}}});
    std::vector<Move> moves = w.session->FindMoves();
    ASSERT_EQ(moves.size(), 1u);
    EXPECT_FALSE(moves[0].solution);
    EXPECT_EQ(moves[0].potencial, 100);
}

TEST(FindMoves, AChipUnderABlockTakesNoPart) {
    TestWorld w;
    w.Board({"RRGR"});
    // The one move needs the R at x 3; finding it first shows that the block is what takes it
    // away.
    ASSERT_EQ(w.session->FindMoves().size(), 1u);
    w.PutBlock(3, 0, 0);
    EXPECT_TRUE(w.session->FindMoves().empty());
}

TEST(FindMoves, NothingWithoutABoardManagerOrALevel) {
    TestWorld w;
    w.Board({"RRGR"});
    w.fieldAssistant->gameObject()->SetActive(false);
    EXPECT_TRUE(w.session->FindMoves().empty());
    w.fieldAssistant->gameObject()->SetActive(true);
    // Shows that the search recovers once the manager is active again, so the next empty result
    // comes from the missing level alone.
    ASSERT_FALSE(w.session->FindMoves().empty());
    LevelProfile::main.reset();
    EXPECT_TRUE(w.session->FindMoves().empty());
}

TEST(FindMoves, LeavesStampsAndBusyListAlone) {
    TestWorld w;
    w.Board({"RRGR", "GBRB"});
    const int stamp = w.session->lastMovementId;
    ASSERT_FALSE(w.session->FindMoves().empty());
    EXPECT_EQ(w.session->lastMovementId, stamp);
    EXPECT_TRUE(Chip::busyList.empty());
    // ChipAt goes from the cell to the chip; this checks the chip's own link back to its cell.
    for (int x = 0; x < 4; ++x) EXPECT_EQ(w.ChipAt(x, 0)->slot.get(), w.SlotAt(x, 0));
}

TEST(AnalizSwap, ExchangesTheTwoChipsAndBackAgain) {
    TestWorld w;
    w.Board({"RG"});
    Chip* red = w.ChipAt(0, 0);
    Chip* green = w.ChipAt(1, 0);
    Move m;
    m.from = int2(0, 0);
    m.to = int2(1, 0);
    w.session->AnalizSwap(m);
    EXPECT_EQ(w.ChipAt(0, 0), green);
    EXPECT_EQ(w.ChipAt(1, 0), red);
    EXPECT_EQ(red->slot.get(), w.SlotAt(1, 0));
    w.session->AnalizSwap(m);
    EXPECT_EQ(w.ChipAt(0, 0), red);
    EXPECT_EQ(w.ChipAt(1, 0), green);
}

TEST(AnalizSwap, AnEmptyOrMissingCellChangesNothing) {
    TestWorld w;
    w.Board({"R-"});
    Move m;
    m.from = int2(0, 0);
    m.to = int2(1, 0);
    w.session->AnalizSwap(m);
    // The board is two cells wide and one high, so (5, 5) names no cell.
    m.to = int2(5, 5);
    w.session->AnalizSwap(m);
    EXPECT_EQ(w.Picture(), std::vector<std::string>{"R-"});
}

}  // namespace

// Moss: what one move does to it. Boards without generators, so nothing new
// falls in to match by chance; the move is always the swap of (2, 0) with
// (3, 0), which on the plain board lines up three reds on the bottom row.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board/LevelProfile.h"
#include "board/Slot.h"
#include "bot/BoardReadiness.h"
#include "chips/Chip.h"
#include "game/session/SessionWorld.h"
#include "session/LevelResult.h"

namespace {

using Picture = std::vector<std::string>;

bool Quiet() {
    return Chip::busyList.live().empty() && Chip::gravityBlockers.live().empty();
}

// Plays the move and waits for the board and the moss's turn to be over.
void PlayTheMove(SessionWorld& s) {
    s.w.session->movesCount = 5;
    s.w.session->SwapByPlayer(s.w.ChipAt(2, 0), s.w.ChipAt(3, 0), false, false);
    s.StepSeconds(3);
    ASSERT_TRUE(s.StepUntil([&] { return Quiet() && !s.w.session->spreadDue; }, 10));
}

struct MossCase {
    const char* name;
    Picture board;
    // The board after the move, or, where the moss drew where to grow, each
    // board it may have grown to.
    std::vector<Picture> after;
};

class MossRule : public ::testing::TestWithParam<MossCase> {};

TEST_P(MossRule, OneMove) {
    const MossCase& c = GetParam();
    SessionWorld s;
    s.StartOn(c.board);
    PlayTheMove(s);
    const Picture now = s.w.Picture();
    bool expected = false;
    for (const Picture& p : c.after) expected = expected || p == now;
    EXPECT_TRUE(expected) << ::testing::PrintToString(now);
    int moss = 0;
    for (const std::string& row : now)
        for (char d : row) moss += d == '~';
    EXPECT_EQ(Slot::MossLeft(), moss);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MossRule,
    ::testing::Values(
        // Above the match's first red: the match breaks it, the column falls.
        MossCase{"AMatchBesideBreaksIt",
                 {"BYBPO", "BYOPG", "~OYBG", "RRGRB"},
                 {{"---PO", "-YBPG", "BYOBG", "BOYGB"}}},
        // Far from the match, with a stone below it: only the cell beside it to take.
        MossCase{"AQuietMoveLetsItGrow",
                 {"BYBP~", "BYOP@", "YOYBG", "RRGRB"},
                 {{"---~~", "BYBP@", "BYOBG", "YOYGB"}}},
        // Two cells to take: the draw picks one.
        MossCase{"ItGrowsOntoOneCellOnly",
                 {"BYB~O", "BYOPG", "YOYBG", "RRGRB"},
                 {{"---~~", "BYBPG", "BYOBG", "YOYGB"},
                  {"---~O", "BYB~G", "BYOBG", "YOYGB"},
                  {"--~~O", "BYBPG", "BYOBG", "YOYGB"}}},
        // Its neighbours are a stone and a crate: nowhere to go, nothing happens.
        MossCase{"WithNowhereToGoNothingHappens",
                 {"BYB@~", "BYOP#", "YOYBG", "RRGRB"},
                 {{"---@~", "BYBP#", "BYOBG", "YOYGB"}}},
        // Broken beside the match, so the other patch does not grow this move.
        MossCase{"NoneGrowsInAMoveThatBrokeSome",
                 {"BYBP~", "BYOPG", "~OYBG", "RRGRB"},
                 {{"---P~", "-YBPG", "BYOBG", "BOYGB"}}},
        // The reds take the line bomb at (1, 0) along: its blast runs up its
        // column to the moss at the top, far from the match.
        MossCase{"ABombBreaksIt",
                 {"B~BPO", "BYOPG", "YOYBG", "R+GRB"},
                 {{"-----", "--POG", "-BBOP", "YBYBG"}}},
        // Two bombs swapped clear the board round them, moss and all.
        MossCase{"BombsMixedBreakIt",
                 {"BYBPO", "BYOPG", "YO~~G", "RG*+B"},
                 {{"-----", "-----", "-----", "BYY--"}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Moss, ASwapThatMakesNoMatchIsNoMoveAndLetsNothingGrow) {
    SessionWorld s;
    s.StartOn({"BYBP~", "BYOPG", "YOYBG", "RRGRB"});
    s.w.session->movesCount = 5;
    // (0, 3) with (1, 3): a B and a Y that line up nothing.
    s.w.session->SwapByPlayer(s.w.ChipAt(0, 3), s.w.ChipAt(1, 3), false, false);
    s.StepSeconds(3);
    EXPECT_EQ(s.w.session->movesCount, 5);
    EXPECT_EQ(Slot::MossLeft(), 1);
    EXPECT_FALSE(s.w.session->spreadDue);
}

TEST(Moss, NoSwapIsTakenUntilTheMossHasHadItsTurn) {
    SessionWorld s;
    s.StartOn({"BYBP~", "BYOP@", "YOYBG", "RRGRB"});
    s.w.session->movesCount = 5;
    s.w.session->SwapByPlayer(s.w.ChipAt(2, 0), s.w.ChipAt(3, 0), false, false);
    ASSERT_TRUE(s.StepUntil([&] { return s.w.session->spreadDue; }, 2));
    // Asked while the match still plays out: refused, the moss grows first.
    s.w.session->SwapByPlayer(s.w.ChipAt(0, 3), s.w.ChipAt(0, 2), false, false);
    ASSERT_TRUE(s.StepUntil([&] { return !s.w.session->spreadDue; }, 10));
    EXPECT_EQ(s.w.session->movesCount, 4);
    EXPECT_EQ(Slot::MossLeft(), 2);
}

// A bot that drags while the moss's turn is due would lose its move.
TEST(Moss, TheBoardIsNotReadyForAMoveWhileTheMossHasItsTurn) {
    SessionWorld s;
    s.StartOn({"BYBP~", "BYOP@", "YOYBG", "RRGRB"});
    s.w.session->movesCount = 5;
    ASSERT_TRUE(BoardIsReadyForMove(*s.w.session));
    s.w.session->SwapByPlayer(s.w.ChipAt(2, 0), s.w.ChipAt(3, 0), false, false);
    bool due = false, readyWhileDue = false;
    for (int frame = 0; frame < 600 && !(due && !s.w.session->spreadDue); ++frame) {
        s.Step();
        due = due || s.w.session->spreadDue;
        readyWhileDue =
            readyWhileDue || (s.w.session->spreadDue && BoardIsReadyForMove(*s.w.session));
    }
    ASSERT_TRUE(due);
    EXPECT_FALSE(readyWhileDue);
    EXPECT_EQ(Slot::MossLeft(), 2);
    EXPECT_TRUE(s.StepUntil([&] { return BoardIsReadyForMove(*s.w.session); }, 2));
}

// Which cells moss may take: a plain chip at rest, and nothing else.
TEST(Moss, GrowsOnlyOntoAPlainChip) {
    TestWorld w;
    // Moss at (0, 2) and (1, 1); round them a bomb, a generator with its chip,
    // a drop, a crate, a stone, an empty cell, a hole, and one plain red.
    w.Board({"~*.-", "g~$R", "#R@-"});
    std::vector<int2> cells;
    for (Slot* s : Slot::MossSpreadTargets()) cells.push_back(s->coord);
    EXPECT_EQ(cells, (std::vector<int2>{int2(1, 0)}));
    // On a drops level an exit stays open for the drops.
    w.level->goals = {"drops"};
    w.SlotAt(1, 0)->sugarDropSlot = true;
    EXPECT_TRUE(Slot::MossSpreadTargets().empty());
}

TEST(Moss, BreakMossTakesItOffTheCellAndCountsAsBroken) {
    SessionWorld s;
    s.StartOn({"BYBP~", "BYOPG", "YOYBG", "RRGRB"});
    EXPECT_FALSE(s.w.SlotAt(3, 3)->BreakMoss());
    const int broken = s.w.session->mossBroken;
    EXPECT_TRUE(s.w.SlotAt(4, 3)->BreakMoss());
    EXPECT_EQ(Slot::MossLeft(), 0);
    EXPECT_EQ(s.w.session->mossBroken, broken + 1);
    EXPECT_FALSE(s.w.SlotAt(4, 3)->BreakMoss());
}

TEST(Moss, TheClearGoalIsMetOnlyWithNoMossLeft) {
    LevelProfile clear;
    clear.goals = {"clear"};
    clear.firstStarScore = 100;
    LevelProfile score = clear;
    score.goals = {"score"};
    const struct {
        const LevelProfile* level;
        int score, moss;
        bool won;
        const char* missing;
    } cases[] = {
        {&clear, 150, 0, true, ""},
        {&clear, 150, 1, false, "1 cell of moss left"},
        {&clear, 0, 3, false, "3 cells of moss left, 100 points short"},
        // Moss on a level that does not ask for it is only an obstacle.
        {&score, 150, 3, true, ""},
    };
    for (const auto& c : cases) {
        const LevelResult r = LevelResult::Of(*c.level, c.score, 0, 0, 0, 0, c.moss);
        EXPECT_EQ(r.won, c.won) << c.missing;
        EXPECT_EQ(r.Missing(), c.missing);
        EXPECT_EQ(r.mossLeft, c.won ? 0 : c.moss);
    }
}

}  // namespace

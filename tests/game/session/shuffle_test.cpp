/*
 * Drives the reshuffling of a board on which no swap is possible, from the task that watches for
 * it down to a single pass. SessionWorld sets up the board, steps time and tells which sounds were
 * played and what was shown. The tests wait on those signs and then inspect the picture, the chips
 * and the board root. A board may be repaired, given up as lost, or left alone. RawShuffle is also
 * called directly on two cells, where the result can be foretold exactly.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "board/Slot.h"
#include "chips/Chip.h"
#include "engine/GameObject.h"
#include "game/session/SessionWorld.h"

namespace {

// Every colour three times, no two alike side by side: no move and no match,
// but the chips allow lines once rearranged.
const std::vector<std::string> kStuck{"RGB",  //
                                      "GBR",  //
                                      "BRG"};
// Every colour twice: no arrangement of these chips has a move.
const std::vector<std::string> kHopeless{"RGBY",  //
                                         "GBYR"};

// Counts letters wherever they stand, so two pictures give equal maps when one is a rearrangement
// of the other.
std::map<char, int> Colours(const std::vector<std::string>& picture) {
    std::map<char, int> count;
    for (const std::string& row : picture)
        for (char c : row) count[c] += 1;
    return count;
}

// Without a board root, the zero scale makes the size checks fail instead of following a null
// pointer.
engine::Vector3 RootScale() {
    return Slot::folder ? Slot::folder->transform().localScale : engine::Vector3::zero();
}

TEST(Shuffle, ABoardWithoutMovesIsRearrangedUntilItHasAMoveAndNoMatch) {
    SessionWorld s;
    s.StartOn(kStuck);
    ASSERT_TRUE(s.w.session->FindMoves().empty());
    // With no match on the board either, the change that follows comes from the shuffle and not
    // from a match being cleared.
    ASSERT_TRUE(s.w.session->FindSolutions().empty());
    const int events = s.w.session->eventCount;

    ASSERT_TRUE(s.StepUntil([&] { return s.Played("Shuffle") > 0; }, 5));
    // Leaves time after the sound for the chips to reach their cells and the root to regain its
    // size, both checked below.
    s.StepSeconds(3);
    EXPECT_TRUE(s.w.session->isPlaying);
    EXPECT_FALSE(s.w.session->FindMoves().empty());
    EXPECT_TRUE(s.w.session->FindSolutions().empty());
    EXPECT_GT(s.w.session->eventCount, events);
    // The same chips, only in other cells.
    EXPECT_EQ(Colours(s.w.Picture()), Colours(kStuck));
    EXPECT_NE(s.w.Picture(), kStuck);
    // The board root is back to its size and upright.
    EXPECT_TRUE(engine::Vector3::ApproxEqual(RootScale(), engine::Vector3::one()));
    EXPECT_EQ(Slot::folder->transform().localEulerAngles.z, 0.0f);
    // Chips arrived in their new cells.
    EXPECT_TRUE(Chip::busyList.empty());
    for (int x = 0; x < 3; ++x)
        for (int y = 0; y < 3; ++y)
            EXPECT_TRUE(engine::Vector3::ApproxEqual(s.w.ChipAt(x, y)->transform().position(),
                                                     s.w.SlotAt(x, y)->transform().position()));

    // The sound played once, when the board was acceptable, and never again.
    s.StepSeconds(5);
    EXPECT_EQ(s.Played("Shuffle"), 1);
    EXPECT_FALSE(s.Shown("YouLose"));
}

// kHopeless has two chips of each of four colours and a line takes three, so every pass must fail
// and the number of passes can be checked exactly.
TEST(Shuffle, AnUnrepairableBoardLosesAfterTheHundredAndFirstPass) {
    SessionWorld s;
    s.StartOn(kHopeless);
    const int events = s.w.session->eventCount;
    ASSERT_TRUE(s.StepUntil([&] { return s.Shown("YouLose"); }, 10));
    // One raw pass before repairing, then one raw pass for each of the 101
    // repair passes (the board never holds a match to break).
    EXPECT_EQ(s.w.session->eventCount, events + 102);
    EXPECT_EQ(s.Played("YouLose"), 1);
    EXPECT_EQ(s.Played("Shuffle"), 0);
    EXPECT_FALSE(s.w.session->isPlaying);
    // The board stays shrunk.
    EXPECT_NEAR(RootScale().x, 0.6f, 1e-5f);
}

TEST(Shuffle, SugarAndChipsUnderBlocksNeverMove) {
    SessionWorld s;
    // The sugar takes the corners and the block will take the centre, which leaves four loose
    // chips of four different colours. No match can come of them, so the passes run on until the
    // loss.
    s.StartOn({"$R$",  //
               "GBY",  //
               "$P$"});
    s.w.PutBlock(1, 1, 0);
    ASSERT_TRUE(s.w.session->FindMoves().empty());
    // The chips themselves are remembered, since the picture would look the same if two sugar
    // drops changed places.
    std::vector<Chip*> sugar{s.w.ChipAt(0, 0), s.w.ChipAt(2, 0), s.w.ChipAt(0, 2),
                             s.w.ChipAt(2, 2)};
    Chip* blocked = s.w.ChipAt(1, 1);
    ASSERT_TRUE(s.StepUntil([&] { return s.Shown("YouLose"); }, 10));
    EXPECT_EQ(s.w.ChipAt(0, 0), sugar[0]);
    EXPECT_EQ(s.w.ChipAt(2, 0), sugar[1]);
    EXPECT_EQ(s.w.ChipAt(0, 2), sugar[2]);
    EXPECT_EQ(s.w.ChipAt(2, 2), sugar[3]);
    EXPECT_EQ(s.w.ChipAt(1, 1), blocked);
}

TEST(Shuffle, ABoardWithAMoveIsLeftAlone) {
    SessionWorld s;
    // Swapping the last two chips of the top row would make RRRG, so a move exists.
    s.StartOn({"RRGR",  //
               "GBYB"});
    s.StepSeconds(4);
    EXPECT_EQ(s.w.Picture(), (std::vector<std::string>{"RRGR", "GBYB"}));
    EXPECT_EQ(s.Played("Shuffle"), 0);
    EXPECT_TRUE(s.w.session->isPlaying);
}

TEST(Shuffle, ForcedShuffleRearrangesABoardThatHasMoves) {
    SessionWorld s;
    s.w.Board({"RRGR",  //
               "GBYB"});
    s.w.Play();
    const auto before = s.w.Picture();
    // The true argument asks for the shuffle although this board offers a move.
    s.w.session->StartTask(s.w.session->Shuffle(true));
    ASSERT_TRUE(s.StepUntil([&] { return s.Played("Shuffle") > 0; }, 5));
    EXPECT_NE(s.w.Picture(), before);
    EXPECT_EQ(Colours(s.w.Picture()), Colours(before));
}

struct WatchCase {
    const char* name;
    bool targetRoutineIsOver;
    bool shuffled;
};

class ShuffleWatch : public ::testing::TestWithParam<WatchCase> {};

// The watch task alone, on a live board without moves.
TEST_P(ShuffleWatch, ShufflesOnlyWhileTheTargetTaskRuns) {
    SessionWorld s;
    s.w.Board(kStuck);
    s.w.Play();
    s.w.session->eventCount = 1;
    s.w.session->targetRoutineIsOver = GetParam().targetRoutineIsOver;
    s.w.session->StartTask(s.w.session->ShuffleRoutine());
    s.StepSeconds(4);
    // Each comparison yields a bool that is held against the expected one, so the same two lines
    // serve both cases.
    EXPECT_EQ(s.Played("Shuffle") == 1, GetParam().shuffled);
    EXPECT_EQ(s.w.Picture() != kStuck, GetParam().shuffled);
}

INSTANTIATE_TEST_SUITE_P(Cases, ShuffleWatch,
                         ::testing::Values(WatchCase{"DuringPlay", false, true},
                                           WatchCase{"AfterTheTarget", true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// Two cells have only one other arrangement, so the outcome is exact: RG must become GR, and the
// pass counts as one event.
TEST(RawShuffle, TwoCellsExchangeTheirChips) {
    SessionWorld s;
    s.w.Board({"RG"});
    std::vector<engine::Ref<Slot>> cells{s.w.SlotAt(0, 0), s.w.SlotAt(1, 0)};
    const int events = s.w.session->eventCount;
    s.w.session->RawShuffle(cells);
    EXPECT_EQ(s.w.Picture(), std::vector<std::string>{"GR"});
    EXPECT_EQ(s.w.session->eventCount, events + 1);
}

// The sugar cannot leave its cell, so the R has nowhere to go and stays as well.
TEST(RawShuffle, ASugarDropStaysWhereItIs) {
    SessionWorld s;
    s.w.Board({"R$"});
    std::vector<engine::Ref<Slot>> cells{s.w.SlotAt(0, 0), s.w.SlotAt(1, 0)};
    s.w.session->RawShuffle(cells);
    EXPECT_EQ(s.w.Picture(), std::vector<std::string>{"R$"});
}

}  // namespace

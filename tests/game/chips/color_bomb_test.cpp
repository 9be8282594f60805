#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board/Slot.h"
#include "chips/Chip.h"
#include "game/session/SessionWorld.h"

namespace {

using Rows = std::vector<std::string>;

// The bomb a player's swap leaves, in the cell where the swap put the chip
// that completes the match (`at`: `to` for the dragged chip, `from` for its
// neighbour).
struct BirthCase {
    const char* name;
    Rows board;
    int2 from, to, at;
    const char* kind;
};

class BombBirth : public ::testing::TestWithParam<BirthCase> {};

TEST_P(BombBirth, TheMatchLeavesItsBombWhereTheMovedChipLanded) {
    const BirthCase& c = GetParam();
    SessionWorld s;
    s.StartOn(c.board);
    s.w.session->SwapByPlayer(s.w.ChipAt(c.from.x, c.from.y), s.w.ChipAt(c.to.x, c.to.y), false,
                              false);
    std::vector<Chip*> bombs;
    ASSERT_TRUE(s.StepUntil(
        [&] {
            bombs = s.w.session->FindPowerups();
            return !bombs.empty();
        },
        1.5f));
    ASSERT_EQ(bombs.size(), 1u);
    EXPECT_EQ(bombs[0]->chipType, c.kind);
    ASSERT_TRUE(bombs[0]->slot);
    EXPECT_EQ(bombs[0]->slot->coord, c.at);
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, BombBirth,
    ::testing::Values(
        // Five in a row, the moved chip in the middle or at the end.
        BirthCase{"FiveInARow", {"GBYPG", "BGRYB", "RRBRR"}, {2, 1}, {2, 0}, {2, 0}, "ColorBomb"},
        BirthCase{"FiveInARowMovedChipAtTheEnd",
                  {"GBYPGY", "BGYBPR", "GRRRRB"},
                  {5, 1},
                  {5, 0},
                  {5, 0},
                  "ColorBomb"},
        // The neighbour of the dragged chip completes the column.
        BirthCase{"FiveInAColumn",
                  {"RGB", "RBY", "GRB", "RYP", "RBG"},
                  {0, 2},
                  {1, 2},
                  {0, 2},
                  "ColorBomb"},
        // A row of five with a column through it: still five in one line.
        BirthCase{"TWithARowOfFive",
                  {"GYRPG", "RRBRR", "GBRYG", "BGRPB"},
                  {2, 3},
                  {2, 2},
                  {2, 2},
                  "ColorBomb"},
        // Five that are no straight five: the crossing shape's area bomb.
        BirthCase{
            "LOfFive", {"RGBY", "RBGY", "GRRP", "RYBG"}, {0, 0}, {0, 1}, {0, 1}, "SimpleBomb"},
        // A line of four keeps making a line bomb.
        BirthCase{"FourInARow", {"GBYPG", "BGRYB", "RRBRG"}, {2, 1}, {2, 0}, {2, 0}, "CrossBomb"}),
    [](const auto& info) { return std::string(info.param.name); });

// A colour bomb swapped with its neighbour on one row (nothing falls, no
// chain): what is left of the row and the points scored.
struct MixCase {
    const char* name;
    Rows board;
    Rows after;
    int score;
};

class ColourMix : public ::testing::TestWithParam<MixCase> {};

TEST_P(ColourMix, DestroysTheChipsOfThePartnersColour) {
    const MixCase& c = GetParam();
    SessionWorld s;
    s.StartOn(c.board);
    const int moves = s.w.session->movesCount;
    s.w.session->SwapByPlayer(s.w.ChipAt(0, 0), s.w.ChipAt(1, 0), false, false);
    s.StepSeconds(0.5f);
    // Until the mix and every destruction it caused are over; a board without
    // moves is shuffled a second after that, so look at once.
    ASSERT_TRUE(s.StepUntil([&] { return Chip::busyList.empty(); }, 3));
    EXPECT_EQ(s.w.Picture(), c.after);
    EXPECT_EQ(s.w.session->score, c.score);
    EXPECT_EQ(s.w.session->movesCount, moves - 1);
    // The bombs that were swapped shrink away.
    s.StepSeconds(0.5f);
    EXPECT_TRUE(s.w.session->FindPowerups().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Partners, ColourMix,
    ::testing::Values(
        // Every red goes, 3 points each; the swapped red was taken off by the mix.
        MixCase{"PlainChip", {"CRGRBRY"}, {"--G-B-Y"}, 6},
        // The reds become line bombs and go off: the whole row is cleared.
        MixCase{"LineBomb", {"C+GRBRY"}, {"-------"}, 24},
        // The reds become area bombs: each clears its neighbours, the far G stays.
        MixCase{"AreaBomb", {"C*GRBRYG"}, {"-------G"}, 12},
        // Two colour bombs clear every chip but the drop.
        MixCase{"ColourBomb", {"CCRG$BY"}, {"----$--"}, 12}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace

namespace {

TEST(ColourBomb, SetOffWithoutASwapItClearsTheColourMostChipsHave) {
    SessionWorld s;
    s.StartOn({"CRGRBRG"});
    s.w.session->EventCounter();  // past its birth event
    s.w.ChipAt(0, 0)->DestroyChip();
    s.StepSeconds(0.3f);
    ASSERT_TRUE(s.StepUntil([&] { return Chip::busyList.empty(); }, 3));
    EXPECT_EQ(s.w.Picture(), (Rows{"--G-B-G"}));
    EXPECT_EQ(s.w.session->score, 9);
}

}  // namespace

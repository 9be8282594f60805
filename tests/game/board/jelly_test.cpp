#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board/Slot.h"
#include "chips/Chip.h"
#include "game/session/SessionWorld.h"

namespace {

using Picture = std::vector<std::string>;

bool Quiet() {
    return Chip::busyList.live().empty() && Chip::gravityBlockers.live().empty();
}

// Boards without generators, so nothing new falls in to be matched by
// chance; the swap is always (2, 0) with (3, 0). On the plain board it lines
// up three reds on the bottom row and what falls after makes no match. A
// chip that falls into a cell a bomb's blast then reaches is destroyed there
// too, so such a cell loses two coats in one move.
struct JellyCase {
    const char* name;
    Picture board;
    Picture jelly;
    Picture after;
};

class JellyRule : public ::testing::TestWithParam<JellyCase> {};

TEST_P(JellyRule, AChipDestroyedOnTheCellTakesOneCoat) {
    const JellyCase& c = GetParam();
    SessionWorld s;
    s.StartOn(c.board);
    s.w.Jelly(c.jelly);
    s.w.session->movesCount = 5;
    s.w.session->SwapByPlayer(s.w.ChipAt(2, 0), s.w.ChipAt(3, 0), false, false);
    s.StepSeconds(3);
    ASSERT_TRUE(s.StepUntil([&] { return Quiet(); }, 10));
    EXPECT_EQ(s.w.JellyPicture(), c.after);
    int coats = 0;
    for (const std::string& row : c.after)
        for (char d : row) coats += d - '0';
    EXPECT_EQ(Slot::JellyLeft(), coats);
}

const Picture kLine = {"BYBPO", "BYOPG", "YOYBG", "RRGRB"};
const Picture kFull = {"22222", "22222", "22222", "22222"};

INSTANTIATE_TEST_SUITE_P(
    Cases, JellyRule,
    ::testing::Values(JellyCase{"OneCoatUnderTheMatchGoes",
                                kLine,
                                {".....", ".....", ".....", "111.."},
                                {"00000", "00000", "00000", "00000"}},
                      JellyCase{"TwoCoatsLoseOne",
                                kLine,
                                {".....", ".....", ".....", "222.."},
                                {"00000", "00000", "00000", "11100"}},
                      JellyCase{"BesideTheMatchStays",
                                kLine,
                                {"....2", ".....", "1....", "...1."},
                                {"00002", "00000", "10000", "00010"}},
                      // The reds take the area bomb at (1, 0) along: it clears the cells round it.
                      JellyCase{"AreaBombTakesACoatRoundIt",
                                {"BYBPO", "BYOPG", "YOYBG", "R*GRB"},
                                kFull,
                                {"22222", "22222", "11122", "01022"}},
                      // Two bombs swapped are used up on their own cells, then the mix clears
                      // all but the top left corner.
                      JellyCase{"BombsMixed",
                                {"BYBPO", "BYOPG", "YOYBG", "RG*+B"},
                                kFull,
                                {"22111", "22111", "11111", "11011"}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace

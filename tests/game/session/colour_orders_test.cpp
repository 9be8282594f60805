// The colour orders: every chip destroyed counts for its colour, whatever
// destroyed it; bombs count for their own colour, the colour bomb for none.

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "board/LevelProfile.h"
#include "board/Slot.h"
#include "chips/Chip.h"
#include "game/session/SessionWorld.h"

namespace {

bool Quiet() {
    return Chip::busyList.live().empty() && Chip::gravityBlockers.live().empty();
}

// Boards without generators, the swap always (2, 0) with (3, 0); the counts
// are red, green, blue, yellow, purple, orange.
struct CollectCase {
    const char* name;
    std::vector<std::string> board;
    std::array<int, 6> collected;
};

class ColourOrders : public ::testing::TestWithParam<CollectCase> {};

TEST_P(ColourOrders, EachDestroyedChipCountsForItsColour) {
    const CollectCase& c = GetParam();
    SessionWorld s;
    s.StartOn(c.board);
    const auto chips = [] {
        int n = 0;
        for (Slot* cell : Slot::AllLive()) n += cell->chip() != nullptr;
        return n;
    };
    const int before = chips();
    s.w.session->movesCount = 5;
    s.w.session->SwapByPlayer(s.w.ChipAt(2, 0), s.w.ChipAt(3, 0), false, false);
    s.StepSeconds(3);
    ASSERT_TRUE(s.StepUntil([] { return Quiet(); }, 10));
    std::array<int, 6> got{};
    for (std::size_t i = 0; i < got.size(); ++i) got[i] = s.w.session->chipsCollected[i];
    EXPECT_EQ(got, c.collected);
    // Nothing comes in, so every chip gone from the board was counted once.
    int counted = 0;
    for (int n : got) counted += n;
    EXPECT_EQ(counted, before - chips());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ColourOrders,
    ::testing::Values(
        // Three reds in a line; what falls after makes no match.
        CollectCase{"ALineOfThree", {"BYBPO", "BYOPG", "YOYBG", "RRGRB"}, {3, 0, 0, 0, 0, 0}},
        // The red area bomb goes with the reds and clears the cells round it.
        CollectCase{"AreaBombAmongThem", {"BYBPO", "BYOPG", "YOYBG", "R*GRB"}, {3, 0, 1, 3, 0, 1}},
        // Two red bombs swapped count for red, then everything the mix clears.
        CollectCase{"BombsMixed", {"BYBPO", "BYOPG", "YOYBG", "RG*+B"}, {3, 3, 4, 2, 2, 3}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ColourOrders, TheGoalIsMetWhenEveryOrderIsAndTheResultSaysWhatIsLeft) {
    SessionWorld s;
    s.StartOn({"BYBPO", "BYOPG", "YOYBG", "RRGRB"});
    s.w.level->goals = {"collect"};
    s.w.level->orders = {{0, 3}, {2, 2}};  // 3 red, 2 blue
    EXPECT_EQ(s.w.session->OrdersLeft(), 5);
    s.w.session->chipsCollected[0] = 4;
    EXPECT_EQ(s.w.session->OrderLeft(0), 0) << "never below 0";
    EXPECT_FALSE(s.w.session->GoalsMet());
    s.w.session->chipsCollected[2] = 2;
    EXPECT_TRUE(s.w.session->GoalsMet());
    const LevelResult lost = LevelResult::Of(*s.w.level, 0, 0, 0, 0, 2);
    EXPECT_FALSE(lost.won);
    EXPECT_EQ(lost.Missing(), "2 ordered gems left, 100 points short");
}

}  // namespace

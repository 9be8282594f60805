// On a drops level the bot favours the moves that bring a drop down, by how
// far, and most the one that lets it out; elsewhere it rates moves as the
// search does.

#include <gtest/gtest.h>

#include <vector>

#include "bot/DropAim.h"
#include "game/TestWorld.h"

namespace {

// The drop at the top left, the bottom row the exits. Three moves of three
// chips each: red down the drop's column (it falls three and leaves), blue
// along the far end of the bottom row (not under it), and green along the top
// row, made by swapping the drop itself one cell down.
const std::vector<std::string> kBoard = {
    "$GGYPG",  //
    "GRYPGY",  //
    "RPGYOB",  //
    "RYPBBY",
};

struct Aimed {
    int2 from, to;
    int cells;  // how far the drop comes down
    bool out;   // and whether it leaves
};

const Aimed kMoves[] = {
    {{0, 2}, {1, 2}, 3, true},
    {{5, 0}, {5, 1}, 0, false},
    {{0, 2}, {0, 3}, 1, false},
};

const Move* Find(const std::vector<Move>& moves, int2 from, int2 to) {
    for (const Move& m : moves)
        if (m.from == from && m.to == to) return &m;
    return nullptr;
}

void Build(TestWorld& w, std::vector<std::string> goals) {
    w.Board(kBoard);
    for (int x = 0; x < 6; ++x) w.SlotAt(x, 0)->sugarDropSlot = true;
    w.level->goals = std::move(goals);
}

TEST(DropAim, RaisesMovesByHowFarTheyBringTheDropDown) {
    TestWorld w;
    Build(w, {"drops"});
    const std::vector<Move> searched = w.session->FindMoves();
    std::vector<Move> aimed = searched;
    AimAtDrops(aimed);
    ASSERT_EQ(aimed.size(), searched.size());
    const Move* far = Find(searched, kMoves[1].from, kMoves[1].to);
    ASSERT_TRUE(far);
    for (const Aimed& a : kMoves) {
        const Move* before = Find(searched, a.from, a.to);
        const Move* after = Find(aimed, a.from, a.to);
        ASSERT_TRUE(before && after) << a.from.x << "," << a.from.y;
        // The search rates the three lines of three alike.
        EXPECT_EQ(before->potencial, far->potencial) << a.from.x << "," << a.from.y;
        const DropAimWeights weights;
        EXPECT_EQ(after->potencial - before->potencial,
                  a.cells * weights.perCell + (a.out ? weights.out : 0))
            << a.from.x << "," << a.from.y;
    }
}

TEST(DropAim, LeavesTheRatingsAloneOnALevelWithoutDrops) {
    for (std::vector<std::string> goals : {std::vector<std::string>{}, {"score"}, {"crates"}}) {
        TestWorld w;
        Build(w, goals);
        const std::vector<Move> searched = w.session->FindMoves();
        std::vector<Move> aimed = searched;
        AimAtDrops(aimed);
        ASSERT_EQ(aimed.size(), searched.size());
        for (std::size_t i = 0; i < aimed.size(); ++i)
            EXPECT_EQ(aimed[i].potencial, searched[i].potencial);
    }
}

TEST(DropAim, TheWayDownEndsAtTheExitOrAtAHoleOrCrateWithoutOne) {
    TestWorld w;
    // Column 0 runs down to the exit at its foot; column 1 to a crate; column 2 to a hole.
    w.Board({"RGB",  //
             "GB.",  //
             "G#Y",  //
             "R-Y"});
    w.SlotAt(0, 0)->sugarDropSlot = true;
    EXPECT_EQ(StepsToDropExit(w.SlotAt(0, 3)), 3);
    EXPECT_EQ(StepsToDropExit(w.SlotAt(0, 0)), 0);
    EXPECT_EQ(StepsToDropExit(w.SlotAt(1, 3)), -1);
    EXPECT_EQ(StepsToDropExit(w.SlotAt(2, 3)), -1);
    // An exit above other cells is where the drop leaves.
    w.SlotAt(1, 2)->sugarDropSlot = true;
    EXPECT_EQ(StepsToDropExit(w.SlotAt(1, 3)), 1);
}

}  // namespace

// On a jelly level the bot favours the moves whose match lies on jelly, by
// the coats they take; elsewhere it rates moves as the search does, so the
// games of every other level stay as they were.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "bot/JellyAim.h"
#include "game/TestWorld.h"

namespace {

// Swapping (2, 0) with (3, 0) lines up three reds on the bottom row, two of
// them on jelly; the search rates it as any other line of three.
const std::vector<std::string> kBoard = {"BYBPO", "BYOPG", "YOYBG", "RRGRB"};
const std::vector<std::string> kJelly = {"2....", ".....", ".....", "11..."};

const Move* Find(const std::vector<Move>& moves, int2 from, int2 to) {
    for (const Move& m : moves)
        if (m.from == from && m.to == to) return &m;
    return nullptr;
}

TEST(JellyAim, TheMoveOnJellyRisesByTheCoatsItTakesAndComesFirst) {
    TestWorld w;
    w.Board(kBoard);
    w.Jelly(kJelly);
    w.level->goals = {"jelly"};
    const std::vector<Move> searched = w.session->FindMoves();
    std::vector<Move> aimed = searched;
    AimAtJelly(aimed);
    ASSERT_EQ(aimed.size(), searched.size());
    const Move* before = Find(searched, {2, 0}, {3, 0});
    const Move* after = Find(aimed, {2, 0}, {3, 0});
    ASSERT_TRUE(before && after);
    EXPECT_EQ(after->potencial - before->potencial, 2 * JellyAimWeights{}.perCoat);
    const Move& best = *std::max_element(
        aimed.begin(), aimed.end(), [](auto& a, auto& b) { return a.potencial < b.potencial; });
    EXPECT_EQ(best.from, int2(2, 0));
    EXPECT_EQ(best.to, int2(3, 0));
    // The two coats at (0, 3) lie under no match, so no move gains from them.
    for (std::size_t i = 0; i < aimed.size(); ++i)
        if (&aimed[i] != after) {
            EXPECT_EQ(aimed[i].potencial, searched[i].potencial);
        }
}

struct Untouched {
    const char* name;
    std::vector<std::string> goals;
    std::vector<std::string> jelly;
};

class JellyAimLeaves : public ::testing::TestWithParam<Untouched> {};

TEST_P(JellyAimLeaves, TheRatingsAsTheSearchGaveThem) {
    const Untouched& c = GetParam();
    TestWorld w;
    w.Board(kBoard);
    w.Jelly(c.jelly);
    w.level->goals = c.goals;
    const std::vector<Move> searched = w.session->FindMoves();
    std::vector<Move> aimed = searched;
    AimAtJelly(aimed);
    ASSERT_EQ(aimed.size(), searched.size());
    for (std::size_t i = 0; i < aimed.size(); ++i)
        EXPECT_EQ(aimed[i].potencial, searched[i].potencial);
}

const std::vector<std::string> kNoJelly = {".....", ".....", ".....", "....."};

INSTANTIATE_TEST_SUITE_P(Cases, JellyAimLeaves,
                         ::testing::Values(Untouched{"ScoreLevel", {}, kJelly},
                                           Untouched{"CratesLevel", {"crates"}, kJelly},
                                           Untouched{"DropsLevel", {"drops"}, kJelly},
                                           Untouched{"JellyAllCleared", {"jelly"}, kNoJelly}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

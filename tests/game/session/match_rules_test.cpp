/*
 * Checks how matches are found, which of them count when they overlap, what they score and which
 * bomb they leave. MatchAnaliz and MatchSquareAnaliz look at the lines and squares through one
 * slot, FindSolutions gathers the matches of the board, and MatchSolutions resolves them, which it
 * does only after Play has made the session live. Most resolution tests look at the board before
 * any frame is stepped, while matched chips are still in their slots and marked as destroying.
 * Some tests use the shipped rules, and others pass a short list so that just one bomb, or none,
 * can be made.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "game/TestWorld.h"

namespace {

// Replaces the shipped bomb rules. With an empty list no bomb is made, so all chips of a match are
// destroyed and the counts come out exact.
RuleTables Rules(std::vector<Combinations> combinations) {
    RuleTables r;
    r.combinations = std::move(combinations);
    r.chipInfos = {{"SimpleChip", "SimpleChip", true},
                   {"SimpleBomb", "SimpleBomb", true},
                   {"CrossBomb", "CrossBomb", true}};
    return r;
}

// Builds one bomb rule. Unless given, it is not a square rule and has priority 0.
Combinations Rule(std::string chip, bool horizontal, bool vertical, int minCount,
                  bool square = false, int priority = 0) {
    Combinations c;
    c.priority = priority;
    c.chip = std::move(chip);
    c.horizontal = horizontal;
    c.vertical = vertical;
    c.minCount = minCount;
    c.square = square;
    return c;
}

// As a set, so that matches found from different origins compare equal when they hold the same
// chips in another order.
std::set<Chip*> ChipsOf(const Solution& s) {
    std::set<Chip*> out;
    for (auto& c : s.chips) out.insert(c.get());
    return out;
}

// Resolves what a search finds now, the way the session's search task does.
std::vector<Solution> SearchAndResolve(TestWorld& w) {
    std::vector<Solution> found = w.session->FindSolutions();
    // MatchSolutions works on a copy, so the list returned is what the search found, whatever the
    // resolution does to its own.
    std::vector<Solution> copy = found;
    w.session->MatchSolutions(copy);
    return found;
}

// Counts chips that are marked but still in their slots, so it has to be called before frames are
// stepped and the chips leave.
int DestroyingCount() {
    int n = 0;
    for (Slot* s : Slot::AllLive())
        if (Chip* c = s->chip(); c && c->destroying) ++n;
    return n;
}

// ---- The analyses

struct LineCase {
    // A board, the cell to search from and the line match expected there, with `h` and `v` telling
    // which directions make it up.
    const char* name;
    std::vector<std::string> board;
    int2 origin;
    int count;  // 0: no match
    bool h, v;
};

class LineAnalysis : public ::testing::TestWithParam<LineCase> {};

TEST_P(LineAnalysis, FindsTheLinesThroughTheOrigin) {
    const LineCase& c = GetParam();
    TestWorld w;
    w.Board(c.board);
    // The result is empty when no line is long enough, which is why a count of 0 is handled first.
    std::optional<Solution> s = w.session->MatchAnaliz(w.SlotAt(c.origin.x, c.origin.y));
    if (c.count == 0) {
        EXPECT_FALSE(s);
        return;
    }
    ASSERT_TRUE(s);
    EXPECT_EQ(s->count, c.count);
    EXPECT_EQ(static_cast<int>(s->chips.size()), c.count);
    EXPECT_EQ(s->h, c.h);
    EXPECT_EQ(s->v, c.v);
    EXPECT_FALSE(s->q);
    EXPECT_EQ(s->x, c.origin.x);
    EXPECT_EQ(s->y, c.origin.y);
    // The origin's chip comes first in the list, and the match takes its colour.
    EXPECT_EQ(s->chips[0].get(), w.ChipAt(c.origin.x, c.origin.y));
    EXPECT_EQ(s->id, w.ChipAt(c.origin.x, c.origin.y)->id);
}

// The origin counts once even when two lines cross in it: three across and three up make 5 for the
// L and the cross. In RRGRR the walk from (1, 0) stops at the G, which leaves two chips and no
// match.
INSTANTIATE_TEST_SUITE_P(
    Cases, LineAnalysis,
    ::testing::Values(LineCase{"ThreeFromTheLeftEnd", {"RRRG"}, {0, 0}, 3, true, false},
                      LineCase{"ThreeFromTheMiddle", {"RRRG"}, {1, 0}, 3, true, false},
                      LineCase{"TwoIsNoMatch", {"RRGR"}, {0, 0}, 0, false, false},
                      LineCase{"Vertical", {"G", "R", "R", "R"}, {0, 1}, 3, false, true},
                      // One red above does not make a vertical line and is not part of the match.
                      LineCase{"OneAboveIsLeftOut", {"RGB", "RRR"}, {0, 0}, 3, true, false},
                      LineCase{"LCornerHasBothLines", {"RGG", "RGB", "RRR"}, {0, 0}, 5, true, true},
                      LineCase{"CrossCentre", {"GRG", "RRR", "GRG"}, {1, 1}, 5, true, true},
                      LineCase{"HoleEndsTheWalk", {"RR.R"}, {0, 0}, 0, false, false},
                      LineCase{"AnotherColourEndsTheWalk", {"RRGRR"}, {1, 0}, 0, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LineAnalysis, ListsRightThenLeftThenTopThenBottomNearestFirst) {
    TestWorld w;
    w.Board({"GRG", "RRR", "GRG"});
    auto s = w.session->MatchAnaliz(w.SlotAt(1, 1));
    ASSERT_TRUE(s);
    // Each arm is one chip long here, so this compares the order of the directions after the
    // origin. Vectors are compared and not sets, because the order is the point.
    std::vector<Chip*> expected{w.ChipAt(1, 1), w.ChipAt(2, 1), w.ChipAt(0, 1), w.ChipAt(1, 2),
                                w.ChipAt(1, 0)};
    std::vector<Chip*> got;
    for (auto& c : s->chips) got.push_back(c.get());
    EXPECT_EQ(got, expected);
}

TEST(LineAnalysis, UnmatchableOriginOrNoChipGivesNothing) {
    TestWorld w;
    w.Board({"-RR", "@@@"});
    // The cell at (0, 1) is empty but has two reds beside it; without a chip of its own it has no
    // colour to match.
    EXPECT_FALSE(w.session->MatchAnaliz(w.SlotAt(0, 1)));
    // Uncoloured stones never match, not even each other.
    EXPECT_FALSE(w.session->MatchAnaliz(w.SlotAt(1, 0)));
    // A null slot is accepted and gives no match.
    EXPECT_FALSE(w.session->MatchAnaliz(nullptr));
}

// Here `count` is the number of different chips in the squares around the origin, with 0 for no
// square.
struct SquareCase {
    const char* name;
    std::vector<std::string> board;
    int2 origin;
    int count;
};

class SquareAnalysis : public ::testing::TestWithParam<SquareCase> {};

TEST_P(SquareAnalysis, CountsTheSquaresContainingTheOrigin) {
    const SquareCase& c = GetParam();
    TestWorld w;
    w.Board(c.board);
    auto s = w.session->MatchSquareAnaliz(w.SlotAt(c.origin.x, c.origin.y));
    if (c.count == 0) {
        EXPECT_FALSE(s);
        return;
    }
    ASSERT_TRUE(s);
    EXPECT_EQ(s->count, c.count);
    // A square sets `q` alone, so the resolution can tell it from a line match.
    EXPECT_TRUE(s->q);
    EXPECT_FALSE(s->h);
    EXPECT_FALSE(s->v);
    EXPECT_EQ(s->chips[0].get(), w.ChipAt(c.origin.x, c.origin.y));
}

// Shared chips count once: two squares with a common edge give 4 + 4 - 2 = 6, and the four squares
// around the centre of a three by three cover 9.
INSTANTIATE_TEST_SUITE_P(
    Cases, SquareAnalysis,
    ::testing::Values(SquareCase{"OneSquare", {"RRG", "RRB"}, {0, 0}, 4},
                      SquareCase{"TwoSharingAnEdge", {"RRR", "RRR"}, {1, 0}, 6},
                      SquareCase{"CentreOfThreeByThree", {"RRR", "RRR", "RRR"}, {1, 1}, 9},
                      SquareCase{"ThreeOfFourIsNoSquare", {"RG", "RR"}, {0, 0}, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(UniversalColour, IsTriedAsEachColourAndTheFirstOfEqualPotentialsWins) {
    TestWorld w;
    w.Board({"RRGBB"});
    // The G is turned into a universal chip, between two reds and two blues.
    w.ChipAt(2, 0)->id = Chip::universalColorId;
    auto s = w.session->MatchAnaliz(w.SlotAt(2, 0));
    ASSERT_TRUE(s);
    // Red (colour 0) and blue (colour 2) both give three; red is tried first.
    EXPECT_EQ(s->id, 0);
    EXPECT_EQ(s->count, 3);
    EXPECT_EQ(ChipsOf(*s), (std::set<Chip*>{w.ChipAt(0, 0), w.ChipAt(1, 0), w.ChipAt(2, 0)}));
    // Trying the colours must leave no trace: the chip is still universal afterwards.
    EXPECT_EQ(w.ChipAt(2, 0)->id, Chip::universalColorId);
}

// As red the chip would make three and as blue four, so blue wins although red is tried first.
TEST(UniversalColour, TakesTheColourWithTheHigherPotential) {
    TestWorld w;
    w.Board({"RRGBBB"});
    w.ChipAt(2, 0)->id = Chip::universalColorId;
    auto s = w.session->MatchAnaliz(w.SlotAt(2, 0));
    ASSERT_TRUE(s);
    EXPECT_EQ(s->id, 2);
    EXPECT_EQ(s->count, 4);
    EXPECT_EQ(w.ChipAt(2, 0)->id, Chip::universalColorId);
}

TEST(UniversalColour, AUniversalNeighbourMatchesAnyOrigin) {
    TestWorld w;
    w.Board({"RGB"});
    // Both neighbours are universal and the origin is a plain red, so the match keeps the origin's
    // colour and is not tried in others.
    w.ChipAt(1, 0)->id = Chip::universalColorId;
    w.ChipAt(2, 0)->id = Chip::universalColorId;
    auto s = w.session->MatchAnaliz(w.SlotAt(0, 0));
    ASSERT_TRUE(s);
    EXPECT_EQ(s->count, 3);
    EXPECT_EQ(s->id, 0);
}

// ---- The search and the resolution

TEST(MatchResolution, ThreeInARowIsFoundThreeTimesAndResolvedOnceForNinePoints) {
    TestWorld w;
    w.Board({"GBYG", "RRRB"});
    w.Play();
    std::vector<Solution> found = SearchAndResolve(w);
    // Each of the three reds is an origin of its own and finds the same line. Resolving one of
    // them must use up the other two, or the score would be 27 and not 9.
    ASSERT_EQ(found.size(), 3u);
    for (const Solution& s : found) EXPECT_EQ(ChipsOf(s), ChipsOf(found[0]));
    EXPECT_EQ(w.session->score, 9);
    EXPECT_EQ(w.session->eventCount, 1);
    EXPECT_EQ(DestroyingCount(), 3);
    // These references turn empty when their chips are destroyed, so they can be tested after the
    // second has passed, which a plain pointer would not allow.
    std::vector<engine::Ref<Chip>> reds{w.ChipAt(0, 0), w.ChipAt(1, 0), w.ChipAt(2, 0)};
    w.StepSeconds(1);
    for (auto& r : reds) EXPECT_FALSE(r);
    // The shipped rules want four or more: no bomb.
    int chips = 0;
    for (Slot* s : Slot::AllLive())
        if (Chip* c = s->chip()) {
            ++chips;
            EXPECT_EQ(c->chipType, "SimpleChip");
        }
    // Eight chips less three; nothing refills this board.
    EXPECT_EQ(chips, 5);
}

// One bomb rule tried against the same horizontal line of four reds.
struct FourCase {
    const char* name;
    Combinations rule;
    const char* bomb;  // kind left in the row, or empty for none
};

class FourInARow : public ::testing::TestWithParam<FourCase> {};

TEST_P(FourInARow, MakesABombOnlyWhenTheRuleApplies) {
    TestWorld w(Rules({GetParam().rule}));
    w.Board({"GBYGB", "RRRRG"});
    w.Play();
    // Makes sure first that the board holds a line of four in one direction, so that the outcome
    // depends on the rule alone.
    auto line = w.session->MatchAnaliz(w.SlotAt(0, 0));
    ASSERT_TRUE(line);
    EXPECT_EQ(line->count, 4);
    EXPECT_TRUE(line->h);
    EXPECT_FALSE(line->v);
    SearchAndResolve(w);
    // Four chips at 5 points each, the same whether or not a bomb is made.
    EXPECT_EQ(w.session->score, 20);
    std::vector<std::string> kinds;
    // The matched chips still in the row are marked as destroying, so a chip here that is not
    // marked is the new bomb. The G at x = 4 is outside the match.
    for (int x = 0; x < 4; ++x)
        if (Chip* c = w.ChipAt(x, 0); c && !c->destroying) kinds.push_back(c->chipType);
    // An empty name stands for no bomb.
    if (*GetParam().bomb == 0)
        EXPECT_TRUE(kinds.empty());
    else
        EXPECT_EQ(kinds, std::vector<std::string>{GetParam().bomb});
}

// The line has 4 chips in one direction. It meets a horizontal minimum of 4, falls short of 5,
// lacks the second line that the default rule wants, and is no square.
INSTANTIATE_TEST_SUITE_P(
    Rules, FourInARow,
    ::testing::Values(FourCase{"HorizontalOnly", Rule("CrossBomb", true, false, 4), "CrossBomb"},
                      FourCase{"DefaultNeedsBothLines", Combinations{.chip = "SimpleBomb"}, ""},
                      FourCase{"TooFew", Rule("CrossBomb", true, false, 5), ""},
                      FourCase{"SquareRuleIgnoresLines", Rule("SimpleBomb", false, false, 0, true),
                               ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(MatchResolution, TheLOfFiveWinsOverItsArms) {
    TestWorld w(Rules({}));
    w.Board({"RGB", "RBY", "RRR"});
    w.Play();
    // The corner finds all five chips, while each cell along an arm finds only its own three. The
    // five must be resolved first, and the threes then share chips with it and are dropped.
    std::vector<Solution> found = SearchAndResolve(w);
    // Picked out by its origin, so the test does not depend on the order in which matches are
    // found.
    auto corner = std::find_if(found.begin(), found.end(),
                               [](const Solution& s) { return s.x == 0 && s.y == 0 && !s.q; });
    ASSERT_NE(corner, found.end());
    EXPECT_TRUE(corner->h && corner->v);
    EXPECT_EQ(corner->count, 5);
    // Five chips of a five: 8 points each, and nothing scored twice.
    EXPECT_EQ(w.session->score, 40);
    EXPECT_EQ(w.session->eventCount, 1);
    EXPECT_EQ(DestroyingCount(), 5);
}

TEST(MatchResolution, TheLOfFiveMakesTheBombOfTheFirstApplyingRule) {
    TestWorld w;  // shipped rules: a five with both lines makes an area bomb
    w.Board({"RGB", "RBY", "RRR"});
    w.Play();
    SearchAndResolve(w);
    int bombs = 0;
    for (Slot* s : Slot::AllLive())
        if (Chip* c = s->chip(); c && !c->destroying) {
            // Counted over the whole board and only among chips that stay, so a second bomb made
            // from one of the arms would be noticed.
            if (c->chipType == "SimpleBomb") ++bombs;
            EXPECT_NE(c->chipType, "CrossBomb");
        }
    EXPECT_EQ(bombs, 1);
}

// A match's bomb comes from the shape that was matched: a bomb among its chips
// counts like a plain chip of its colour, wherever it stands.
struct ShapeCase {
    // A board with a single shape on it and the kind of bomb that shape must leave.
    const char* name;
    std::vector<std::string> board;
    const char* born;
};

class ShapeWithBombs : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(ShapeWithBombs, MakesTheBombOfTheShapeMatched) {
    TestWorld w;
    w.Board(GetParam().board);
    w.Play();
    SearchAndResolve(w);
    // The bombs of the match have gone off; what stays is the one just born.
    std::vector<std::string> born;
    // A bomb that was part of the match is marked as destroying by now, so it is not mistaken for
    // the new one.
    for (Slot* s : Slot::AllLive())
        if (Chip* c = s->chip(); c && !c->destroying && c->chipType != "SimpleChip")
            born.push_back(c->chipType);
    EXPECT_EQ(born, std::vector<std::string>{GetParam().born});
    // The bombs of the match go off around it, and it stays for the player.
    w.StepSeconds(1);
    std::vector<std::string> left;
    for (Chip* c : w.session->FindPowerups()) left.push_back(c->chipType);
    EXPECT_EQ(left, std::vector<std::string>{GetParam().born});
}

// A straight five gives a ColorBomb even when a second line crosses it, as in the long L, whose
// column of three changes nothing. A T or L with arms of three gives a SimpleBomb. Each shape is
// repeated with bombs at its ends, middle or crossing, and the result must stay the same.
INSTANTIATE_TEST_SUITE_P(
    Shapes, ShapeWithBombs,
    ::testing::Values(
        ShapeCase{"Five", {"RRRRR"}, "ColorBomb"},
        ShapeCase{"FiveLineBombAtTheEnd", {"RRRR+"}, "ColorBomb"},
        ShapeCase{"FiveLineBombsAtBothEnds", {"+RRR+"}, "ColorBomb"},
        ShapeCase{"FiveLineBombInTheMiddle", {"RR+RR"}, "ColorBomb"},
        ShapeCase{"FiveAreaBombAtTheEnd", {"*RRRR"}, "ColorBomb"},
        ShapeCase{"FiveAreaBombInTheMiddle", {"R*RRR"}, "ColorBomb"},
        ShapeCase{"ColumnOfFiveLineBombAtTheBottom", {"R", "R", "R", "R", "+"}, "ColorBomb"},
        ShapeCase{"ColumnOfFiveLineBombInTheMiddle", {"R", "R", "+", "R", "R"}, "ColorBomb"},
        ShapeCase{"TWithARowOfFiveLineBombAtTheEnd", {"RRRR+", "..R..", "..R.."}, "ColorBomb"},
        ShapeCase{"TWithARowOfFiveLineBombInTheStem", {"RRRRR", "..+..", "..R.."}, "ColorBomb"},
        ShapeCase{"T", {"RRR", ".R.", ".R."}, "SimpleBomb"},
        ShapeCase{"TLineBombAtTheEnd", {"RR+", ".R.", ".R."}, "SimpleBomb"},
        ShapeCase{"TLineBombAtTheCrossing", {"R+R", ".R.", ".R."}, "SimpleBomb"},
        ShapeCase{"TLineBombAtTheFoot", {"RRR", ".R.", ".+."}, "SimpleBomb"},
        ShapeCase{"TAreaBombInTheStem", {"RRR", ".*.", ".R."}, "SimpleBomb"},
        ShapeCase{"L", {"R..", "R..", "RRR"}, "SimpleBomb"},
        ShapeCase{"LLineBombAtTheCorner", {"R..", "R..", "+RR"}, "SimpleBomb"},
        ShapeCase{"LLineBombsAtTheEnds", {"+..", "R..", "RR+"}, "SimpleBomb"},
        ShapeCase{"LAreaBombInAnArm", {"R..", "*..", "RRR"}, "SimpleBomb"},
        ShapeCase{"LongLLineBombAtTheEnd", {"R....", "R....", "RRRR+"}, "ColorBomb"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(MatchResolution, ASquareIsFoundFromEachCellAndScoresTwenty) {
    // A minimum of 99 and both directions are asked for, and neither may keep a square rule from
    // applying to four chips.
    TestWorld w(Rules({Rule("SimpleBomb", true, true, 99, true)}));
    w.Board({"GBY", "RRG", "RRB"});
    w.Play();
    std::vector<Solution> found = SearchAndResolve(w);
    ASSERT_EQ(found.size(), 4u);
    for (const Solution& s : found) {
        EXPECT_TRUE(s.q);
        EXPECT_EQ(s.count, 4);
    }
    // Four chips at 5 points each, counted once although four equal squares were found.
    EXPECT_EQ(w.session->score, 20);
    EXPECT_EQ(w.session->eventCount, 1);
    // A square rule applies whatever its minCount.
    int bombs = 0;
    // Looks at the square's own four cells, since the bomb takes the place of one of its chips.
    for (int x = 0; x < 2; ++x)
        for (int y = 0; y < 2; ++y)
            if (Chip* c = w.ChipAt(x, y); c && !c->destroying && c->chipType == "SimpleBomb")
                ++bombs;
    EXPECT_EQ(bombs, 1);
}

TEST(MatchResolution, TheUniversalChipGoesWithTheColourItMatched) {
    TestWorld w(Rules({}));
    w.Board({"GYGYP", "RRGBB"});
    // Red and blue can both make three with this chip, so the two matches overlap in it and just
    // one can be resolved.
    w.ChipAt(2, 0)->id = Chip::universalColorId;
    w.Play();
    SearchAndResolve(w);
    EXPECT_TRUE(w.ChipAt(0, 0)->destroying);
    EXPECT_TRUE(w.ChipAt(1, 0)->destroying);
    EXPECT_TRUE(w.ChipAt(2, 0)->destroying);
    // The blue three shared the universal chip and was skipped.
    EXPECT_FALSE(w.ChipAt(3, 0)->destroying);
    EXPECT_EQ(w.session->score, 9);
}

TEST(MatchResolution, AMatchOfBombsOnlyMakesNoBomb) {
    TestWorld w(Rules({Rule("CrossBomb", true, false, 4)}));
    w.Board({"GBYG", "****"});
    w.Play();
    // Four chips in a row satisfy the rule's minimum, so only what the match is made of can keep
    // the bomb from being born.
    auto s = w.session->MatchAnaliz(w.SlotAt(0, 0));
    ASSERT_TRUE(s);
    ASSERT_EQ(s->count, 4);
    std::vector<Solution> list{*s};
    w.session->MatchSolutions(list);
    for (int x = 0; x < 4; ++x) {
        Chip* c = w.ChipAt(x, 0);
        // An empty cell is accepted, because a bomb that went off may have left its slot already.
        EXPECT_TRUE(!c || c->chipType != "CrossBomb") << x;
    }
}

TEST(MatchResolution, TheBombIsBornWhereTheMostRecentlyMovedChipStands) {
    TestWorld w(Rules({Rule("CrossBomb", true, false, 4)}));
    w.Board({"GBYGB", "RRRRG"});
    w.Play();
    // The highest number is put at x = 2, neither the first nor the last chip of the line, so a
    // bomb placed simply by position would fail.
    w.ChipAt(0, 0)->movementID = 3;
    w.ChipAt(2, 0)->movementID = 7;
    w.ChipAt(1, 0)->movementID = 5;
    SearchAndResolve(w);
    Chip* born = w.ChipAt(2, 0);
    ASSERT_NE(born, nullptr);
    EXPECT_EQ(born->chipType, "CrossBomb");
    EXPECT_FALSE(born->destroying);
    // The bomb takes the colour of the match, red being 0.
    EXPECT_EQ(born->id, 0);
}

TEST(MatchResolution, ObstaclesBesideMatchedCellsTakeAHit) {
    TestWorld w(Rules({}));
    w.Board({"1G1", "RRR"});
    w.Play();
    // Fetched before the match, so the same blocks can be read after the hit. Each stands above
    // one matched cell.
    IBlock* left = w.SlotAt(0, 1)->block.get();
    IBlock* right = w.SlotAt(2, 1)->block.get();
    ASSERT_TRUE(left && right);
    SearchAndResolve(w);
    EXPECT_EQ(left->level, 0);
    EXPECT_EQ(right->level, 0);
}

TEST(MatchResolution, ChangesNothingWhileTheSessionIsNotLive) {
    TestWorld w;
    w.Board({"RRRG"});
    // The search does find the three reds without a live session; it is the resolution that must
    // leave them alone.
    std::vector<Solution> found = w.session->FindSolutions();
    ASSERT_FALSE(found.empty());
    w.session->MatchSolutions(found);
    EXPECT_EQ(w.session->score, 0);
    EXPECT_EQ(w.session->eventCount, 0);
    EXPECT_EQ(DestroyingCount(), 0);
}

// The blue and the red row share no chip, so neither rules the other out: two events, 9 + 9 points
// and six chips going.
TEST(MatchResolution, SeparateMatchesAreAllResolvedEachAsAnEvent) {
    TestWorld w(Rules({}));
    w.Board({"BBBY", "GYGY", "RRRG"});
    w.Play();
    SearchAndResolve(w);
    EXPECT_EQ(w.session->eventCount, 2);
    EXPECT_EQ(w.session->score, 18);
    EXPECT_EQ(DestroyingCount(), 6);
}

}  // namespace

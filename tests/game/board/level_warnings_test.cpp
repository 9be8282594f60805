/*
 * Checks the warnings about badly built boards, then checks the refill model against the running
 * game. Small levels are drawn as text rows, top row first, and the first three tests compare the
 * full warning texts, order included. The last test plays boards with all chips taken off and
 * expects RefillableCells to name the cells that fill up again.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "board/LevelWarnings.h"
#include "game/TestWorld.h"

namespace {

// Gives the warnings as plain text so whole lists can be compared. The fixed name "level.json" is
// the prefix every expected text must carry; extra adds picture characters for one test.
std::vector<std::string> Warnings(const std::vector<std::string>& rows, int colorCount = 6,
                                  const std::map<char, LegendCell>& extra = {}) {
    std::vector<std::string> out;
    for (const LoadProblem& p :
         LevelWarnings(*TestWorld::LevelFromPicture(rows, colorCount, extra), "level.json"))
        out.push_back(p.ToString());
    return out;
}

// The wording separates two degrees: cells that stay empty even with every obstacle broken, and
// cells that refill once obstacles are gone. An empty expected list means the board must give no
// warning at all.
TEST(LevelWarnings, NameCellsThatCanNeverRefillOrOnlyOnceObstaclesBreak) {
    struct Case {
        const char* what;
        std::vector<std::string> board;
        std::vector<std::string> warnings;
    };
    // Chips also move diagonally down. In the third board (1, 1) lies under an obstacle but is fed
    // from (0, 2) or (2, 2), and in turn feeds (0, 0) and (2, 0), so nothing is reported.
    const std::vector<Case> cases = {
        {"every cell under a generator", {"^^^", "ooo"}, {}},
        {"fed by slides past an obstacle", {"^^^", "o#o", "ooo"}, {}},
        {"a chip on an obstacle slides into the cells under its neighbour",
         {"^^^", "^#^", "#o#", "ooo"},
         {}},
        {"no generator",
         {"ooo", "ooo"},
         {"level.json: board: no generator cell: no new chip ever enters, so every match "
          "leaves holes for good"}},
        {"a column beside a hole, with nothing above",
         {"^.o", "ooo"},
         {"level.json: board: nothing can ever refill cells (2, 0), (2, 1), not even once "
          "every obstacle is broken"}},
        {"walled in under an obstacle, holes beside it",
         {"^^^", ".#.", "#o#"},
         {"level.json: board: cell (1, 0) can refill only once obstacles are broken"}},
    };
    for (const Case& c : cases) EXPECT_EQ(Warnings(c.board), c.warnings) << c.what;
}

// Jelly on "^.o" / "ooo": (2, 0) and (2, 1) are never refilled, each with the
// chip it starts with; '-' at (1, 0) would be an empty cell of the same kind.
TEST(LevelWarnings, NameJellyThatNothingCanClear) {
    struct Case {
        const char* what;
        std::vector<std::string> board, jelly;
        std::vector<std::string> warnings;
    };
    // The refill warning depends on the board, not the jelly, so all three cases expect it, and it
    // comes before any jelly warning.
    const std::string never =
        "level.json: board: nothing can ever refill cells (2, 0), (2, 1), not even once every "
        "obstacle is broken";
    const std::vector<Case> cases = {
        {"under a generator", {"^.o", "ooo"}, {"2..", "2.."}, {never}},
        {"one coat for its one chip", {"^.o", "ooo"}, {"..1", "..1"}, {never}},
        {"two coats, one chip",
         {"^.o", "ooo"},
         {"..2", "..1"},
         {never,
          "level.json: jelly: the jelly of cell (2, 1) can never be cleared: nothing refills it "
          "with chips to match"}},
    };
    for (const Case& c : cases) {
        auto level = TestWorld::LevelFromPicture(c.board, 6);
        for (SlotSettings& s : *level->slots) {
            // Picture rows run from the top while y counts from the bottom: with height 2, y = 1
            // reads row 0.
            const std::string& row =
                c.jelly[static_cast<std::size_t>(level->height - 1 - s.position.y)];
            const char coats = row[static_cast<std::size_t>(s.position.x)];
            s.jelly = coats == '.' ? 0 : coats - '0';
        }
        std::vector<std::string> out;
        for (const LoadProblem& p : LevelWarnings(*level, "level.json"))
            out.push_back(p.ToString());
        EXPECT_EQ(out, c.warnings) << c.what;
    }
}

// Group 5 is fine with five colours and reported with four. The cells are listed from the bottom
// row up, so (0, 0) comes before (1, 1).
TEST(LevelWarnings, NameColourGroupsAboveTheLevelsColourCount) {
    const std::map<char, LegendCell> groups{{'5', {false, [] {
                                                       SlotSettings s;
                                                       s.chip = "SimpleChip";
                                                       s.color_id = 5;
                                                       return s;
                                                   }()}}};
    EXPECT_EQ(Warnings({"^^^", "o5o"}, 5, groups), std::vector<std::string>{});
    EXPECT_EQ(Warnings({"^^^", "o5o", "5oo"}, 4, groups),
              std::vector<std::string>{
                  "level.json: colorCount: colour group 5 (cells (0, 0), (1, 1)) is above the "
                  "level's 4 colours, so it shows a colour the level's new chips never have"});
}

// The cells that hold a chip once a played board has been emptied and left to
// the generators and gravity for a while.
std::vector<int2> RefilledInPlay(TestWorld& w) {
    w.Play();
    // Chips are taken off directly instead of being matched, so a chip found later has come in or
    // moved since.
    for (Slot* s : Slot::AllLive())
        if (Chip* c = s->chip()) {
            c->ParentRemove();
            w.scene.Destroy(c->gameObject());
        }
    w.StepSeconds(10);
    std::vector<int2> out;
    for (Slot* s : Slot::AllLive())
        if (s->chip()) out.push_back(s->coord);
    return out;
}

TEST(LevelWarnings, TheRefillModelAgreesWithTheGameOnPicturesAndTheShippedLevelWithAWalledCell) {
    const std::vector<std::vector<std::string>> pictures = {
        {"^^^", "o#o", "ooo"},
        {"^#^", "#o#", "ooo"},
        {"^^^", ".#.", "#o#"},
        {"^.o", "ooo"},
        {"^-^^", "o.#o", "oo-o"},
        {"-^-", "o#o", ".o.", "ooo"},
        {"^^^^", "#--#", "-#.-", "----"},
    };
    for (const auto& rows : pictures) {
        // Slot::AllLive() takes no world, so each picture gets its own, gone before the next is
        // built.
        TestWorld w;
        auto level = TestWorld::LevelFromPicture(rows);
        w.BuildLevel(level);
        std::vector<int2> played = RefilledInPlay(w);
        std::vector<int2> model = RefillableCells(*level, false);
        // Vector equality depends on order, so the played cells are sorted by y, then x, to line
        // up with the model's list.
        std::sort(played.begin(), played.end(),
                  [](int2 a, int2 b) { return a.y != b.y ? a.y < b.y : a.x < b.x; });
        EXPECT_EQ(played, model) << rows[0] << "/" << rows[1];
    }
    TestWorld w;
    auto level = w.LoadLevelFile("levels/005.json");
    ASSERT_TRUE(level);
    w.BuildLevel(level);
    EXPECT_EQ(RefilledInPlay(w), RefillableCells(*level, false));
}

}  // namespace

/*
 * Feeds level files to the parser and checks what comes out: a profile with its cells, or a list
 * of problems that each name a file, a field and a reason. Most tests start from one small valid
 * level in JSON, change a copy and parse it again, so a failure points at the change just made.
 * Later tests work on whole folders, both the shipped levels and temporary ones. They cover the
 * reading of a folder, the registering of its levels under their numbers, and the check command's
 * return code and printed lines. Helpers in between reduce a board to a comparable shape and build
 * a level from a bare picture.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include <nlohmann/json.hpp>

#include "board/Level.h"
#include "board/LevelCheck.h"
#include "board/LevelFile.h"
#include "game/TestWorld.h"

namespace fs = std::filesystem;

namespace {

// The chip kinds the parser accepts in a legend. The refusal of "Rock" and the acceptance of
// "Stone" both rest on this list. The shipped levels are also read with it here, so a kind they
// come to use has to be added.
LevelFileRules Rules() {
    LevelFileRules r;
    r.chipKinds = {"SimpleChip", "SimpleBomb", "CrossBomb", "Sugar", "Stone"};
    return r;
}

std::string LevelsDir() {
    return TestWorld::AssetPath("levels");
}

// A valid level to break one field of.
nlohmann::json Good() {
    // Rows run from the top, so "^.a" is y = 1 and "os2" is y = 0, with the one hole at (1, 1).
    // Many tests count on these positions, on the legend keys "a", "s" and "2", on the four
    // colours and on the limit of 5. The bottom row is the board's one line of three cells that
    // can hold chips.
    return nlohmann::json::parse(R"({
        "width": 3, "height": 2, "colorCount": 4,
        "firstStarScore": 10, "secondStarScore": 20, "thirdStarScore": 30,
        "limit": 5,
        "legend": { "a": { "block_type": "Block", "block_level": 2 },
                    "s": { "chip": "Stone" },
                    "2": { "chip": "SimpleChip", "color_id": 2 } },
        "board": ["^.a", "os2"]
    })");
}

// A good file broken in one way: refused with exactly one problem, naming
// the field and the reason.
struct Case {
    // Label printed when the case fails; it plays no part in the check.
    const char* what;
    // Changes a fresh copy of the good level in place, so no case sees the change of another.
    std::function<void(nlohmann::json&)> breakIt;
    // Compared in full, so it must spell the whole path, such as "legend.s.chip" or "board[1][1]".
    const char* field;
    // Looked for anywhere inside the reported reason, so a telling fragment is enough.
    const char* reason;
};

// Breaks, writes out and parses the good level once for each case. A case whose change causes a
// second problem fails too, so every change must leave the rest of the level valid, or rely on the
// parser holding back the follow-up problem.
void ExpectEachRefused(const std::vector<Case>& cases) {
    for (const Case& c : cases) {
        nlohmann::json j = Good();
        c.breakIt(j);
        // A new list for each case, so that the count below belongs to this case alone.
        std::vector<LoadProblem> problems;
        auto p = ParseLevel(j.dump(), "lvl.json", Rules(), problems);
        EXPECT_FALSE(p) << c.what;
        // Has to be an ASSERT: the lines below read problems[0], which does not exist when the
        // list is empty. It leaves the function, so the cases after a failing one are not run.
        ASSERT_EQ(problems.size(), 1u) << c.what << ": " << problems.size() << " problems"
                                       << (problems.empty() ? "" : ", " + problems[0].ToString());
        EXPECT_EQ(problems[0].path, "lvl.json") << c.what;
        EXPECT_EQ(problems[0].field, c.field) << c.what;
        EXPECT_NE(problems[0].reason.find(c.reason), std::string::npos)
            << c.what << ": " << problems[0].reason;
    }
}

// A folder of its own for the running test, removed with the object. The name comes from the
// test's name and the seed, so it must be made inside a test, where current_test_info() is not
// null. Two of them in one test would share the path, and the second would wipe the files of the
// first. Levels go in a "levels" subfolder, which leaves room beside it for a rules.json.
class TempDir {
  public:
    TempDir() {
        path =
            fs::temp_directory_path() /
            ("match3-levels-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
             "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what an aborted run may have left under the same name; old level files would
        // otherwise be counted with the new ones.
        fs::remove_all(path);
        fs::create_directories(path / "levels");
    }
    ~TempDir() { fs::remove_all(path); }
    // Replaces a file of the same name. The stream is a temporary, so it is closed at the end of
    // the statement and the text can be read back at once.
    void Write(const std::string& name, const std::string& text) const {
        std::ofstream(path / "levels" / name) << text;
    }
    std::string levels() const { return (path / "levels").string(); }
    fs::path path;
};

TEST(LevelFiles, AGoodFileGivesTheProfileAndItsCellsBottomRowFirst) {
    std::vector<LoadProblem> problems;
    auto p = ParseLevel(Good().dump(), "good.json", Rules(), problems);
    ASSERT_TRUE(p) << (problems.empty() ? "" : problems[0].ToString());
    EXPECT_EQ(p->width, 3);
    EXPECT_EQ(p->colorCount, 4);
    EXPECT_EQ(p->limit, 5);
    EXPECT_EQ(p->thirdStarScore, 30);
    const auto& s = *p->slots;
    // Cells are listed from the bottom row up and left to right, with holes left out: 0 is 'o' at
    // (0, 0), 1 is 's', 2 is '2', 3 is '^' at (0, 1) and 4 is 'a' at (2, 1). The hole at (1, 1)
    // takes no index.
    ASSERT_EQ(s.size(), 5u);  // one hole
    EXPECT_EQ(s[0].position, int2(0, 0));
    EXPECT_EQ(s[0].chip, "SimpleChip");
    EXPECT_EQ(s[1].chip, "Stone");
    EXPECT_EQ(s[2].color_id, 2);
    EXPECT_EQ(s[3].position, int2(0, 1));
    EXPECT_TRUE(s[3].generator);
    // A generator cell starts with a plain chip as well, while the obstacle at index 4 has an
    // empty chip key.
    EXPECT_EQ(s[3].chip, "SimpleChip");
    EXPECT_EQ(s[4].position, int2(2, 1));
    EXPECT_EQ(s[4].block_type, "Block");
    EXPECT_EQ(s[4].block_level, 2);
    EXPECT_EQ(s[4].chip, "");
}

TEST(LevelFiles, EachBrokenFieldIsReportedWithItsFieldAndReason) {
    // Some cases also fix what must stay unsaid. With width 13 the rows are still 3 cells long,
    // and with height 0 there are still two rows, yet just the size itself may be reported. The
    // two huge limits do not fit an int and must be quoted as written: 2^64-1 narrowed to a signed
    // number would read as -1. Places in the board count rows from the top, but cells count from
    // the bottom, so the fourth character of board[1] is cell (3, 0).
    const std::vector<Case> cases = {
        {"width 13", [](auto& j) { j["width"] = 13; }, "width", "must be 1 to 12, is 13"},
        {"height 0", [](auto& j) { j["height"] = 0; }, "height", "must be 1 to 12, is 0"},
        {"width text", [](auto& j) { j["width"] = "3"; }, "width", "whole number"},
        {"colours 7", [](auto& j) { j["colorCount"] = 7; }, "colorCount", "must be 3 to 6, is 7"},
        {"colours 2", [](auto& j) { j["colorCount"] = 2; }, "colorCount", "must be 3 to 6, is 2"},
        {"no limit", [](auto& j) { j.erase("limit"); }, "limit", "is missing"},
        {"limit 0", [](auto& j) { j["limit"] = 0; }, "limit", "must be 1 to 500, is 0"},
        {"limit 501", [](auto& j) { j["limit"] = 501; }, "limit", "must be 1 to 500, is 501"},
        {"limit 10^12", [](auto& j) { j["limit"] = 1000000000000LL; }, "limit",
         "must be 1 to 500, is 1000000000000"},
        {"limit 2^64-1", [](auto& j) { j["limit"] = 18446744073709551615ULL; }, "limit",
         "must be 1 to 500, is 18446744073709551615"},
        {"limit 2.5", [](auto& j) { j["limit"] = 2.5; }, "limit", "must be 1 to 500, is 2.5"},
        {"only obstacles",
         [](auto& j) {
             // Four cells, each with an obstacle: the board is not empty, but no cell could hold a
             // chip.
             j["board"] = {"##.", ".##"};
         },
         "board", "no cell a chip can stand in"},
        {"one cell",
         [](auto& j) {
             // The sizes shrink along with the board; otherwise the row length or the row count
             // would be reported instead.
             j["width"] = 1;
             j["height"] = 1;
             j["board"] = {"^"};
         },
         "board", "no match can ever be made"},
        {"no line of three",
         [](auto& j) {
             // The hole breaks the top row, the obstacle breaks the bottom row, and two rows are
             // too few for a column of three.
             j["board"] = {"^.^", "o#o"};
         },
         "board", "no match can ever be made"},
        {"negative star", [](auto& j) { j["firstStarScore"] = -1; }, "firstStarScore", "0 or more"},
        {"stars descending", [](auto& j) { j["thirdStarScore"] = 15; }, "thirdStarScore",
         "above secondStarScore (20)"},
        {"cell outside", [](auto& j) { j["board"][1] = "os2o"; }, "board[1]",
         "cell (3, 0) lies outside the board of width 3"},
        {"row short", [](auto& j) { j["board"][0] = "^."; }, "board[0]", "has 2 cells, width is 3"},
        {"rows", [](auto& j) { j["board"].push_back("ooo"); }, "board", "has 3 rows, height is 2"},
        {"unknown char", [](auto& j) { j["board"][1] = "oQ2"; }, "board[1][1]",
         "unknown character 'Q'"},
        {"unknown chip", [](auto& j) { j["legend"]["s"]["chip"] = "Rock"; }, "legend.s.chip",
         "unknown chip kind \"Rock\""},
        {"unknown block", [](auto& j) { j["legend"]["a"]["block_type"] = "Ice"; },
         "legend.a.block_type", "unknown block type \"Ice\""},
        {"block level 3", [](auto& j) { j["legend"]["a"]["block_level"] = 3; },
         "legend.a.block_level", "must be 0 to 2, is 3"},
        {"colour group 7", [](auto& j) { j["legend"]["2"]["color_id"] = 7; }, "legend.2.color_id",
         "must be 0 to 6, is 7"},
        {"built-in redefined",
         [](auto& j) {
             // Nested braces of a name and a value make a JSON object; braces around plain
             // strings, as used for the boards, make a list.
             j["legend"]["o"] = {{"chip", "Stone"}};
         },
         "legend.o", "built-in"},
        {"long key", [](auto& j) { j["legend"]["ab"] = nlohmann::json::object(); }, "legend.ab",
         "one visible character"},
        {"typo", [](auto& j) { j["limmit"] = 5; }, "limmit", "not a known field"},
        {"legend typo", [](auto& j) { j["legend"]["s"]["chips"] = "Stone"; }, "legend.s.chips",
         "not a known field"},
        {"all holes",
         [](auto& j) {
             j["board"] = {"...", "..."};
         },
         "board", "has no cells"},
        {"board text", [](auto& j) { j["board"] = "ooo"; }, "board", "list of rows"},
    };
    ExpectEachRefused(cases);
}

TEST(LevelFiles, GoalsAndDropExitsAreRead) {
    std::vector<LoadProblem> problems;
    nlohmann::json j = Good();
    auto p = ParseLevel(j.dump(), "plain.json", Rules(), problems);
    ASSERT_TRUE(p);
    EXPECT_TRUE(p->goals.empty());
    // A level without a goals list is played for score, which does not count as a board goal.
    EXPECT_TRUE(p->HasGoal("score"));
    EXPECT_FALSE(p->HasBoardGoal());
    // No exit marked: the bottom row is the exit row.
    for (const SlotSettings& s : *p->slots)
        EXPECT_EQ(s.sugarDropSlot, s.position.y == 0) << s.position.ToString();

    // Both goals can be served by this board: the crate 'a' at (2, 1) is still there, and so is
    // the generator at (0, 1).
    j["goals"] = {"crates", "drops"};
    j["targetSugarDropsCount"] = 4;
    j["sugarDropRate"] = 0.5;
    j["legend"]["e"] = {{"sugarDropSlot", true}};
    // The second row is y = 0, so 'e' puts the marked exit at (1, 0). The exits of (0, 0) and (2,
    // 0), which the default gave, must then be gone.
    j["board"][1] = "oes";
    p = ParseLevel(j.dump(), "goals.json", Rules(), problems);
    ASSERT_TRUE(p) << (problems.empty() ? "" : problems[0].ToString());
    EXPECT_EQ(p->goals, (std::vector<std::string>{"crates", "drops"}));
    EXPECT_FALSE(p->HasGoal("score"));
    EXPECT_TRUE(p->HasBoardGoal());
    EXPECT_EQ(p->targetSugarDropsCount, 4);
    EXPECT_FLOAT_EQ(p->sugarDropRate, 0.5f);
    // A marked exit replaces the bottom row.
    for (const SlotSettings& s : *p->slots)
        EXPECT_EQ(s.sugarDropSlot, s.position == int2(1, 0)) << s.position.ToString();
}

TEST(LevelFiles, AGoalTheBoardCannotServeIsReported) {
    // Sets up a valid drops goal, so that each case using it has one thing left to break. It has
    // to run first, since some cases undo part of what it writes.
    auto drops = [](nlohmann::json& j) {
        j["goals"] = {"drops"};
        j["targetSugarDropsCount"] = 3;
    };
    const std::vector<Case> cases = {
        {"unknown goal",
         [](auto& j) {
             // The known goal in front shows that the reported index is that of the bad entry:
             // goals[1], not goals[0].
             j["goals"] = {"score", "stars"};
         },
         "goals[1]", "unknown goal \"stars\""},
        {"goal twice",
         [](auto& j) {
             j["goals"] = {"crates", "crates"};
         },
         "goals[1]", "listed twice"},
        {"goals text", [](auto& j) { j["goals"] = "crates"; }, "goals", "must be a list"},
        {"goals empty", [](auto& j) { j["goals"] = nlohmann::json::array(); }, "goals",
         "must be a list"},
        {"goal number", [](auto& j) { j["goals"] = {1}; }, "goals[0]", "name of a goal"},
        {"crates without crates",
         [](auto& j) {
             j["goals"] = {"crates"};
             // Swaps the one crate of the good board for a plain cell.
             j["board"][0] = "^.o";
         },
         "goals[0]", "needs crates"},
        {"drops without generator",
         [&](auto& j) {
             drops(j);
             j["board"][0] = "o.a";
         },
         "goals[0]", "needs a generator"},
        {"drops without exit",
         [&](auto& j) {
             drops(j);
             // Removes the whole bottom row, and with it the default exits. The generator is then
             // the one cell left that can hold a chip, so no match is possible either; the goal's
             // problem must still be the single one reported.
             j["board"][1] = "...";
         },
         "goals[0]", "needs a drop exit"},
        {"drops without a count",
         [&](auto& j) {
             drops(j);
             j.erase("targetSugarDropsCount");
         },
         "targetSugarDropsCount", "1 or more"},
        {"drop rate", [](auto& j) { j["sugarDropRate"] = 1.5; }, "sugarDropRate", "at most 1"},
        {"exit flag text", [](auto& j) { j["legend"]["s"]["sugarDropSlot"] = "yes"; },
         "legend.s.sugarDropSlot", "true or false"},
    };
    ExpectEachRefused(cases);
}

// The board is {"^.a", "os2"}: (1, 1) is a hole.
TEST(LevelFiles, JellyLiesOnTheCellsItsPictureMarks) {
    nlohmann::json j = Good();
    j["goals"] = {"jelly"};
    // Drawn like the board, top row first: the 2 lies on (0, 1) and the 1 on (1, 0).
    j["jelly"] = {"2..", ".1."};
    std::vector<LoadProblem> problems;
    auto p = ParseLevel(j.dump(), "jelly.json", Rules(), problems);
    ASSERT_TRUE(p) << (problems.empty() ? "" : problems[0].ToString());
    // The loop visits the cells that exist, so a marked cell absent from the list would go
    // unnoticed there. The sum, 2 + 1 = 3, catches that.
    int coats = 0;
    for (const SlotSettings& s : *p->slots) {
        const int want = s.position == int2(0, 1) ? 2 : s.position == int2(1, 0) ? 1 : 0;
        EXPECT_EQ(s.jelly, want) << s.position.ToString();
        coats += s.jelly;
    }
    EXPECT_EQ(coats, 3);
}

TEST(LevelFiles, JellyTheBoardCannotHoldIsReported) {
    const std::vector<Case> cases = {
        {"jelly goal without jelly", [](auto& j) { j["goals"] = {"jelly"}; }, "goals[0]",
         "needs jelly"},
        {"jelly picture all empty",
         [](auto& j) {
             j["goals"] = {"jelly"};
             // An empty picture is valid in itself; it is the goal that cannot be served.
             j["jelly"] = {"...", "..."};
         },
         "goals[0]", "needs jelly"},
        {"three coats",
         [](auto& j) {
             j["jelly"] = {"3..", "..."};
         },
         "jelly[0][0]", "1 or 2 coats, is 3"},
        {"no coats",
         [](auto& j) {
             // In a level file '.' stands for no jelly and the digit 0 is refused, unlike in the
             // picture TestWorld::Jelly takes.
             j["jelly"] = {"...", "0.."};
         },
         "jelly[1][0]", "1 or 2 coats, is 0"},
        {"jelly on a hole",
         [](auto& j) {
             // Row 0 and column 1 of the picture are cell (1, 1), the hole: the field counts from
             // the top, the reason from the bottom.
             j["jelly"] = {".1.", "..."};
         },
         "jelly[0][1]", "jelly on a hole at (1, 1)"},
        {"unknown character",
         [](auto& j) {
             j["jelly"] = {"..x", "..."};
         },
         "jelly[0][2]", "unknown character 'x'"},
        {"a row short",
         [](auto& j) {
             j["jelly"] = {"..", "..."};
         },
         "jelly[0]", "has 2 cells, width is 3"},
        {"a row missing", [](auto& j) { j["jelly"] = {"..."}; }, "jelly",
         "has 1 rows, height is 2"},
        {"jelly text", [](auto& j) { j["jelly"] = "1"; }, "jelly", "list of rows"},
    };
    ExpectEachRefused(cases);
}

// "m" is moss, "a" a crate.
TEST(LevelFiles, MossIsAnObstacleOfItsOwnForTheClearGoal) {
    nlohmann::json j = Good();
    j["goals"] = {"clear"};
    j["legend"]["m"] = {{"block_type", "Moss"}};
    // Puts the crate on (0, 0) and the moss on (1, 0). The top row stays free of obstacles, so a
    // match of three remains possible there.
    j["board"] = {"^oo", "am2"};
    std::vector<LoadProblem> problems;
    auto p = ParseLevel(j.dump(), "moss.json", Rules(), problems);
    ASSERT_TRUE(p) << (problems.empty() ? "" : problems[0].ToString());
    int moss = 0, crates = 0;
    for (const SlotSettings& s : *p->slots) {
        // The test for moss and the one for crates each add 0 or 1. Both sums must be 1, so
        // neither kind may be counted as the other.
        moss += s.HasMoss();
        crates += s.HasCrate();
    }
    EXPECT_EQ(moss, 1);
    EXPECT_EQ(crates, 1);
    EXPECT_TRUE(p->HasBoardGoal());
}

TEST(LevelFiles, MossWhereItCannotLieIsReported) {
    // Defines 'm' as moss with the extra settings of the case and places it at (1, 0). The entry
    // is taken by value, so the block type can be added to it here.
    auto withMoss = [](nlohmann::json& j, nlohmann::json entry) {
        entry["block_type"] = "Moss";
        j["legend"]["m"] = entry;
        j["board"] = {"^.a", "om2"};
    };
    const std::vector<Case> cases = {
        {"clear goal without moss", [](auto& j) { j["goals"] = {"clear"}; }, "goals[0]",
         "the \"clear\" goal needs moss"},
        // A crate is no moss.
        {"clear goal over crates only",
         [](auto& j) {
             j["goals"] = {"score", "clear"};
         },
         "goals[1]", "needs moss"},
        {"crates goal over moss only",
         [&](auto& j) {
             withMoss(j, nlohmann::json::object());
             // Must follow withMoss, which writes a board of its own. That board holds the crate
             // 'a', which would serve the crates goal and leave nothing to report.
             j["board"] = {"^.o", "om2"};
             j["goals"] = {"crates"};
         },
         "goals[0]", "needs crates"},
        {"moss on a generator",
         [&](auto& j) {
             withMoss(j, {{"generator", true}});
         },
         "legend.m.generator", "moss cannot lie on a generator cell"},
        {"moss on a drop exit",
         [&](auto& j) {
             withMoss(j, {{"sugarDropSlot", true}});
         },
         "legend.m.sugarDropSlot", "moss cannot lie on a drop exit"},
        {"moss of two hits",
         [&](auto& j) {
             withMoss(j, {{"block_level", 1}});
         },
         "legend.m.block_level", "one level only"},
    };
    ExpectEachRefused(cases);
}

TEST(LevelFiles, ColourOrdersAreRead) {
    nlohmann::json j = Good();
    j["goals"] = {"collect"};
    // Colour names are read without regard to case, and the order of the list is kept: "red"
    // becomes 0 and "Blue" becomes 2.
    j["orders"] =
        nlohmann::json::parse(R"([{"color": "red", "count": 20}, {"color": "Blue", "count": 15}])");
    std::vector<LoadProblem> problems;
    auto p = ParseLevel(j.dump(), "orders.json", Rules(), problems);
    ASSERT_TRUE(p) << (problems.empty() ? "" : problems[0].ToString());
    ASSERT_EQ(p->orders.size(), 2u);
    EXPECT_EQ(p->orders[0].color, 0);
    EXPECT_EQ(p->orders[0].count, 20);
    EXPECT_EQ(p->orders[1].color, 2);
    EXPECT_EQ(p->orders[1].count, 15);
}

TEST(LevelFiles, ColourOrdersTheLevelCannotServeAreReported) {
    // Makes the change for a case from the text of its orders. The collect goal is set along with
    // it, as orders without that goal are a problem of their own.
    auto orders = [](const char* text) {
        // The text is captured by value because the returned function runs after this call has
        // ended. The pointer stays valid, since the texts passed in are string literals.
        return [text](nlohmann::json& j) {
            j["goals"] = {"collect"};
            j["orders"] = nlohmann::json::parse(text);
        };
    };
    // "red" and "RED" are the same colour, so the second is a repeat. Five different colours are
    // one too many for the good level's colorCount of 4, and that is reported on the whole list,
    // not on one entry.
    const std::vector<Case> cases = {
        {"collect without orders", [](auto& j) { j["goals"] = {"collect"}; }, "goals[0]",
         "needs \"orders\""},
        {"orders without collect",
         [](auto& j) { j["orders"] = nlohmann::json::parse(R"([{"color": "red", "count": 2}])"); },
         "orders", "without the \"collect\" goal"},
        {"count zero", orders(R"([{"color": "red", "count": 0}])"), "orders[0].count", "1 or more"},
        {"count negative", orders(R"([{"color": "red", "count": -4}])"), "orders[0].count",
         "1 or more"},
        {"unknown colour", orders(R"([{"color": "pink", "count": 4}])"), "orders[0].color",
         "unknown colour \"pink\""},
        {"colour twice", orders(R"([{"color": "red", "count": 4}, {"color": "RED", "count": 2}])"),
         "orders[1].color", "ordered twice"},
        {"more colours than the level has",
         orders(R"([{"color": "red", "count": 1}, {"color": "green", "count": 1},
                    {"color": "blue", "count": 1}, {"color": "yellow", "count": 1},
                    {"color": "purple", "count": 1}])"),
         "orders", "orders 5 colours, the level has only 4"},
        {"orders empty", orders("[]"), "orders", "must be a list"},
        {"order text", orders(R"(["red"])"), "orders[0]", "must be an object"},
        {"order field unknown", orders(R"([{"color": "red", "count": 1, "size": 2}])"),
         "orders[0].size", "not a known field"},
    };
    ExpectEachRefused(cases);
}

TEST(LevelFiles, BadJsonIsReportedWithItsPlace) {
    std::vector<LoadProblem> problems;
    // The value of "height" is absent in the third line of the text, which is the line the reason
    // has to name.
    EXPECT_FALSE(ParseLevel("{\n  \"width\": 3,\n  \"height\": }", "bad.json", Rules(), problems));
    ASSERT_EQ(problems.size(), 1u);
    // rfind with start 0 can match at the beginning alone, so this tests how the message starts.
    EXPECT_EQ(problems[0].ToString().rfind("bad.json: file: is not valid JSON", 0), 0u)
        << problems[0].ToString();
    EXPECT_NE(problems[0].reason.find("line 3"), std::string::npos) << problems[0].reason;

    // Empties the list so that the count below is for the second text alone. That text is valid
    // JSON but a list where an object is needed, so the problem again belongs to the file as a
    // whole.
    problems.clear();
    EXPECT_FALSE(ParseLevel("[1, 2]", "list.json", Rules(), problems));
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0].field, "file");
}

TEST(LevelFiles, EveryProblemOfAFileIsListed) {
    nlohmann::json j = Good();
    // Three faults in unrelated fields: the parser must go on after the first. The names are
    // gathered in a set, so the order of reporting does not matter.
    j["width"] = 13;
    j["limit"] = 0;
    j["legend"]["s"]["chip"] = "Rock";
    std::vector<LoadProblem> problems;
    EXPECT_FALSE(ParseLevel(j.dump(), "lvl.json", Rules(), problems));
    std::set<std::string> fields;
    for (auto& p : problems) fields.insert(p.field);
    EXPECT_EQ(fields, (std::set<std::string>{"width", "limit", "legend.s.chip"}));
}

TEST(LevelFiles, TheShippedLevelsAreValidAndVaried) {
    LevelSet set = ReadLevelDirectory(LevelsDir(), Rules());
    // ADD_FAILURE does not stop the test, so every problem of the shipped files is shown in one
    // run.
    for (const auto& p : set.problems) ADD_FAILURE() << p.ToString();
    ASSERT_GE(set.profiles.size(), 5u);
    std::set<int> colours;
    bool holes = false;
    std::set<int> blockLevels;
    for (const auto& p : set.profiles) {
        ASSERT_TRUE(p);
        colours.insert(p->colorCount);
        // Holes are not in the cell list, so fewer cells than width times height means at least
        // one hole.
        holes = holes || static_cast<int>(p->slots->size()) < p->width * p->height;
        bool generator = false;
        for (const SlotSettings& s : *p->slots) {
            // The level is taken from cells with an obstacle; a plain cell's value would say
            // nothing about how varied the obstacles are.
            if (!s.block_type.empty()) blockLevels.insert(s.block_level);
            generator = generator || s.generator;
        }
        EXPECT_TRUE(generator) << "level " << p->levelID << " has no generator";
        // Within reach: a match of three is 9 points, a cascade or a bomb
        // several times that; a first star over 60 points a move asks for
        // luck rather than play. (That each level is won at all is the bot's
        // to show: tests/app/every_level_won_test.sh.)
        EXPECT_LE(p->firstStarScore, 60 * p->limit) << "level " << p->levelID;
    }
    EXPECT_GE(colours.size(), 3u);
    EXPECT_TRUE(holes);
    // Compared as a whole: the shipped levels together must use each of the levels 0, 1 and 2, and
    // no other.
    EXPECT_EQ(blockLevels, (std::set<int>{0, 1, 2}));
    // File names sort in map order.
    EXPECT_EQ(fs::path(set.files.front()).filename(), "001.json");
}

namespace {

// A board's open cells moved to the corner of their bounding box, the same
// for a board and its mirror image: a shape drawn a row lower or the other
// way round is the same shape to a player.
std::set<std::pair<int, int>> Shape(const LevelProfile& p) {
    // The minima start at or beyond the last cell and the maximum at 0, so the first cell visited
    // sets the minima. No largest y is needed, as boards are mirrored left to right and not top to
    // bottom.
    int minX = p.width, minY = p.height, maxX = 0;
    for (const SlotSettings& s : *p.slots) {
        minX = std::min(minX, s.position.x);
        minY = std::min(minY, s.position.y);
        maxX = std::max(maxX, s.position.x);
    }
    std::set<std::pair<int, int>> shape, mirrored;
    for (const SlotSettings& s : *p.slots) {
        shape.insert({s.position.x - minX, s.position.y - minY});
        // Counts x back from the rightmost cell, which lands on 0. With maxX = 2, the cells 0 and
        // 1 of a row become 2 and 1.
        mirrored.insert({maxX - s.position.x, s.position.y - minY});
    }
    // A board and its mirror image produce the same two sets in swapped roles, so taking the
    // smaller gives both the same answer. For "oo." under two full rows the plain set begins with
    // (0, 0) and the mirrored one with (0, 1), so the plain set is returned; for ".oo" it is the
    // mirrored set, which is equal to it.
    return std::min(shape, mirrored);
}

// A level without a goals list equals one that lists just "score", and the order of goals is
// ignored.
std::set<std::string> Goals(const LevelProfile& p) {
    if (p.goals.empty()) return {"score"};
    return {p.goals.begin(), p.goals.end()};
}

// The good level on another board, a JSON list of rows of plain characters.
std::shared_ptr<LevelProfile> OnBoard(const char* board) {
    // The sizes are taken from the picture, the width from its first row, so the list needs at
    // least one row. With the legend erased, the picture can use the built-in characters alone. A
    // refused board fails the test and returns null, which callers check before going on.
    nlohmann::json j = Good();
    j["board"] = nlohmann::json::parse(board);
    j["width"] = j["board"][0].get<std::string>().size();
    j["height"] = j["board"].size();
    j.erase("legend");
    std::vector<LoadProblem> problems;
    auto p = ParseLevel(j.dump(), "lvl.json", Rules(), problems);
    EXPECT_TRUE(p) << board << (problems.empty() ? "" : ": " + problems[0].ToString());
    return p;
}

}  // namespace

TEST(LevelFiles, NoTwoShippedLevelsShareTheirShapeAndTheirGoals) {
    LevelSet set = ReadLevelDirectory(LevelsDir(), Rules());
    // Stops here if a file did not load, since the profiles are dereferenced below and matched to
    // their files by index.
    ASSERT_TRUE(set.problems.empty());
    std::map<std::pair<std::set<std::pair<int, int>>, std::set<std::string>>, std::string> seen;
    for (std::size_t i = 0; i < set.profiles.size(); ++i) {
        const std::string file = fs::path(set.files[i]).filename().string();
        // When the key is already there, emplace changes nothing and `it` points at the earlier
        // entry, which gives the message the name of the first file.
        auto [it, fresh] =
            seen.emplace(std::pair{Shape(*set.profiles[i]), Goals(*set.profiles[i])}, file);
        EXPECT_TRUE(fresh) << file << " has the shape and the goals of " << it->second;
    }
}

// The check above, on boards that differ only where it must look.
TEST(LevelFiles, TheShapeOfABoardIsItsOpenCellsWhereverTheyStand) {
    auto profile = OnBoard;
    struct Pair {
        const char *a, *b;
        bool same;
    };
    // The first pair differs in its width of 4 against 3, which is not part of a shape. In the
    // last pair one cell has an obstacle: it is still a cell, so the shapes are equal.
    for (const Pair& c : {
             Pair{R"(["^^^.", "ooo.", "oo.."])", R"(["^^^", "ooo", "oo."])", true},  // moved
             Pair{R"(["^^^", "ooo", "oo."])", R"(["^^^", "ooo", ".oo"])", true},     // mirrored
             Pair{R"(["^^^", "ooo", "oo."])", R"(["^^^", "ooo", "o.o"])", false},    // a hole moved
             Pair{R"(["^^^", "ooo", "oo."])", R"(["^^^", "oo.", "ooo"])", false},    // turned over
             Pair{R"(["^^^", "o#o", "ooo"])", R"(["^^^", "ooo", "ooo"])", true},  // a crate is open
         }) {
        auto a = profile(c.a), b = profile(c.b);
        ASSERT_TRUE(a && b);
        EXPECT_EQ(Shape(*a) == Shape(*b), c.same) << c.a << " and " << c.b;
    }
}

// Islands: pieces that touch only at a corner stay apart, as no chip slides
// past a corner with holes on both sides and no match runs diagonally.
TEST(LevelFiles, TheBoardFallsIntoThePiecesItsHolesCut) {
    // In the third case the full bottom row joins the two halves that the second case keeps apart.
    // In the fourth, (2, 2) and (3, 1) touch at a corner and do not join. The columns of the last
    // case are three cells high, so each piece can still hold a match.
    const struct {
        const char* board;
        int pieces;
    } cases[] = {
        {R"(["^^^^^^^", "ooooooo"])", 1},
        {R"(["^^^.^^^", "ooo.ooo"])", 2},
        {R"(["^^^.^^^", "ooooooo"])", 1},
        {R"(["^^^...", "ooo...", "...^^^", "...ooo"])", 2},
        {R"(["^^^", "ooo", "...", "^^^", "ooo"])", 2},
        {R"(["^.^.^", "o.o.o", "o.o.o"])", 3},
    };
    for (const auto& c : cases) {
        auto p = OnBoard(c.board);
        ASSERT_TRUE(p);
        EXPECT_EQ(p->Pieces(), c.pieces) << c.board;
    }
}

TEST(LevelFiles, ABrokenFileIsLeftOutAndTheOthersKeepTheirNumbers) {
    TempDir dir;
    nlohmann::json one = Good(), three = Good();
    // A limit other than the good level's 5 shows below which file ended up under number 3.
    three["limit"] = 33;
    nlohmann::json two = Good();
    two["width"] = 13;
    dir.Write("001.json", one.dump(2));
    dir.Write("002.json", two.dump(2));
    dir.Write("003.json", three.dump(2));
    dir.Write("notes.txt", "not a level");

    LevelSet set = ReadLevelDirectory(dir.levels(), Rules());
    // The broken file still counts as a file, while notes.txt does not.
    ASSERT_EQ(set.files.size(), 3u);
    ASSERT_EQ(set.problems.size(), 1u);
    EXPECT_NE(set.problems[0].path.find("002.json"), std::string::npos);

    // Made before the levels are registered, because a new TestWorld resets the static state.
    TestWorld w;
    RegisterLevels(w.scene, set);
    EXPECT_EQ(Level::all.size(), 2u);
    // Number 2 stays free: the third file keeps 3 and does not move up into the gap.
    EXPECT_EQ(Level::all.count(2), 0u);
    EXPECT_EQ(Level::all.at(1)->limit, 5);
    EXPECT_EQ(Level::all.at(3)->limit, 33);
    EXPECT_EQ(Level::all.at(3)->level, 3);
    // The object named "Levels" has to be gone after one frame; the registered levels are looked
    // up above before that frame runs.
    w.Step();
    EXPECT_EQ(w.scene.FindByName("Levels"), nullptr);
}

TEST(LevelCheckCommand, PassesOnTheShippedLevels) {
    std::ostringstream out;
    EXPECT_EQ(CheckLevels(LevelsDir(), out), 0) << out.str();
    // Warnings leave a level valid; nothing else may be printed but the summary.
    const std::string n = std::to_string(ListLevelFiles(LevelsDir()).size());
    std::istringstream lines(out.str());
    std::string last;
    for (std::string line; std::getline(lines, line);) {
        // Looks at the line before the current one, so the final line, the summary, is never held
        // to be a warning.
        if (!last.empty()) {
            EXPECT_NE(last.find(": warning: "), std::string::npos) << last;
        }
        last = line;
    }
    EXPECT_EQ(last, n + " files, " + n + " levels valid");
}

TEST(LevelCheckCommand, WarnsWithoutFailing) {
    TempDir dir;
    nlohmann::json j = Good();
    // Rebuilds the board as full rows of plain cells in the level's own size. That is valid, but
    // nothing refills it, which earns the warning while the result stays 0.
    j["board"] = nlohmann::json::array();
    for (int y = 0; y < j["height"].get<int>(); ++y)
        j["board"].push_back(std::string(static_cast<std::size_t>(j["width"].get<int>()), 'o'));
    dir.Write("001.json", j.dump());
    std::ostringstream out;
    // The rules file is passed explicitly, as this temporary folder has none beside its levels.
    EXPECT_EQ(CheckLevels(dir.levels(), TestWorld::AssetPath("rules.json"), out), 0) << out.str();
    EXPECT_NE(out.str().find("001.json: board: warning: no generator cell"), std::string::npos)
        << out.str();
}

TEST(LevelCheckCommand, NamesTheFileAndFieldOfABrokenCopy) {
    TempDir dir;
    fs::copy(LevelsDir(), dir.levels(),
             fs::copy_options::overwrite_existing | fs::copy_options::recursive);
    // The command called without a rules path takes the rules.json next to the levels folder, so
    // the copy needs one there.
    fs::copy(TestWorld::AssetPath("rules.json"), dir.path / "rules.json");
    nlohmann::json j;
    // The temporary stream is closed after this statement, before the same file is overwritten
    // below.
    std::ifstream(dir.path / "levels" / "003.json") >> j;
    j["width"] = 13;
    dir.Write("003.json", j.dump(2));
    std::ostringstream out;
    // The trailing slash must not upset the search for the rules file, nor show up as a double
    // slash in the printed path.
    EXPECT_EQ(CheckLevels(dir.levels() + "/", out), 1);
    const std::size_t n = ListLevelFiles(dir.levels()).size();
    // Warnings of the shipped levels are left out, so what remains is the one error and the
    // summary. The broken file is part of the total but not of the valid ones: n files, n - 1
    // valid.
    std::vector<std::string> errors;
    std::istringstream lines(out.str());
    for (std::string line; std::getline(lines, line);)
        if (line.find(": warning: ") == std::string::npos) errors.push_back(line);
    EXPECT_EQ(errors,
              (std::vector<std::string>{
                  (dir.path / "levels" / "003.json").string() + ": width: must be 1 to 12, is 13",
                  std::to_string(n) + " files, " + std::to_string(n - 1) + " levels valid"}));
}

TEST(LevelCheckCommand, KindsComeFromTheRulesFile) {
    TempDir dir;
    nlohmann::json j = Good();
    dir.Write("001.json", j.dump());
    // These rules have no "Stone", which the good level's legend uses. The level that passes
    // elsewhere must fail here, which shows that the kinds are read from this file.
    std::ofstream(dir.path / "rules.json") << R"({"chipInfos": [
        {"name": "SimpleChip", "contentName": "SimpleChip"},
        {"name": "SimpleBomb", "contentName": "SimpleBomb"},
        {"name": "CrossBomb", "contentName": "CrossBomb"}],
        "combinations": [], "mixes": []})";
    std::ostringstream out;
    EXPECT_EQ(CheckLevels(dir.levels(), out), 1);
    EXPECT_NE(out.str().find("001.json: legend.s.chip: unknown chip kind \"Stone\""),
              std::string::npos)
        << out.str();
}

TEST(LevelCheckCommand, AMissingOrEmptyFolderFails) {
    TempDir dir;
    std::ostringstream out;
    // An empty folder and one that does not exist both return 1, but with different messages. Each
    // call writes to its own stream, so neither message can stand in for the other.
    EXPECT_EQ(CheckLevels(dir.levels(), TestWorld::AssetPath("rules.json"), out), 1);
    EXPECT_NE(out.str().find("holds no level files"), std::string::npos) << out.str();
    std::ostringstream out2;
    EXPECT_EQ(
        CheckLevels((dir.path / "nowhere").string(), TestWorld::AssetPath("rules.json"), out2), 1);
    EXPECT_NE(out2.str().find("nowhere: folder:"), std::string::npos) << out2.str();
}

}  // namespace

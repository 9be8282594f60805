// Recorded games: what the recorder writes, that a recording plays back
// exactly, and that a changed or foreign file is caught and named.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "platform/GameProcess.h"

namespace {

using Result = test::GameProcess;
using test::ReadFile;

// Each helper runs the game as a separate process in the fixture's dir, so the tests see just its
// exit code, its two output streams and the files it leaves there.
class Replay : public test::GameTest {
  protected:
    Result Match3(const std::string& args) { return test::RunGame(args, dir); }

    // A recording of level 2 (seed 1, a game of more than five moves), made once per test.
    nlohmann::json Recorded(const std::filesystem::path& file) {
        Result r = Match3("--record " + file.string() + " --level 2 --seed 1");
        // EXPECT rather than ASSERT, since gtest's ASSERT macros return without a value and cannot
        // be used in a function that returns one. After a failed run the parse below is still
        // tried.
        EXPECT_EQ(r.code, 0) << r.err;
        return nlohmann::json::parse(ReadFile(file));
    }

    std::filesystem::path Write(const std::string& name, const std::string& text) {
        const auto p = dir / name;
        // The temporary stream is closed at the end of this statement, so the whole text is on
        // disk before a game is started on the path. Binary mode keeps the bytes as given.
        std::ofstream(p, std::ios::binary) << text;
        return p;
    }
};

TEST_F(Replay, ARecordedGamePlaysBackMoveByMoveAndEveryMoveCameOnAQuietBoard) {
    const auto file = dir / "game.json";
    const nlohmann::json j = Recorded(file);
    // Without a move, the loop below would check nothing and pass.
    ASSERT_FALSE(j["moves"].empty());
    // Every move was taken and counted, so the moves left are the limit less the moves made.
    const int limit = 22;
    // With 9 moves recorded, for example, the outcome must say 13 left.
    EXPECT_EQ(j["outcome"]["movesLeft"].get<int>() + static_cast<int>(j["moves"].size()), limit);
    int movesLeft = limit;
    // A move's movesLeft is the count before that move is made: 22 for the first, 21 for the
    // second. The postfix decrement compares first and lowers afterwards.
    for (const auto& m : j["moves"]) EXPECT_EQ(m["movesLeft"].get<int>(), movesLeft--);
    // The replay checks at every move that the board was quiet with no match
    // waiting, that the move was accepted, and the outcome.
    Result r = Match3("--replay " + file.string());
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_NE(r.out.find("passed"), std::string::npos) << r.out;
}

TEST_F(Replay, TheSameGameRecordedWithDrawingGivesTheSameFile) {
    const auto plain = dir / "plain.json";
    const auto drawn = dir / "drawn.json";
    Recorded(plain);
    // The same level and seed as in Recorded, but played through the autoplay options at a size of
    // 90x160. Anything in the recording that depended on how the game was run would show up in the
    // byte comparison below.
    Result r = Match3("--headless --autoplay --silent --size 90x160 --level 2 --seed 1 --record " +
                      drawn.string() + " --data-dir " + dir.string());
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(ReadFile(plain), ReadFile(drawn));
}

TEST_F(Replay, AChangedRecordingFailsAndNamesTheFirstDifference) {
    const auto file = dir / "game.json";
    const nlohmann::json original = Recorded(file);
    // Must come before the indexing: the json is const here, and reading a const array past its
    // end is undefined. The cases below reach as far as moves[3].
    ASSERT_GE(original["moves"].size(), 5u);
    // Taken from the recording, so the expected message follows the game if its timing changes.
    const std::string frame3 = std::to_string(original["moves"][2]["frame"].get<int>());
    struct Case {
        const char* what;
        std::function<void(nlohmann::json&)> change;
        std::string message;
    };
    // Messages count moves from 1 while the array counts from 0, so a change to moves[2] is
    // reported as move 3.
    const Case cases[] = {
        {"move 3 dragged off the board",
         [](nlohmann::json& j) {
             // Cell (0, 0) dragged Left has no neighbour to swap with, whatever the board holds,
             // so this move fails in any recording.
             j["moves"][2]["cell"] = {0, 0};
             j["moves"][2]["direction"] = "Left";
         },
         "move 3 (frame " + frame3 + ", cell (0, 0), Left) was not accepted"},
        {"the score before move 4",
         [](nlohmann::json& j) { j["moves"][3]["score"] = j["moves"][3]["score"].get<int>() + 5; },
         "before move 4 (frame"},
        {"move 2 made earlier", [](nlohmann::json& j) { j["moves"][1]["frame"] = 1; },
         "move 2 (frame 1,"},
        {"the outcome's score",
         [](nlohmann::json& j) { j["outcome"]["score"] = j["outcome"]["score"].get<int>() + 1; },
         "the outcome is"},
        {"a move dropped at the end",
         [](nlohmann::json& j) { j["moves"].erase(j["moves"].size() - 1); },
         "the level did not end within 150 s after the last recorded move"},
    };
    for (const Case& c : cases) {
        // A fresh copy for each case, so a replay meets one change at a time and the first
        // difference it names is the one made here.
        nlohmann::json changed = original;
        c.change(changed);
        const auto p = Write("changed.json", changed.dump(1));
        Result r = Match3("--replay " + p.string());
        // Code 1 means that the recording was read and played but came out differently; a file
        // refused as unusable gives 2, as the next test expects.
        EXPECT_EQ(r.code, 1) << c.what;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << c.what << "\n" << r.err;
    }
}

TEST_F(Replay, AFileThatIsNoReplayOfTheseLevelsIsRefusedWithItsReason) {
    const nlohmann::json good = Recorded(dir / "good.json");
    struct Case {
        const char* what;
        std::string text;
        std::string message;
    };
    // Gives the text of the good recording with one top-level key replaced. It works on a copy, so
    // the cases do not affect one another.
    auto with = [&](const char* key, nlohmann::json value) {
        nlohmann::json j = good;
        j[key] = std::move(value);
        return j.dump();
    };
    nlohmann::json noMoves = good;
    noMoves.erase("moves");
    const Case cases[] = {
        {"plain text", "hello", "is not a replay"},
        {"another JSON file", R"({"width": 7, "height": 7})", "is not a replay"},
        {"no moves", noMoves.dump(), "moves"},
        {"a move without its cell",
         [&] {
             // A lambda called on the spot, because the erase has to be done on a copy before its
             // text is taken. This message counts from 0, as a path into the JSON, unlike the move
             // numbers of a failed replay.
             nlohmann::json j = good;
             j["moves"][0].erase("cell");
             return j.dump();
         }(),
         "moves[0].cell"},
        {"another level file", with("levelHash", "0123456789abcdef"),
         "was recorded on another level file"},
        {"other rule tables", with("rulesHash", "0123456789abcdef"), "other rule tables"},
        {"a level that does not exist", with("level", 999), "there is no level 999"},
        {"an unknown policy", with("policy", "smart"), "unknown policy"},
    };
    for (const Case& c : cases) {
        const auto p = Write("bad.json", c.text);
        // Counted after bad.json is written, so that file is in the number and any increase comes
        // from the game. The default-constructed iterator marks the end of the listing.
        const auto before = std::distance(std::filesystem::directory_iterator(dir),
                                          std::filesystem::directory_iterator());
        Result r = Match3("--replay " + p.string());
        EXPECT_EQ(r.code, 2) << c.what;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << c.what << "\n" << r.err;
        // The reason belongs on the error stream alone; nothing may look like the start of a
        // played game.
        EXPECT_TRUE(r.out.empty()) << c.what;
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir),
                                std::filesystem::directory_iterator()),
                  before)
            << c.what;
    }
    Result missing = Match3("--replay " + (dir / "none.json").string());
    EXPECT_EQ(missing.code, 2);
    EXPECT_NE(missing.err.find("cannot read"), std::string::npos) << missing.err;
}

TEST_F(Replay, AGameWithBoostersRecordsEachUseAndPlaysBackTheSame) {
    // A game of the first crates level in which the bot uses the hammer and
    // plays on with the extra moves.
    const auto file = dir / "boosted.json";
    // Stays null until a fitting game is found, and so serves as the loop's stop sign too.
    nlohmann::json j;
    // Every seed overwrites the same file. The search must stop at the first fit, so that the file
    // replayed below is the game held in j.
    for (int seed = 1; seed <= 80 && j.is_null(); ++seed) {
        Result r = Match3("--record " + file.string() + " --level 8 --boosters --seed " +
                          std::to_string(seed));
        ASSERT_EQ(r.code, 0) << r.err;
        if (r.out.find("boosters hammer 1") != std::string::npos &&
            r.out.find("moves 1") != std::string::npos)
            j = nlohmann::json::parse(ReadFile(file));
    }
    ASSERT_FALSE(j.is_null()) << "no game of level 8 used the hammer and the extra moves";
    EXPECT_EQ(j["boosters"], true);
    // -1 stands for not found. If a booster was used more than once, the loop keeps its last use.
    int hammer = -1, extra = -1;
    for (std::size_t i = 0; i < j["moves"].size(); ++i) {
        // Moves made without a booster may lack this key, so it is read with a default instead of
        // being required.
        const std::string used = j["moves"][i].value("booster", "");
        if (used == "hammer") hammer = static_cast<int>(i);
        if (used == "moves") extra = static_cast<int>(i);
    }
    // These two must stop the test, as both indices are used on the array from here on.
    ASSERT_GE(hammer, 0);
    ASSERT_GE(extra, 0);
    // The hammer used no move; after the extra moves there were five.
    if (hammer + 1 < static_cast<int>(j["moves"].size())) {
        // If the hammer is used with 9 moves left, the next entry must show 9 as well, since each
        // entry holds the count before it. The guard covers a hammer that was the last entry.
        EXPECT_EQ(j["moves"][hammer + 1]["movesLeft"], j["moves"][hammer]["movesLeft"]);
    }
    // The extra moves are taken when none are left, so their own entry shows 0 and the one after
    // it 5.
    EXPECT_EQ(j["moves"][extra]["movesLeft"], 0);
    if (extra + 1 < static_cast<int>(j["moves"].size())) {
        EXPECT_EQ(j["moves"][extra + 1]["movesLeft"], 5);
    }

    // The unchanged recording has to pass first; otherwise the failures expected below would prove
    // nothing about the changes.
    Result played = Match3("--replay " + file.string());
    EXPECT_EQ(played.code, 0) << played.err;
    EXPECT_NE(played.out.find("boosters hammer 1"), std::string::npos) << played.out;

    struct Case {
        const char* what;
        std::function<void(nlohmann::json&)> change;
        int code;
        std::string message;
    };
    const Case cases[] = {
        {"the outcome without the boosters",
         [](nlohmann::json& o) { o["outcome"].erase("boostersUsed"); }, 1, "the outcome is"},
        {"the extra moves not taken",
         [&](nlohmann::json& o) { o["moves"].erase(static_cast<std::size_t>(extra)); }, 1, ""},
        {"a booster this game does not have",
         [&](nlohmann::json& o) { o["moves"][hammer]["booster"] = "laser"; }, 2,
         "expected hammer, swap or moves"},
    };
    // Each case carries its own code: 1 where the replay runs and differs, 2 where the booster's
    // name is unknown and the file is refused. Copying j each time keeps the hammer and extra
    // indices valid.
    for (const Case& c : cases) {
        nlohmann::json changed = j;
        c.change(changed);
        const auto p = Write("changed.json", changed.dump(1));
        Result r = Match3("--replay " + p.string());
        EXPECT_EQ(r.code, c.code) << c.what << "\n" << r.err;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << c.what << "\n" << r.err;
    }
}

TEST_F(Replay, RecordingRefusesALevelThatDoesNotExistAndWritesNothing) {
    const auto file = dir / "game.json";
    // All rounds share one file name, so a file wrongly left by one round fails the later ones
    // too.
    for (const char* args : {"--level 999", "--level 0", ""}) {
        Result r = Match3("--record " + file.string() + " " + std::string(args) + " --seed 3");
        EXPECT_EQ(r.code, 2) << args;
        EXPECT_FALSE(std::filesystem::exists(file)) << args;
        // The error has to name the option that was refused.
        EXPECT_NE(r.err.find("--record"), std::string::npos) << r.err;
    }
}

}  // namespace

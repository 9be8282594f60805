// The simulator as its users run it: the bot plays whole games without
// drawing in worker processes, and the table depends on the command alone.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "platform/GameProcess.h"

namespace {

using Result = test::GameProcess;

// Each test runs the game as a separate program through Match3 and judges it by its exit code, its
// standard output, its standard error and the files it writes into the test's scratch folder. Many
// tests set one run against another: the same seed with other job counts, other level ranges,
// drawing switched on, or another move limit. The JSON file carries a game's seed and result from
// a simulated run into the next command or check. Two tests build their own assets folder with
// tiny levels, so that the outcome can be worked out beforehand. A run's exit code is checked
// before its figures are used.
Result Match3(const std::string& args, const std::filesystem::path& scratch) {
    return test::RunGame(args, scratch);
}

using test::TableFigures;

class Simulate : public test::GameTest {};

TEST_F(Simulate, TheSameSeedGivesTheSameTableWithOneJobOrManyAndAnotherSeedOtherGames) {
    Result one = Match3("--simulate 1-2 --games 6 --seed 5 --jobs 1", dir);
    // Only the job count differs from the first run, so an order of finishing that leaked into the
    // table would show as a difference between the two.
    Result many = Match3("--simulate 1-2 --games 6 --seed 5 --jobs 4", dir);
    Result other = Match3("--simulate 1-2 --games 6 --seed 6 --jobs 4", dir);
    ASSERT_EQ(one.code, 0) << one.err;
    ASSERT_EQ(many.code, 0) << many.err;
    ASSERT_EQ(other.code, 0) << other.err;
    // A header and one row per level: the level, then its games.
    EXPECT_NE(TableFigures(one.out).find("\n1 6 "), std::string::npos) << one.out;
    // The leading newline ties the match to the start of a row, and the 6 is the number of games
    // asked for, so a 2 or a 6 elsewhere in the table does not satisfy it.
    EXPECT_NE(TableFigures(one.out).find("\n2 6 "), std::string::npos) << one.out;
    EXPECT_EQ(TableFigures(one.out), TableFigures(many.out));
    EXPECT_NE(TableFigures(one.out), TableFigures(other.out));
    // The progress bar went to standard error, not into the table.
    EXPECT_NE(one.err.find("12/12 games"), std::string::npos) << one.err;
    // The first "games" in the table has to be one followed by a space. Both searches also agree
    // when the word is absent, since each then gives npos.
    EXPECT_EQ(one.out.find("games "), one.out.find("games"));
}

TEST_F(Simulate, ALevelSimulatedAloneOrWithOthersGetsTheSameRow) {
    // Level 2 comes first in this run and second in the next one, with the same seed. The rows
    // agree only if a game's seed does not depend on which levels were asked for before its own.
    Result alone = Match3("--simulate 2 --games 4 --seed 9 --jobs 2", dir);
    Result with = Match3("--simulate 1-2 --games 4 --seed 9 --jobs 3", dir);
    ASSERT_EQ(alone.code, 0) << alone.err;
    ASSERT_EQ(with.code, 0) << with.err;
    // Cuts off the header line and keeps the rest up to the end of the text. Level 2 is the last
    // row of the other table too, so this remainder can be found there as one piece.
    const std::string row = TableFigures(alone.out).substr(TableFigures(alone.out).find('\n') + 1);
    EXPECT_NE(TableFigures(with.out).find(row), std::string::npos) << alone.out << with.out;
}

TEST_F(Simulate, EachGameIsTheGameAutoplayedWithDrawingFromItsSeed) {
    const auto json = dir / "games.json";
    Result r = Match3(
        "--simulate 1-2 --games 2 --seed 3 --jobs 2 --policy player --json " + json.string(), dir);
    ASSERT_EQ(r.code, 0) << r.err;
    std::ifstream in(json);
    const nlohmann::json j = nlohmann::json::parse(in);
    // Two levels with two games each make four records. Without this check an empty list would let
    // the loop below pass without comparing anything.
    ASSERT_EQ(j["games"].size(), 4u);
    for (const auto& g : j["games"]) {
        const auto data = dir / "data";
        // Each drawn game starts with an empty data folder, so nothing an earlier pass of the loop
        // saved there can change how this one plays or what it prints.
        std::filesystem::remove_all(data);
        std::filesystem::create_directories(data);
        // The seed is read as an unsigned 64-bit number, because a narrower type could cut it and
        // the drawn run would then play a different game.
        const std::string seed = std::to_string(g["seed"].get<std::uint64_t>());
        const int level = g["level"];
        Result drawn =
            Match3("--headless --autoplay --silent --size 90x160 --policy player --level " +
                       std::to_string(level) + " --seed " + seed + " --data-dir " + data.string(),
                   dir);
        ASSERT_EQ(drawn.code, 0) << drawn.err;
        // Rebuilds the line the drawn game must print, for example "level 2: lost score 340 stars
        // 0 moves left 0". It is compared with the whole output, so an extra line on standard
        // output fails the test as well.
        const std::string expected = "level " + std::to_string(level) + ": " +
                                     (g["won"].get<bool>() ? "won" : "lost") + " score " +
                                     std::to_string(g["score"].get<int>()) + " stars " +
                                     std::to_string(g["stars"].get<int>()) + " moves left " +
                                     std::to_string(g["movesLeft"].get<int>()) + "\n";
        EXPECT_EQ(drawn.out, expected) << "seed " << seed;
    }
}

TEST_F(Simulate, ABotGivenBoostersUsesThemAndTheFiguresSaySoAndOneWithoutNever) {
    const auto with = dir / "with.json", without = dir / "without.json";
    // The two runs differ only in --boosters and the output path. The second serves as the
    // control: the key and the words about boosters must be missing there.
    Result a =
        Match3("--simulate 8 --games 12 --seed 6 --jobs 2 --boosters --json " + with.string(), dir);
    Result b = Match3("--simulate 8 --games 12 --seed 6 --jobs 2 --json " + without.string(), dir);
    ASSERT_EQ(a.code, 0) << a.err;
    ASSERT_EQ(b.code, 0) << b.err;
    const nlohmann::json j = nlohmann::json::parse(std::ifstream(with));
    const nlohmann::json n = nlohmann::json::parse(std::ifstream(without));
    EXPECT_EQ(j["boosters"], true);
    // Without the option the key is left out altogether, not written as false.
    EXPECT_FALSE(n.contains("boosters"));
    int boosted = 0, hammers = 0;
    // Points into j, which stays alive and unchanged to the end of the test. It ends up at the
    // last game that used a booster, and the check that boosted is above zero must come before it
    // is dereferenced.
    const nlohmann::json* used = nullptr;
    for (const auto& g : j["games"])
        if (g.contains("boostersUsed")) {
            ++boosted;
            // The list holds the uses in a fixed order, hammer, swap, moves, the same order in
            // which the drawn game's line is checked below.
            hammers += g["boostersUsed"][0].get<int>();
            used = &g;
        }
    ASSERT_GT(boosted, 0) << "the bot never used a booster on a crates level";
    // Level 8 is the only level of the run, so its entry is at index 0 and its totals must equal
    // the sums just taken over all the games.
    EXPECT_EQ(j["levels"][0]["boosters"]["games"], boosted);
    EXPECT_EQ(j["levels"][0]["boosters"]["hammer"], hammers);
    EXPECT_NE(a.out.find("boosters used in " + std::to_string(boosted) + " of 12 games"),
              std::string::npos)
        << a.out;
    for (const auto& g : n["games"]) EXPECT_FALSE(g.contains("boostersUsed"));
    EXPECT_EQ(b.out.find("boosters"), std::string::npos) << b.out;

    // A game that used one plays the same with drawing, and its line says which.
    const auto data = dir / "data";
    std::filesystem::create_directories(data);
    // Replays the chosen game from its own seed, not from the run's seed 6. --boosters has to be
    // given again, or the bot would play without them and the game would take another course.
    Result drawn = Match3(
        "--headless --autoplay --silent --size 90x160 --boosters --level 8 --seed " +
            std::to_string((*used)["seed"].get<std::uint64_t>()) + " --data-dir " + data.string(),
        dir);
    ASSERT_EQ(drawn.code, 0) << drawn.err;
    const auto& u = (*used)["boostersUsed"];
    // The spaces on both sides keep a score of 120 from matching 1200 or 3120.
    EXPECT_NE(drawn.out.find(" score " + std::to_string((*used)["score"].get<int>()) + " "),
              std::string::npos)
        << drawn.out;
    EXPECT_NE(drawn.out.find("boosters hammer " + std::to_string(u[0].get<int>()) + " swap " +
                             std::to_string(u[1].get<int>()) + " moves " +
                             std::to_string(u[2].get<int>())),
              std::string::npos)
        << drawn.out;
}

TEST_F(Simulate, BadArgumentsAreNamedAndNothingIsWritten) {
    struct Case {
        std::string args;
        std::string message;
    };
    // Where an option has a range, the cases sit just outside it: 0 and 9 around 1 to 8 for
    // --quiet-step, and 0/2 and 3/2 around the valid shards 1/2 and 2/2. The range 1-999 begins
    // with a level that exists, so checking its first number alone would not be enough.
    const Case cases[] = {
        {"--simulate 999 --games 2", "there is no level 999"},
        {"--simulate 0 --games 2", "there is no level 0"},
        {"--simulate 1-999 --games 2", "there is no level"},
        {"--simulate 3-1 --games 2", "LEVELS must be"},
        {"--simulate first --games 2", "LEVELS must be"},
        {"--simulate 1 --games 0", "--games must be 1 or more"},
        {"--simulate 1", "needs --games"},
        {"--simulate 1 --games 2 --policy smart", "unknown policy \"smart\""},
        {"--simulate 1 --games 2 --temperature 0", "--temperature"},
        {"--simulate 1 --games 2 --json /no/such/folder/x.json", "cannot write"},
        {"--simulate 1 --games 2 --against /no/such/run.json", "--against /no/such/run.json"},
        {"--simulate 1 --games 2 --shard 3/2", "--shard must be K/N"},
        {"--simulate 1 --games 2 --shard 0/2", "--shard must be K/N"},
        {"--simulate 1 --games 2 --quiet-step 0", "--quiet-step must be 1 to 8"},
        {"--simulate 1 --games 2 --quiet-step 9", "--quiet-step must be 1 to 8"},
    };
    for (const Case& c : cases) {
        const auto json = dir / "out.json";
        const auto html = dir / "out.html";
        std::string args = c.args;
        // A case that brings its own --json keeps it, since its unwritable path is the thing under
        // test. The others get a writable path, so that a missing file means the run refused to
        // start and not that no file was asked for.
        if (args.find("--json") == std::string::npos) args += " --json " + json.string();
        args += " --report " + html.string();
        Result r = Match3(args, dir);
        EXPECT_EQ(r.code, 2) << c.args;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << c.args << "\n" << r.err;
        // The complaint belongs on standard error. Standard output stays empty, so a script
        // reading the table gets no partial one.
        EXPECT_TRUE(r.out.empty()) << c.args << "\n" << r.out;
        // The cases share one folder, so a file written by one of them would fail the later cases
        // too. The first case reported is the one to look at.
        EXPECT_FALSE(std::filesystem::exists(json)) << c.args;
        EXPECT_FALSE(std::filesystem::exists(html)) << c.args;
    }
}

// Quick games are other games than the exact ones, and say so wherever their
// figures go: on the terminal, in the JSON file and in the report.
TEST_F(Simulate, QuickGamesAreOtherGamesAndSaySoInEveryOutput) {
    const auto exact = dir / "exact.json", quick = dir / "quick.json", html = dir / "quick.html";
    // Both runs have the same level, seed and game count. --quiet-step is the one option that can
    // change play, so differences between the games come from it.
    Result e = Match3("--simulate 1 --games 3 --seed 3 --jobs 2 --json " + exact.string(), dir);
    Result q = Match3("--simulate 1 --games 3 --seed 3 --jobs 2 --quiet-step 4 --json " +
                          quick.string() + " --report " + html.string(),
                      dir);
    ASSERT_EQ(e.code, 0) << e.err;
    ASSERT_EQ(q.code, 0) << q.err;
    EXPECT_EQ(e.err.find("not the exact games"), std::string::npos) << e.err;
    EXPECT_NE(q.err.find("not the exact games"), std::string::npos) << q.err;
    const auto a = nlohmann::json::parse(test::ReadFile(exact));
    const auto b = nlohmann::json::parse(test::ReadFile(quick));
    EXPECT_FALSE(a.contains("quietStep"));
    // The fallback 0 makes a missing key fail the comparison with 4 instead of throwing.
    EXPECT_EQ(b.value("quietStep", 0), 4);
    EXPECT_NE(test::ReadFile(html).find("not the exact ones"), std::string::npos);
    int differ = 0;
    for (std::size_t i = 0; i < a["games"].size(); ++i) {
        EXPECT_EQ(a["games"][i]["seed"], b["games"][i]["seed"]);
        // Adds 1 for a pair whose score or frame count differs. A single game may come out alike
        // in both modes, so the test asks only that at least one of the three differs.
        differ += a["games"][i]["score"] != b["games"][i]["score"] ||
                  a["games"][i]["frames"] != b["games"][i]["frames"];
    }
    EXPECT_GT(differ, 0) << "the quick games played exactly the exact ones";
}

// Two tiny levels that no one move can win: crates that no match reaches, an
// exit that no drop reaches, and a first star out of reach.
TEST_F(Simulate, ALostGameShowsWhatEachGoalFellShortOnAsTheSessionCountedIt) {
    // Works on a copy of the assets, so the level files can be removed and replaced without
    // touching the source tree.
    const auto assets = dir / "assets";
    std::filesystem::copy(std::string(MATCH3_SOURCE_DIR) + "/assets", assets,
                          std::filesystem::copy_options::recursive);
    for (const auto& f : std::filesystem::directory_iterator(assets / "levels"))
        if (f.path().extension() == ".json") std::filesystem::remove(f.path());
    // The fields both levels share. The text ends with a comma so that each level can append its
    // own fields directly. A limit of one move means every game ends after a single move.
    const std::string common =
        R"("width": 6, "height": 4, "colorCount": 3, "limit": 1,
           "secondStarScore": 100001, "thirdStarScore": 100002,)";
    // The board has two # cells, and the loop below expects two crates left in every game. With
    // the first star at 100000 the level falls short on both its goal and its score.
    std::ofstream(assets / "levels/001.json")
        << "{" << common << R"("firstStarScore": 100000, "goals": ["crates"],
           "board": ["^^^^..", "oooo.#", "oooo..", "oooo.#"]})";
    // The first star at 0 takes the score out of play, so the three drops are the only thing a
    // game of this level can fall short on.
    std::ofstream(assets / "levels/002.json")
        << "{" << common << R"("firstStarScore": 0, "goals": ["drops"],
           "targetSugarDropsCount": 3,
           "legend": {"e": {"chip": "SimpleChip", "sugarDropSlot": true}},
           "board": ["^^^^..", "oooo..", "oooo..", "oooo.e"]})";
    const auto json = dir / "lost.json";
    Result r = Match3("--simulate 1-2 --games 5 --seed 2 --assets " + assets.string() + " --json " +
                          json.string(),
                      dir);
    ASSERT_EQ(r.code, 0) << r.err;
    std::ifstream in(json);
    const nlohmann::json j = nlohmann::json::parse(in);
    std::vector<int> short1;
    for (const auto& g : j["games"]) {
        ASSERT_FALSE(g["won"].get<bool>()) << g;
        if (g["level"] == 1) {
            EXPECT_EQ(g["cratesLeft"], 2) << g;
            // The shortfall is counted from the first star: a game that ends with 90 points is
            // 99910 short.
            EXPECT_EQ(g["pointsShort"].get<int>(), 100000 - g["score"].get<int>()) << g;
            short1.push_back(g["pointsShort"]);
        } else {
            EXPECT_EQ(g["dropsLeft"], 3) << g;
            EXPECT_EQ(g["pointsShort"], 0) << g;
        }
    }
    // After sorting five values, index 2 is the middle one, which is the median the summary has to
    // report.
    std::sort(short1.begin(), short1.end());
    const auto& one = j["levels"][0]["lost"];
    EXPECT_EQ(one["games"], 5);
    // All five games lack the same two crates, so the median is 2 as well. The nested braces build
    // a JSON object, and comparing whole objects also rejects an unexpected extra key.
    EXPECT_EQ(one["crates"], (nlohmann::json{{"games", 5}, {"medianShort", 2}}));
    EXPECT_EQ(one["score"], (nlohmann::json{{"games", 5}, {"medianShort", short1[2]}}));
    EXPECT_FALSE(one.contains("drops"));
    const auto& two = j["levels"][1]["lost"];
    EXPECT_EQ(two["drops"], (nlohmann::json{{"games", 5}, {"medianShort", 3}}));
    // The score entry is there even though the level names only drops as its goal; it just counts
    // no games.
    EXPECT_EQ(two["score"]["games"], 0);
    EXPECT_EQ(j["levels"][0]["winRateOneMoveFewer"], 0.0);
}

// The report as a designer reads it: each level's board, goals and interval,
// the target curve, and the run it is compared with.
TEST_F(Simulate, TheReportShowsEachLevelBesideTheRunItIsComparedWith) {
    const auto old = dir / "old.json";
    const auto html = dir / "report.html";
    // The earlier run uses seed 5 and the later one seed 6 on the same levels, so figures taken
    // from the wrong run can show up as a mismatch.
    ASSERT_EQ(Match3("--simulate 7-8 --games 4 --seed 5 --json " + old.string(), dir).code, 0);
    Result r = Match3("--simulate 7-8 --games 4 --seed 6 --report " + html.string() +
                          " --against " + old.string(),
                      dir);
    ASSERT_EQ(r.code, 0) << r.err;
    std::ifstream in(old);
    const nlohmann::json before = nlohmann::json::parse(in);
    const std::string page = test::ReadFile(html);
    for (const auto& level : before["levels"]) {
        const std::string n = std::to_string(level["level"].get<int>());
        // The closing quote is part of the search, so level 7 cannot match an id such as level-70.
        const auto card = page.find("id=\"level-" + n + "\"");
        ASSERT_NE(card, std::string::npos) << n;
        // Limits the checks to this level's card, from its id to the end of the first list after
        // it. Otherwise a figure from the other level's card could satisfy them.
        const std::string text = page.substr(card, page.find("</ul>", card) - card);
        char was[32];
        // The JSON holds the rate as a fraction and the page shows a percentage with one decimal:
        // 0.75 becomes "before 75.0 %".
        std::snprintf(was, sizeof was, "before %.1f %%", level["winRate"].get<double>() * 100);
        EXPECT_NE(text.find(was), std::string::npos) << text;
        EXPECT_NE(text.find("goals: " + level["goals"][0].get<std::string>() + "; " +
                            std::to_string(level["limit"].get<int>()) + " moves"),
                  std::string::npos)
            << text;
        EXPECT_NE(text.find("(90 %: "), std::string::npos) << text;
        EXPECT_NE(text.find("level " + n + " board"), std::string::npos) << text;
    }
    // The episodes and the target curve are on the chart.
    EXPECT_NE(page.find(">episode 1<"), std::string::npos);
    EXPECT_NE(page.find("stroke-dasharray=\"6 4\" points=\""), std::string::npos);
}

// The tuning reads a level's win rate at other limits off one run: a game plays
// the same whatever its limit until the limit runs out. A score level's scores
// one and two moves before the end are its final scores with one and two moves
// fewer; a jelly level's game that met its goals with m moves left wins with m
// moves fewer and loses with one fewer than that.
TEST_F(Simulate, OneRunTellsHowEachGameEndsWithAnotherLimit) {
    const auto assets = dir / "assets";
    std::filesystem::copy(std::string(MATCH3_SOURCE_DIR) + "/assets", assets,
                          std::filesystem::copy_options::recursive);
    // Replaces both levels on every call, so the runs differ only in the two limits passed in.
    auto write = [&](int scoreLimit, int jellyLimit) {
        for (const auto& f : std::filesystem::directory_iterator(assets / "levels"))
            if (f.path().extension() == ".json") std::filesystem::remove(f.path());
        const std::string common = R"("width": 5, "height": 5, "colorCount": 4,
            "secondStarScore": 100001, "thirdStarScore": 100002,)";
        std::ofstream(assets / "levels/001.json")
            << "{" << common << R"("limit": )" << scoreLimit << R"(, "firstStarScore": 100000,
               "board": ["^^^^^", "ooooo", "ooooo", "ooooo", "ooooo"]})";
        std::ofstream(assets / "levels/002.json") << "{" << common << R"("limit": )" << jellyLimit
                                                  << R"(, "firstStarScore": 10, "goals": ["jelly"],
               "board": ["^^^^^", "ooooo", "ooooo", "ooooo", "ooooo"],
               "jelly": [".....", ".....", ".111.", ".111.", "....."]})";
    };
    auto run = [&](int scoreLimit, int jellyLimit) {
        write(scoreLimit, jellyLimit);
        const auto json = dir / "run.json";
        Result r = Match3("--simulate all --games 6 --seed 4 --assets " + assets.string() +
                              " --json " + json.string(),
                          dir);
        // This has to be EXPECT: the ASSERT macros return without a value, which does not compile
        // in a lambda that returns JSON.
        EXPECT_EQ(r.code, 0) << r.err;
        std::ifstream in(json);
        return nlohmann::json::parse(in);
    };
    // The score level's first star is out of reach: its games play every move.
    const nlohmann::json full = run(6, 30), fewer = run(5, 30), fewest = run(4, 30);
    EXPECT_EQ(full["levels"][1]["goals"], nlohmann::json::array({"jelly"}));
    std::map<int, int> needed;  // a won jelly game's index: the moves it took
    for (std::size_t i = 0; i < full["games"].size(); ++i) {
        const auto& g = full["games"][i];
        if (g["level"] == 1) {
            EXPECT_EQ(g["scoreBeforeLastMove"], fewer["games"][i]["score"]) << g;
            EXPECT_EQ(g["scoreTwoMovesBefore"], fewest["games"][i]["score"]) << g;
        } else if (g["won"].get<bool>()) {
            // The 30 must match the jelly limit passed to the full run. A game won with 12 moves
            // left took 18.
            needed[g["index"].get<int>()] = 30 - g["movesLeft"].get<int>();
        }
    }
    // A won game is needed for the next step, because begin() of an empty map must not be
    // dereferenced.
    ASSERT_GE(needed.size(), 2u);
    // The map is ordered by key, so this is the won game with the lowest index, together with the
    // moves it took.
    const auto [first, took] = *needed.begin();
    // If the game took 18 moves, a limit of 18 must still win it and a limit of 17 must lose it.
    // The other jelly games are passed over, as each has its own turning point.
    for (int limit : {took, took - 1}) {
        const nlohmann::json other = run(6, limit);
        for (const auto& g : other["games"]) {
            if (g["level"] == 2 && g["index"] == first) {
                EXPECT_EQ(g["won"].get<bool>(), limit == took) << limit << " moves: " << g;
            }
        }
    }
}

}  // namespace

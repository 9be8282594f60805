// A run played in shares, on one machine or on many, merges into exactly the
// run played whole; files that are not the shares of one run are refused.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "platform/GameProcess.h"

namespace {

namespace fs = std::filesystem;
using Result = test::GameProcess;

// The run's figures and games without what depends on the machine: its
// workers, its wall time and each game's processor time.
nlohmann::json RunFigures(const fs::path& file) {
    // A file that is missing or cut short makes the parse throw, which fails the calling test.
    std::ifstream in(file);
    nlohmann::json j = nlohmann::json::parse(in);
    // Erasing a key that is absent does nothing, so this serves single shares, merged files and
    // whole runs alike. What remains is compared in full, so any new field that varies by machine
    // has to be dropped here too.
    j.erase("jobs");
    j.erase("wallSeconds");
    for (auto& level : j["levels"]) level.erase("gamesPerSecondPerCore");
    for (auto& game : j["games"]) game.erase("cpuSeconds");
    return j;
}

class Shards : public test::GameTest {
  protected:
    // `--simulate ARGS --json FILE`, which must succeed.
    fs::path Simulate(const std::string& args, const std::string& name) {
        const fs::path file = dir / name;
        Result r = test::RunGame("--simulate " + args + " --json " + file.string(), dir);
        // The path is returned even after a failed run, so the cause appears here and a caller
        // that reads the file may fail again.
        EXPECT_EQ(r.code, 0) << args << "\n" << r.err;
        return file;
    }
};

// Levels 7 and 8 with six games each, twelve games in all.
constexpr const char* kRun = "7-8 --games 6 --seed 4";

TEST_F(Shards, SharesMergedInAnyOrderGiveTheWholeRunsFiguresTableAndGames) {
    // The whole run is played with 3 jobs for its file and with 2 for its table, so the
    // comparisons also show that the number of workers changes no result.
    const fs::path whole = Simulate(std::string(kRun) + " --jobs 3", "whole.json");
    const Result wholeTable = test::RunGame("--simulate " + std::string(kRun) + " --jobs 2", dir);
    // Seven shares of six games: one share holds none.
    for (int count : {2, 7}) {
        std::string files;
        // Shares are listed last first, so the merge cannot rely on their order. Their jobs vary
        // as well: shares 7, 6 and 5 run with 2, 1 and 3.
        for (int k = count; k >= 1; --k)
            files +=
                " " + Simulate(std::string(kRun) + " --jobs " + std::to_string(k % 3 + 1) +
                                   " --shard " + std::to_string(k) + "/" + std::to_string(count),
                               "share-" + std::to_string(k) + ".json")
                          .string();
        const fs::path merged = dir / "merged.json";
        const fs::path report = dir / "merged.html";
        Result r = test::RunGame(
            "--merge" + files + " --json " + merged.string() + " --report " + report.string(), dir);
        ASSERT_EQ(r.code, 0) << r.err;
        EXPECT_EQ(RunFigures(merged), RunFigures(whole)) << count << " shares";
        EXPECT_EQ(test::TableFigures(r.out), test::TableFigures(wholeTable.out));
        // The closing tag shows that the report was written to its end.
        EXPECT_NE(test::ReadFile(report).find("</html>"), std::string::npos);
    }
    // A share holds its games with their seeds in the whole run.
    const nlohmann::json all = RunFigures(whole);
    // The round of seven came last and overwrote the share files of the round of two, so this is
    // share 2/7. Changing the order of the counts would break the checks below.
    const nlohmann::json second = RunFigures(dir / "share-2.json");
    // Game 1 of level 7 and game 1 of level 8.
    ASSERT_EQ(second["games"].size(), 2u);
    for (const auto& g : second["games"]) {
        // Share k of n holds the games whose index leaves k - 1 when divided by n. With indices 0
        // to 5, share 2/7 gets index 1 and share 7/7 would need index 6, so it is empty.
        EXPECT_EQ(g["index"].get<int>() % 7, 1);
        bool found = false;
        // The whole game object must match, not just its index; cpuSeconds is already gone from
        // both sides.
        for (const auto& w : all["games"]) found = found || w == g;
        EXPECT_TRUE(found) << g;
    }
}

TEST_F(Shards, FilesThatAreNotTheSharesOfOneRunAreRefusedWithTheReason) {
    // a and b are a proper pair. Most of the others take b's place as share 2/2 with one setting
    // changed, so that setting is the only ground for refusal.
    const std::string run = "1-2 --games 4 --seed 4 --jobs 2";
    const std::string a = Simulate(run + " --shard 1/2", "a.json").string();
    const std::string b = Simulate(run + " --shard 2/2", "b.json").string();
    const std::string seed5 = Simulate("1-2 --games 4 --seed 5 --shard 2/2", "seed5.json");
    const std::string games6 = Simulate("1-2 --games 6 --seed 4 --shard 2/2", "games6.json");
    const std::string level1 = Simulate("1 --games 4 --seed 4 --shard 2/2", "level1.json");
    const std::string greedy = Simulate(run + " --shard 2/2 --policy greedy", "greedy.json");
    const std::string third = Simulate("1-2 --games 4 --seed 4 --shard 2/3", "third.json");
    const std::string quick = Simulate(run + " --shard 2/2 --quiet-step 4", "quick.json");
    // The same run on a level file that was edited in between.
    const fs::path assets = dir / "assets";
    // A copy is edited, so the shipped levels stay as they are for other tests.
    fs::copy(std::string(MATCH3_SOURCE_DIR) + "/assets", assets, fs::copy_options::recursive);
    {
        std::ifstream in(assets / "levels/002.json");
        nlohmann::json level = nlohmann::json::parse(in);
        level["limit"] = level["limit"].get<int>() + 1;
        // The level was fully parsed before this opens the same path and truncates it. The stream
        // closes with the statement, before the run below reads the file.
        std::ofstream(assets / "levels/002.json") << level.dump(2) << "\n";
    }
    const std::string edited =
        Simulate(run + " --shard 2/2 --assets " + assets.string(), "edited.json");
    // A share with one of its games lost on the way.
    nlohmann::json cut = nlohmann::json::parse(test::ReadFile(b));
    // Share 2/2 of four games holds games 1 and 3 of each level, so the second entry is game 3 of
    // level 1, the one the merge must name.
    cut["games"].erase(cut["games"].begin() + 1);
    const std::string lacking = (dir / "lacking.json").string();
    std::ofstream(lacking) << cut.dump();
    const std::string notes = (dir / "notes.json").string();
    // Valid JSON with the right seed, so it is refused for what it lacks and not for failing to
    // parse.
    std::ofstream(notes) << "{\"seed\": 4}";

    struct Case {
        std::string files, reason;
    };
    // The first file sets the terms and the later one is measured against it, hence "seed 5, not
    // 4" for a followed by seed5.
    const Case cases[] = {
        {a + " " + seed5, "seed 5, not 4"},
        {a + " " + games6, "6 games per level, not 4"},
        {a + " " + level1, "levels 1, not 1-2"},
        {a + " " + greedy, "policy greedy"},
        {a + " " + quick, "quiet step 4, not 1"},
        {a + " " + edited, "level 2 was played from another level file"},
        {a + " " + a, "are both share 1/2"},
        {a, "share 2/2 is missing"},
        {a + " " + third, "is share 2/3, but " + a + " is one of 2"},
        {a + " " + lacking, "lacks game 3 of level 1"},
        {a + " " + notes, "notes.json: policy is missing"},
        {a + " " + (dir / "none.json").string(), "none.json: cannot be read"},
    };
    for (const Case& c : cases) {
        const fs::path json = dir / "out.json", html = dir / "out.html";
        Result r = test::RunGame(
            "--merge " + c.files + " --json " + json.string() + " --report " + html.string(), dir);
        EXPECT_EQ(r.code, 2) << c.files;
        EXPECT_NE(r.err.find("match3: --merge: "), std::string::npos) << r.err;
        EXPECT_NE(r.err.find(c.reason), std::string::npos) << c.reason << "\n" << r.err;
        // Exactly one newline: the reason is a single line, with no usage text or second error
        // after it.
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
        EXPECT_TRUE(r.out.empty()) << r.out;
        // The names are the same in every round, so an output written by any refused merge is
        // caught.
        EXPECT_FALSE(fs::exists(json) || fs::exists(html)) << c.files;
    }
}

// The cluster script over GNU parallel, with this machine as its only host,
// the same way as over ssh to many.
TEST_F(Shards, TheClusterScriptPlaysTheSharesAndMergesThemIntoTheWholeRun) {
    // The shell's own lookup returns nonzero when the program is absent; the test is then skipped,
    // not failed.
    if (test::RunCommand("command -v parallel >/dev/null").code != 0)
        GTEST_SKIP() << "GNU parallel is not installed";
    const fs::path whole = Simulate(kRun, "whole.json");
    const fs::path hosts = dir / "hosts";
    // GNU parallel reads ":" in a host list as this machine, reached without ssh.
    std::ofstream(hosts) << ":\n";
    // The explicit std::string gives both list entries one type, which the braced list needs.
    for (const std::string& where : {std::string("--local"), "--hosts " + hosts.string()}) {
        const fs::path out = dir / "run";
        // The MATCH3 variable tells the script which game to run, and what follows "--" is the run
        // itself. Standard error is joined to the output, so the message of the check below shows
        // what went wrong.
        Result r = test::RunCommand("MATCH3=" + test::GamePath() +
                                    " " MATCH3_SOURCE_DIR "/scripts/simulate-cluster --shares 3 " +
                                    where + " --out " + out.string() + " -- " + kRun + " 2>&1");
        ASSERT_EQ(r.code, 0) << r.out;
        EXPECT_EQ(RunFigures(out / "run.json"), RunFigures(whole)) << where;
        EXPECT_TRUE(fs::exists(out / "report.html"));
        // The second round uses the same folder; clearing it means its checks cannot pass on files
        // from the first.
        fs::remove_all(out);
    }
}

}  // namespace

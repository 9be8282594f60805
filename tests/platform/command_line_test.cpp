// The executable's command line: help, usage errors with exit code 2, and a
// headless run that writes its screenshot.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/GameProcess.h"
#include "support/ScratchFolder.h"

namespace {

// The path is a static inside GamePath, built on first call, so binding to it here does not depend
// on the order in which source files are initialised.
const std::string& kGame = test::GamePath();

struct Result {
    int code = -1;
    std::string output;  // standard output and error together
};

// The arguments go through a shell, so spaces separate them. Putting standard error into the same
// pipe lets one search find usage text, warnings and errors alike; a run that did not exit
// normally gives code -1.
Result RunGame(const std::string& args) {
    test::GameProcess p = test::RunCommand(kGame + " " + args + " 2>&1");
    return {p.code, p.out};
}

class CommandLine : public ::testing::Test {
  protected:
    // A skip in SetUp keeps the test body from running, so an absent game is not reported as a
    // failure.
    void SetUp() override {
        if (!std::filesystem::exists(kGame)) GTEST_SKIP() << "match3 is not built";
    }
};

TEST_F(CommandLine, HelpListsTheFlags) {
    Result r = RunGame("--help");
    EXPECT_EQ(r.code, 0);
    for (const char* flag : {"--headless", "--dt", "--frames", "--screenshot", "--seed",
                             "--gallery", "--data-dir", "--check-levels", "--debug", "--verbose"})
        EXPECT_NE(r.output.find(flag), std::string::npos) << flag;
}

TEST_F(CommandLine, UnknownOrMalformedFlagsPrintTheUsageAndExitWith2) {
    // Covers an unknown flag, values that are not numbers or are out of range, a size without its
    // height, a flag lacking its value and a word that is no flag.
    for (const char* args : {"--bogus", "--frames abc", "--frames -3", "--dt 0", "--dt x",
                             "--size 12", "--seed", "stray"}) {
        Result r = RunGame(args);
        EXPECT_EQ(r.code, 2) << args << "\n" << r.output;
        EXPECT_NE(r.output.find("usage: match3"), std::string::npos) << args;
        EXPECT_LT(r.output.size(), 600u) << args;  // a short line, not the whole help
    }
}

TEST_F(CommandLine, AHeadlessRunWritesItsScreenshot) {
    auto dir =
        std::filesystem::temp_directory_path() / ("match3-cli-test-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    auto shot = dir / "gallery.png";
    // A picture left in a folder of the same name would satisfy the check below without this run
    // having written one.
    std::filesystem::remove(shot);
    Result r = RunGame("--headless --gallery --size 360x640 --seed 3 --frames 2 --data-dir " +
                       dir.string() + " --screenshot " + shot.string());
    EXPECT_EQ(r.code, 0) << r.output;
    EXPECT_TRUE(std::filesystem::exists(shot));
    // The store appearing here shows that --data-dir was followed.
    EXPECT_TRUE(std::filesystem::exists(dir / "prefs.sqlite"));
    std::filesystem::remove_all(dir);
}

// Messages (each page shown, each win) are for --verbose; warnings and errors
// always reach the terminal.
TEST_F(CommandLine, PlayIsQuietUnlessVerboseButErrorsAlwaysShow) {
    auto dir =
        std::filesystem::temp_directory_path() / ("match3-cli-quiet-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    // Level 9999 does not exist, which provokes an error in both runs while the game still exits
    // with 0. The trailing space separates the flag added for each case.
    const std::string run =
        "--headless --silent --size 90x160 --frames 90 --level 9999 --data-dir " + dir.string() +
        " ";
    struct Case {
        const char* flags;
        bool messages;
    };
    for (Case c : {Case{"", false}, Case{"--verbose", true}}) {
        Result r = RunGame(run + c.flags);
        EXPECT_EQ(r.code, 0) << r.output;
        // Compares presence with the expected flag, so the quiet run fails if the message appears
        // and the verbose run fails if it does not.
        EXPECT_EQ(r.output.find("Name of object : ") != std::string::npos, c.messages)
            << c.flags << "\n"
            << r.output;
        EXPECT_NE(r.output.find("error: There is no level 9999"), std::string::npos)
            << c.flags << "\n"
            << r.output;
    }
    std::filesystem::remove_all(dir);
}

TEST_F(CommandLine, CheckingLevelsEndsWithOneSummaryLine) {
    Result r = RunGame("--check-levels " + std::string(MATCH3_SOURCE_DIR) + "/assets/levels");
    EXPECT_EQ(r.code, 0) << r.output;
    ASSERT_FALSE(r.output.empty());
    // Drops the closing newline, then keeps what follows the last one left: "note\n5 files, 5
    // levels valid\n" gives "5 files, 5 levels valid". With a single line rfind returns npos, and
    // npos + 1 wraps to 0, keeping it whole.
    std::string last = r.output.substr(0, r.output.size() - 1);
    last = last.substr(last.rfind('\n') + 1);
    int files = -1, valid = -1;
    ASSERT_EQ(std::sscanf(last.c_str(), "%d files, %d levels valid", &files, &valid), 2) << last;
    // Without this, a folder in which no level was found would pass as 0 valid of 0.
    EXPECT_GT(files, 0);
    EXPECT_EQ(valid, files);
}

// A copy of the shipped assets to break, and a data folder of its own.
class BrokenAssets {
  public:
    // The copy does not overwrite, and fails on files already there, so the folder must not hold
    // an earlier copy. Each object removes its folder when it goes out of scope, before the next
    // one in a loop is made.
    BrokenAssets() {
        dir = support::ScratchFolder("cli-assets");
        std::filesystem::copy(std::string(MATCH3_SOURCE_DIR) + "/assets", dir / "assets",
                              std::filesystem::copy_options::recursive);
    }
    ~BrokenAssets() { std::filesystem::remove_all(dir); }
    // Replaces the file's whole content. The subfolder in `file` must already exist in the copy,
    // since opening a stream creates no folders.
    void Write(const std::string& file, const std::string& text) const {
        std::ofstream(dir / "assets" / file, std::ios::binary) << text;
    }
    // The data folder lies inside the scratch folder, so the destructor removes it together with
    // the assets.
    Result Run() const {
        return RunGame("--headless --frames 30 --silent --assets " + (dir / "assets").string() +
                       " --data-dir " + (dir / "data").string());
    }
    std::filesystem::path dir;
};

TEST_F(CommandLine, AnUnusableRequiredFileStopsTheGameWithOneMessageAndExit1) {
    // `named` is the file the message must blame, looked for with its full path inside this copy.
    struct Case {
        const char* file;
        std::string text;
        const char* named;
    };
    std::string allBadLevels;
    // 1e400 is beyond the largest double, about 1.8e308. The other two cases are well-formed JSON
    // whose content is not enough to start with: no chip infos, and a lone page.
    const std::vector<Case> cases = {
        {"rules.json", "{\"chipInfos\": 1e400}", "rules.json"},
        {"rules.json", "{\"chipInfos\": []}", "rules.json"},
        {"pages.json", R"({"pages": [{"name": "LevelList", "default_page": true}]})", "pages.json"},
    };
    for (const Case& c : cases) {
        BrokenAssets a;
        a.Write(c.file, c.text);
        Result r = a.Run();
        EXPECT_EQ(r.code, 1) << c.file << "\n" << r.output;
        EXPECT_NE(r.output.find(std::string("The game cannot start: ") +
                                (a.dir / "assets" / c.named).string() + " is unusable"),
                  std::string::npos)
            << r.output;
    }
    BrokenAssets a;
    // Every level is spoilt, because a single bad one does not stop the game, as the next test
    // shows. The message then names the levels folder and not one file.
    for (const auto& e : std::filesystem::directory_iterator(a.dir / "assets" / "levels"))
        std::ofstream(e.path()) << "{\"width\": 1e400}";
    Result r = a.Run();
    EXPECT_EQ(r.code, 1) << r.output;
    EXPECT_NE(r.output.find("levels is unusable"), std::string::npos) << r.output;
}

// All five files are broken in one run, so each must be reported without hiding the others or
// ending the game.
TEST_F(CommandLine, BadOptionalFilesAndABadLevelAreReportedAndTheGameGoesOn) {
    BrokenAssets a;
    // The brackets are never closed, yet the expected report stops at width[0][0]: nesting is
    // refused near the top, not followed 100000 deep.
    a.Write("levels/002.json", "{\"width\": " + std::string(100000, '[') + "}");
    a.Write("parameters.json", R"({"chip_max_velocity": 1e-30, "swap_duration": 1e400})");
    a.Write("art/art.json",
            R"({"sprites": {"chip_red": {"file": "chip_red.svg", "width": "wide"}}})");
    a.Write("sounds/sounds.json", R"({"sounds": [{"name": {"deep": [[[[1]]]]}}]})");
    // 1 << 21 is 2097152, the byte count the expected message quotes.
    a.Write("art/map_path.json", std::string(1 << 21, ' '));
    Result r = a.Run();
    EXPECT_EQ(r.code, 0) << r.output;
    for (const char* part : {"levels/002.json: width[0][0]: nests deeper",
                             "parameters.json: swap_duration: is a number out of range (1e400)",
                             "art.json: sprites.chip_red: width: must be 0 to 8192, is \"wide\"",
                             "sounds.json: sounds[0].name.deep: nests deeper",
                             "map_path.json: file: is 2097152 bytes"})
        EXPECT_NE(r.output.find(part), std::string::npos) << part << "\n" << r.output;
    // The inputs hold 100000 brackets and two megabytes of spaces, so output this short shows that
    // the messages do not echo them.
    EXPECT_LT(r.output.size(), 8000u) << r.output.substr(0, 8000);
}

TEST_F(CommandLine, AMapRoadShorterThanTheLevelsIsNamedAndTheGameGoesOn) {
    BrokenAssets a;
    // Two points give places to levels 1 and 2, so the report starts at level 3. The total is left
    // out of the expected text, which lets levels be added without changing this test.
    a.Write("art/map_path.json",
            R"({"width": 1024, "height": 3072, "points": [[300, 200], [500, 400]]})");
    Result r = a.Run();
    EXPECT_EQ(r.code, 0) << r.output;
    for (const char* part : {"map_path.json: points: has 2 places for ",
                             " levels: levels 3 and on have no button on the map"})
        EXPECT_NE(r.output.find(part), std::string::npos) << part << "\n" << r.output;
}

TEST_F(CommandLine, CheckingLevelsOutsideTheRepositoryUsesTheGamesOwnRules) {
    BrokenAssets a;
    std::filesystem::path levels = a.dir / "only-levels";
    std::filesystem::copy(a.dir / "assets" / "levels", levels);
    // The directory change affects only the child shell, and a failed cd gives a non-zero status
    // through &&. The paths to the game and the levels are resolved after it, so both must be
    // absolute.
    std::string cmd =
        "cd " + a.dir.string() + " && " + kGame + " --check-levels " + levels.string() + " 2>&1";
    FILE* p = popen(cmd.c_str(), "r");
    ASSERT_TRUE(p);
    std::string out;
    char buf[512];
    // Warnings leave the levels playable; only problems and the summary count.
    while (std::fgets(buf, sizeof buf, p))
        if (!std::strstr(buf, ": warning: ")) out += buf;
    int status = pclose(p);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << out;
    int files = -1, valid = -1;
    // Matching starts at the beginning of `out`, so a problem line printed before the summary
    // makes this fail and is shown in the failure message.
    ASSERT_EQ(std::sscanf(out.c_str(), "%d files, %d levels valid", &files, &valid), 2) << out;
    EXPECT_EQ(valid, files);
}

}  // namespace

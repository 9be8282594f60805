// The executable's command line: help, usage errors with exit code 2, and a
// headless run that writes its screenshot.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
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

// Bound once, when the test program starts, and read by both RunGame and Outcome. If GamePath
// returns a new string, the reference keeps that string alive to the end of the program.
const std::string& kGame = test::GamePath();

// Outcome fills this type too, but it throws the error stream away, so there `output` is standard
// output alone.
struct Result {
    int code = -1;
    std::string output;  // standard output and error together
};

// `args` is pasted into the command as it stands and the redirection is shell syntax, so a path or
// value passed here must not contain spaces.
Result RunGame(const std::string& args) {
    test::GameProcess p = test::RunCommand(kGame + " " + args + " 2>&1");
    return {p.code, p.out};
}

class CommandLine : public ::testing::Test {
  protected:
    // A skip in SetUp keeps the test body from running, so a build without the game reports
    // skipped tests instead of a failure for each command.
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
    // In order: an unknown flag, a value that is no number, a negative count, a zero step, a step
    // that is no number, a size without its height, a flag without its value, and a word that is
    // no flag.
    for (const char* args : {"--bogus", "--frames abc", "--frames -3", "--dt 0", "--dt x",
                             "--size 12", "--seed", "stray"}) {
        Result r = RunGame(args);
        EXPECT_EQ(r.code, 2) << args << "\n" << r.output;
        EXPECT_NE(r.output.find("usage: match3"), std::string::npos) << args;
        EXPECT_LT(r.output.size(), 600u) << args;  // a short line, not the whole help
    }
}

TEST_F(CommandLine, AHeadlessRunWritesItsScreenshot) {
    // The process id in the name keeps test processes that run at the same time out of each
    // other's folders.
    auto dir =
        std::filesystem::temp_directory_path() / ("match3-cli-test-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    auto shot = dir / "gallery.png";
    // A picture left by an earlier process with the same id would make the existence check below
    // pass without this run writing anything.
    std::filesystem::remove(shot);
    Result r = RunGame("--headless --gallery --size 360x640 --seed 3 --frames 2 --data-dir " +
                       dir.string() + " --screenshot " + shot.string());
    EXPECT_EQ(r.code, 0) << r.output;
    EXPECT_TRUE(std::filesystem::exists(shot));
    // The gallery run opens its store in the given data folder too, not just the picture file.
    EXPECT_TRUE(std::filesystem::exists(dir / "prefs.sqlite"));
    std::filesystem::remove_all(dir);
}

// Messages (each page shown, each win) are for --verbose; warnings and errors
// always reach the terminal.
TEST_F(CommandLine, PlayIsQuietUnlessVerboseButErrorsAlwaysShow) {
    auto dir =
        std::filesystem::temp_directory_path() / ("match3-cli-quiet-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir / "levels");
    // The other assets are linked, but `levels` is a real folder with two files of its own, so
    // writing the bad 002.json cannot reach the shipped levels.
    for (const auto& e :
         std::filesystem::directory_iterator(std::string(MATCH3_SOURCE_DIR) + "/assets"))
        if (e.path().filename() != "levels")
            std::filesystem::create_directory_symlink(e.path(), dir / e.path().filename());
    std::filesystem::copy_file(std::string(MATCH3_SOURCE_DIR) + "/assets/levels/001.json",
                               dir / "levels" / "001.json");
    // 1e400 is beyond the range of a double (about 1.8e308), so the width cannot be read and the
    // game has an error to report in both runs.
    std::ofstream(dir / "levels" / "002.json") << "{\"width\": 1e400}";
    const std::string run = "--headless --silent --size 90x160 --frames 90 --assets " +
                            dir.string() + " --data-dir " + (dir / "data").string() + " ";
    struct Case {
        const char* flags;
        bool messages;
    };
    for (Case c : {Case{"", false}, Case{"--verbose", true}}) {
        Result r = RunGame(run + c.flags);
        EXPECT_EQ(r.code, 0) << r.output;
        // Comparing the two booleans checks both directions: the message has to be absent without
        // --verbose and present with it.
        EXPECT_EQ(r.output.find("Name of object : ") != std::string::npos, c.messages)
            << c.flags << "\n"
            << r.output;
        EXPECT_NE(r.output.find("error: " + (dir / "levels" / "002.json").string() + ": width"),
                  std::string::npos)
            << c.flags << "\n"
            << r.output;
    }
    // The links are removed themselves and not followed, so the shipped assets stay.
    std::filesystem::remove_all(dir);
}

TEST_F(CommandLine, CheckingLevelsEndsWithOneSummaryLine) {
    Result r = RunGame("--check-levels " + std::string(MATCH3_SOURCE_DIR) + "/assets/levels");
    EXPECT_EQ(r.code, 0) << r.output;
    ASSERT_FALSE(r.output.empty());
    // Drops the closing newline, then keeps what follows the last one left: "a\nb\n" becomes
    // "a\nb", then "b". With a single line rfind gives npos, and npos + 1 wraps to 0, which keeps
    // the whole line.
    std::string last = r.output.substr(0, r.output.size() - 1);
    last = last.substr(last.rfind('\n') + 1);
    int files = -1, valid = -1;
    ASSERT_EQ(std::sscanf(last.c_str(), "%d files, %d levels valid", &files, &valid), 2) << last;
    EXPECT_GT(files, 0);
    EXPECT_EQ(valid, files);
}

// A copy of the shipped assets to break, and a data folder of its own.
class BrokenAssets {
  public:
    // A full copy and not links: Write truncates files in place, and through a link it would
    // overwrite the shipped file.
    BrokenAssets() {
        dir = support::ScratchFolder("cli-assets");
        std::filesystem::copy(std::string(MATCH3_SOURCE_DIR) + "/assets", dir / "assets",
                              std::filesystem::copy_options::recursive);
    }
    ~BrokenAssets() { std::filesystem::remove_all(dir); }
    void Write(const std::string& file, const std::string& text) const {
        std::ofstream(dir / "assets" / file, std::ios::binary) << text;
    }
    // The frame limit makes a game that does start end by itself, so a test can tell exit code 0
    // from a refusal.
    Result Run() const {
        return RunGame("--headless --frames 30 --silent --assets " + (dir / "assets").string() +
                       " --data-dir " + (dir / "data").string());
    }
    // Public because the tests build the paths they expect in messages from it.
    std::filesystem::path dir;
};

TEST_F(CommandLine, AnUnusableRequiredFileStopsTheGameWithOneMessageAndExit1) {
    struct Case {
        const char* file;
        std::string text;
        const char* named;
    };
    std::string allBadLevels;
    // All three texts are grammatical JSON; it is the content that is refused: a number too large
    // for a double, an empty chip table, and a page list with just the one page.
    const std::vector<Case> cases = {
        {"rules.json", "{\"chipInfos\": 1e400}", "rules.json"},
        {"rules.json", "{\"chipInfos\": []}", "rules.json"},
        {"pages.json", R"({"pages": [{"name": "LevelList", "default_page": true}]})", "pages.json"},
    };
    for (const Case& c : cases) {
        // A fresh copy for each case, so that one file is broken at a time and the message can be
        // about no other.
        BrokenAssets a;
        a.Write(c.file, c.text);
        Result r = a.Run();
        EXPECT_EQ(r.code, 1) << c.file << "\n" << r.output;
        EXPECT_NE(r.output.find(std::string("The game cannot start: ") +
                                (a.dir / "assets" / c.named).string() + " is unusable"),
                  std::string::npos)
            << r.output;
        // Without a chip table, the levels' chips would each be "unknown".
        EXPECT_EQ(r.output.find("unknown chip kind"), std::string::npos) << r.output;
    }
    BrokenAssets a;
    // All the level files have to be spoiled here: with a single bad one the game goes on, as the
    // next test shows.
    for (const auto& e : std::filesystem::directory_iterator(a.dir / "assets" / "levels"))
        std::ofstream(e.path()) << "{\"width\": 1e400}";
    Result r = a.Run();
    EXPECT_EQ(r.code, 1) << r.output;
    EXPECT_NE(r.output.find("levels is unusable"), std::string::npos) << r.output;
}

TEST_F(CommandLine, BadOptionalFilesAndABadLevelAreReportedAndTheGameGoesOn) {
    BrokenAssets a;
    // The brackets are never closed, yet the expected message is about depth: reading gives up at
    // width[0][0], long before the end of the text.
    a.Write("levels/002.json", "{\"width\": " + std::string(100000, '[') + "}");
    a.Write("parameters.json", R"({"chip_max_velocity": 1e-30, "swap_duration": 1e400})");
    a.Write("art/art.json",
            R"({"sprites": {"chip_red": {"file": "chip_red.svg", "width": "wide"}}})");
    a.Write("sounds/sounds.json", R"({"sounds": [{"name": {"deep": [[[[1]]]]}}]})");
    // 1 << 21 is 2097152, the size the expected message names.
    a.Write("art/map_path.json", std::string(1 << 21, ' '));
    Result r = a.Run();
    EXPECT_EQ(r.code, 0) << r.output;
    for (const char* part : {"levels/002.json: width[0][0]: nests deeper",
                             "parameters.json: swap_duration: is a number out of range (1e400)",
                             "art.json: sprites.chip_red: width: must be 0 to 8192, is \"wide\"",
                             "sounds.json: sounds[0].name.deep: nests deeper",
                             "map_path.json: file: is 2097152 bytes"})
        EXPECT_NE(r.output.find(part), std::string::npos) << part << "\n" << r.output;
    // The hundred thousand brackets alone would exceed this limit, so it also shows that bad input
    // is not echoed whole.
    EXPECT_LT(r.output.size(), 8000u) << r.output.substr(0, 8000);
}

TEST_F(CommandLine, AMapRoadShorterThanTheLevelsIsNamedAndTheGameGoesOn) {
    BrokenAssets a;
    // Two points give places to levels 1 and 2, so the message starts at level 3. The number of
    // levels stands between the two parts looked for and is left out, so adding levels does not
    // break the test.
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
    // The game starts from another working folder, so kGame must be a path that still holds there.
    std::string cmd =
        "cd " + a.dir.string() + " && " + kGame + " --check-levels " + levels.string() + " 2>&1";
    FILE* p = popen(cmd.c_str(), "r");
    ASSERT_TRUE(p);
    std::string out;
    char buf[512];
    // Warnings leave the levels playable; only problems and the summary count.
    while (std::fgets(buf, sizeof buf, p))
        if (!std::strstr(buf, ": warning: ")) out += buf;
    // pclose gives a wait status, not an exit code; a game ended by a signal fails the WIFEXITED
    // half.
    int status = pclose(p);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << out;
    int files = -1, valid = -1;
    // Parsing starts at the beginning of `out`, so a problem line before the summary fails here as
    // well.
    ASSERT_EQ(std::sscanf(out.c_str(), "%d files, %d levels valid", &files, &valid), 2) << out;
    EXPECT_EQ(valid, files);
}

}  // namespace

namespace {

// The shipped assets with level 50's file turned into `what`, in a folder of its own.
struct FolderWithAnOddEntry {
    explicit FolderWithAnOddEntry(const std::string& what) {
        namespace fs = std::filesystem;
        dir = support::ScratchFolder("odd-entry");
        const fs::path shipped = std::string(MATCH3_SOURCE_DIR) + "/assets";
        fs::create_directories(dir / "assets");
        for (const auto& e : fs::directory_iterator(shipped))
            if (e.path().filename() != "levels")
                fs::create_directory_symlink(e.path(), dir / "assets" / e.path().filename());
        // Copied, not linked, because one entry in it is about to be replaced.
        fs::copy(shipped / "levels", levels());
        const fs::path odd = levels() / "050.json";
        if (what == "folder") {
            fs::remove(odd);
            fs::create_directory(odd);
        } else if (what == "pipe") {
            // Opening a pipe for reading waits until somebody writes to it, so a game that opened
            // this entry to find out what it is would hang.
            fs::remove(odd);
            ::mkfifo(odd.c_str(), 0644);
        } else if (what == "loop") {
            fs::remove(odd);
            // The link names itself, so following it never arrives and the system reports too many
            // links.
            fs::create_symlink("050.json", odd);
        } else if (what == "unreadable") {
            // Removing a file needs rights on its folder, not on the file, so the destructor can
            // still clean up.
            fs::permissions(odd, fs::perms::none);
        }
    }
    ~FolderWithAnOddEntry() { std::filesystem::remove_all(dir); }
    std::filesystem::path levels() const { return dir / "assets" / "levels"; }
    std::string Flags() const {
        return "--silent --assets " + (dir / "assets").string() + " --data-dir " +
               (dir / "data").string();
    }
    std::filesystem::path dir;
};

// The outcome line of level 51 played by itself, standard output only.
Result Outcome(const std::string& flags) {
    // The fixed seed makes two runs comparable, and dropping the error stream keeps reports about
    // the odd entry out of the comparison.
    test::GameProcess p =
        test::RunCommand(kGame + " --headless --autoplay --size 90x160 --seed 3 --level 51 " +
                         flags + " 2>/dev/null");
    return {p.code, p.out};
}

// Counts newlines, so a last line without one is not counted.
int Lines(const std::string& text) {
    return static_cast<int>(std::count(text.begin(), text.end(), '\n'));
}

}  // namespace

// An entry that is no level file is named with its reason, in the check and at
// start-up, and every other level keeps its number: --level 51 is still the
// shipped level 51 and plays the same game.
TEST_F(CommandLine, AnEntryThatIsNoLevelFileIsNamedAndTheOtherLevelsKeepTheirNumbers) {
    struct Case {
        const char* what;
        const char* reason;
    };
    const Result shipped =
        Outcome("--silent --data-dir " + support::ScratchFolder("odd-entry-shipped").string());
    ASSERT_EQ(shipped.code, 0) << shipped.output;
    for (Case c :
         {Case{"folder", "050.json: file: is a folder, not a file"},
          Case{"pipe", "050.json: file: is a named pipe, not a file"},
          Case{"loop", "050.json: file: cannot be read: too many levels of symbolic links"},
          Case{"unreadable", "050.json: file: cannot be read: permission denied"}}) {
        if (std::string(c.what) == "unreadable" && ::geteuid() == 0) continue;  // root reads all
        FolderWithAnOddEntry f(c.what);
        Result check = RunGame("--check-levels " + f.levels().string());
        EXPECT_EQ(check.code, 1) << c.what << "\n" << check.output;
        EXPECT_NE(check.output.find(c.reason), std::string::npos) << c.what << "\n" << check.output;
        int total = 0, valid = 0;
        // The search starts at size - 2 to step over the closing newline: in "a\nb\n" it starts at
        // index 2, finds the newline at 1 and keeps "b\n".
        const std::string last =
            check.output.substr(check.output.rfind('\n', check.output.size() - 2) + 1);
        ASSERT_EQ(std::sscanf(last.c_str(), "%d files, %d levels valid", &total, &valid), 2)
            << last;
        // The odd entry still counts as a file, but not as a valid level.
        EXPECT_EQ(valid, total - 1) << c.what << ": " << last;

        Result played = Outcome(f.Flags());
        EXPECT_EQ(played.code, 0) << c.what;
        // Equal text means the same level number, result and score, so the odd entry at 50 did not
        // shift level 51.
        EXPECT_EQ(played.output, shipped.output) << c.what;
        Result started = RunGame("--headless --frames 5 " + f.Flags());
        EXPECT_NE(started.output.find(c.reason), std::string::npos) << c.what << "\n"
                                                                    << started.output;
    }
}

// Asked for a level that is not there, no mode plays another: one line, exit 2.
TEST_F(CommandLine, ALevelThatIsNotThereIsRefusedInEveryMode) {
    FolderWithAnOddEntry f("folder");
    const std::string data = (f.dir / "data").string();
    for (const std::string& mode :
         {std::string("--headless --frames 30 --level 50"),
          std::string("--headless --autoplay --level 50"), std::string("--level 50"),
          std::string("--headless --monkey 20 --level 50"), std::string("--simulate 50 --games 1"),
          "--record " + (f.dir / "game.json").string() + " --level 50",
          "--headless --autoplay --record " + (f.dir / "game.json").string() + " --level 50"}) {
        Result r = RunGame(mode + " " + f.Flags());
        EXPECT_EQ(r.code, 2) << mode << "\n" << r.output;
        // RunGame joins both streams, so this one line is all the game says, with no start-up
        // report beside it.
        EXPECT_EQ(Lines(r.output), 1) << mode << "\n" << r.output;
        // The gap at 50 is the folder put in its place; the last level's number is left out so
        // that the test holds as levels are added.
        EXPECT_NE(r.output.find("there is no level 50 (the levels are 1 to 49, 51 to "),
                  std::string::npos)
            << mode << "\n"
            << r.output;
    }
}

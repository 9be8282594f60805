// The executable's command line: help, usage errors with exit code 2, and a
// headless run that writes its screenshot.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

const std::string kGame = std::string(MATCH3_BINARY_DIR) + "/app/match3";

struct Result {
    int code = -1;
    std::string output;
};

Result RunGame(const std::string& args) {
    Result r;
    std::string cmd = kGame + " " + args + " 2>&1";
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return r;
    char buf[512];
    while (std::fgets(buf, sizeof buf, p)) r.output += buf;
    int status = pclose(p);
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

class CommandLine : public ::testing::Test {
  protected:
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
    std::filesystem::remove(shot);
    Result r = RunGame("--headless --gallery --size 360x640 --seed 3 --frames 2 --data-dir " +
                       dir.string() + " --screenshot " + shot.string());
    EXPECT_EQ(r.code, 0) << r.output;
    EXPECT_TRUE(std::filesystem::exists(shot));
    EXPECT_TRUE(std::filesystem::exists(dir / "prefs.sqlite"));
    std::filesystem::remove_all(dir);
}

// Messages (each page shown, each win) are for --verbose; warnings and errors
// always reach the terminal.
TEST_F(CommandLine, PlayIsQuietUnlessVerboseButErrorsAlwaysShow) {
    auto dir =
        std::filesystem::temp_directory_path() / ("match3-cli-quiet-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::string run =
        "--headless --silent --size 90x160 --frames 90 --level 9999 --data-dir " + dir.string() + " ";
    struct Case {
        const char* flags;
        bool messages;
    };
    for (Case c : {Case{"", false}, Case{"--verbose", true}}) {
        Result r = RunGame(run + c.flags);
        EXPECT_EQ(r.code, 0) << r.output;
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
    std::string last = r.output.substr(0, r.output.size() - 1);
    last = last.substr(last.rfind('\n') + 1);
    int files = -1, valid = -1;
    ASSERT_EQ(std::sscanf(last.c_str(), "%d files, %d levels valid", &files, &valid), 2) << last;
    EXPECT_GT(files, 0);
    EXPECT_EQ(valid, files);
}

}  // namespace

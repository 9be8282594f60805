#pragma once
// Runs the built game as its users run it, with its standard output and
// standard error kept apart.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/ScratchFolder.h"

namespace test {

inline const std::string& GamePath() {
    static const std::string path = std::string(MATCH3_BINARY_DIR) + "/app/match3";
    return path;
}

struct GameProcess {
    int code = -1;
    std::string out, err;
};

inline std::string ReadFile(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// A shell command line's standard output and exit code (-1 when it did not
// exit normally); what it does with standard error is up to `command`.
inline GameProcess RunCommand(const std::string& command) {
    GameProcess r;
    FILE* p = popen(command.c_str(), "r");
    if (!p) return r;
    char buf[512];
    while (std::fgets(buf, sizeof buf, p)) r.out += buf;
    const int status = pclose(p);
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

// `args` as on the command line; standard error goes through a file in `scratch`.
inline GameProcess RunGame(const std::string& args, const std::filesystem::path& scratch) {
    const auto errFile = scratch / "stderr.txt";
    GameProcess r = RunCommand(GamePath() + " " + args + " 2>" + errFile.string());
    r.err = ReadFile(errFile);
    std::filesystem::remove(errFile);
    return r;
}

// A simulation's table without its last column (speed, which no two runs share).
inline std::string TableFigures(const std::string& table) {
    std::istringstream in(table);
    std::string line, out;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::vector<std::string> w;
        std::string word;
        while (words >> word) w.push_back(word);
        if (!w.empty()) w.pop_back();
        for (const std::string& x : w) out += x + " ";
        out += "\n";
    }
    return out;
}

// A test of the built game, skipped when it is not built, with a scratch
// folder of its own (match3-SUITE-PID-TEST under the temporary folder),
// removed afterwards.
class GameTest : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!std::filesystem::exists(GamePath())) GTEST_SKIP() << "match3 is not built";
        dir = support::ScratchFolder(
            ::testing::UnitTest::GetInstance()->current_test_info()->test_suite_name());
    }
    void TearDown() override {
        if (!dir.empty()) std::filesystem::remove_all(dir);
    }
    std::filesystem::path dir;
};

}  // namespace test

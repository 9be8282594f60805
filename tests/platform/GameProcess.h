#pragma once
// Runs the built game as its users run it, with its standard output and
// standard error kept apart.

#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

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

// `args` as on the command line; standard error goes through a file in `scratch`.
inline GameProcess RunGame(const std::string& args, const std::filesystem::path& scratch) {
    GameProcess r;
    const auto errFile = scratch / "stderr.txt";
    const std::string cmd = GamePath() + " " + args + " 2>" + errFile.string();
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return r;
    char buf[512];
    while (std::fgets(buf, sizeof buf, p)) r.out += buf;
    const int status = pclose(p);
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    r.err = ReadFile(errFile);
    std::filesystem::remove(errFile);
    return r;
}

}  // namespace test

// The level editor's simulator: the game's scene, rules and bot without any
// drawing, in a module of its own that the editor's Web Workers run. Each
// game is built afresh and seeded as game i of `--simulate` seeded S, so the
// workers' games together are that run's games.

#include <emscripten.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string>

#include "app/PageAddress.h"
#include "bot/BotPolicy.h"
#include "engine/Log.h"
#include "sim/GameRun.h"
#include "sim/RunFile.h"

namespace {

constexpr const char* kAssets = "/assets";

// The files an edited level was written over, as they were (none: it was new).
std::map<std::string, std::optional<std::string>> gOriginals;

std::string LevelPath(const std::string& file) {
    return std::string(kAssets) + "/levels/" + file;
}

void PutBackTheShippedLevels() {
    for (const auto& [file, text] : gOriginals) {
        if (text) {
            std::ofstream(LevelPath(file), std::ios::binary | std::ios::trunc) << *text;
        } else {
            std::error_code ignored;
            std::filesystem::remove(LevelPath(file), ignored);
        }
    }
    gOriginals.clear();
}

}  // namespace

// The drawn level in place of its file (a plain name in the levels folder),
// the one drawn before put back as shipped. 1 when written.
extern "C" EMSCRIPTEN_KEEPALIVE int match3_sim_level(const char* file, const char* text) {
    engine::Log::SetEcho(false);
    PutBackTheShippedLevels();
    const std::string name = file ? file : "";
    if (!app::PlainJsonFileName(name)) return 0;
    std::optional<std::string> original;
    if (std::ifstream in(LevelPath(name), std::ios::binary); in) {
        std::stringstream s;
        s << in.rdbuf();
        original = s.str();
    }
    gOriginals[name] = original;
    std::ofstream out(LevelPath(name), std::ios::binary | std::ios::trunc);
    out << (text ? text : "");
    return out ? 1 : 0;
}

// Game `index` of level `level` in a run seeded `seed` (a decimal number)
// with the bot's `policy` ("" for the simulator's default), as the run's file
// lists a game.
extern "C" EMSCRIPTEN_KEEPALIVE const char* match3_sim_game(int level, const char* seed, int index,
                                                            const char* policy) {
    static std::string answer;
    sim::GameSetup setup;
    setup.assetsDir = kAssets;
    setup.level = level;
    if (policy && *policy)
        if (auto p = ParseBotPolicy(policy)) setup.bot.policy = *p;
    const std::uint64_t runSeed = std::strtoull(seed ? seed : "1", nullptr, 10);
    answer = sim::GameJson(sim::PlayAfresh(setup, runSeed, index)).dump();
    return answer.c_str();
}

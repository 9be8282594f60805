#pragma once
// Assembles what the executable shows: the game (managers, content, pages and
// the level map), or with --gallery the art gallery.

#include <cstdint>
#include <string>

#include "bot/BotPolicy.h"

namespace engine {
class Scene;
}

namespace app {

struct GameOptions {
    bool gallery = false;
    std::string assetsDir = "assets";
    // Open this level's start page at once (0: start on the map).
    int level = 0;
    // Let the game play itself through the input path.
    bool autoplay = false;
    // Stop after the first level ends, printing its outcome (headless autoplay).
    bool oneLevel = false;
    // How the autoplayer picks its moves.
    BotSettings bot;
    // Random input events to inject over the whole game (0: none).
    int monkey = 0;
    std::uint64_t monkeySeed = 0;
    // The first-time player's cards (assets/tips.json). A self-playing game
    // (autoplay, and so the simulator and replays) never shows them.
    bool tips = true;
    // The developers' panel with its status lines and cheats; players never see it.
    bool debug = false;
};

class Autoplayer;

// The game keeps one scene per process; a program that builds several in turn
// (tests, benchmarks, the browser's simulator) calls this between them so the
// static registries and callback lists, the clock, input, application state
// and the sounds heard start afresh.
void ForgetThePreviousGame();

// Fills the scene; returns what it built: "game" or "gallery", or "" when a
// file the game needs is unusable (the reason is logged).
std::string BuildScene(engine::Scene& scene, const GameOptions& options);

// The game proper: managers, content, pages, map. False, with one error
// naming the file, when a file the game cannot run without is unusable: the
// rule tables, the page list, or a level folder without one good level.
bool BuildGame(engine::Scene& scene, const GameOptions& options);

// Why the last BuildGame returned false, as one sentence for the player.
std::string BuildFailure();

// "" when the game would open level `level` from `assetsDir`, else the reason
// ("there is no level 9 (the levels are 1 to 5)"). Logs nothing.
std::string MissingLevel(const std::string& assetsDir, int level);

class Monkey;
// The monkey that BuildScene made for `monkey` events, if any.
Monkey* SceneMonkey();

// After the frame loop: for a one-level autoplay run, prints the outcome line
// (or that the board got stuck) and returns the exit code; otherwise
// `platformCode`.
int FinishRun(int platformCode);

// The autoplayer of the last game built, or null when it plays without one.
Autoplayer* GameAutoplayer();

// The outcome line of a one-level autoplay run ("level N: won score ..."), the
// line that says the board got stuck, or empty for any other run.
std::string OutcomeLine();

}  // namespace app

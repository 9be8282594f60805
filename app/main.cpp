// match3: the game's executable. Parses the command line, then checks the
// level files, simulates games without drawing, or runs the game (in a
// window, or headless).

#include <CLI/CLI.hpp>

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>

#include "app/Autoplayer.h"
#include "app/GameApp.h"
#include "app/Monkey.h"
#include "board/LevelCheck.h"
#include "bot/BotPolicy.h"
#include "engine/DataDir.h"
#include "engine/Log.h"
#include "engine/Prefs.h"
#include "engine/Random.h"
#include "engine/Scene.h"
#include "platform/Platform.h"
#include "sim/GameRun.h"
#include "sim/Merge.h"
#include "sim/Replay.h"
#include "sim/Report.h"
#include "sim/Simulator.h"

namespace {

// Goes to stderr under a parse error, a missing --games or a missing --frames. --help prints the
// text CLI11 builds from the options registered in main, so a new option shows up there by itself
// but has to be added here by hand.
constexpr const char* kUsage =
    "usage: match3 [--headless] [--frames N] [--dt S] [--screenshot FILE.png] [--seed N]\n"
    "              [--gallery] [--data-dir DIR] [--check-levels [DIR]] [--size WxH]\n"
    "              [--level N] [--autoplay] [--policy P] [--temperature T] [--debug]\n"
    "              [--verbose] [--help]\n"
    "       match3 --simulate LEVELS --games N [--jobs J] [--shard K/N] [--check]\n"
    "       match3 --merge F.json... (both with [--json F] [--report F.html])\n"
    "       match3 --record FILE --level N [--seed S] [--policy P] [--headless --autoplay]\n"
    "       match3 --replay FILE";

// Looks relative to the working directory first, then falls back to the source path fixed at build
// time. The error_code overload makes a failed file query count as "not there" instead of
// throwing.
std::string DefaultAssets() {
    std::error_code ec;
    if (std::filesystem::is_regular_file("assets/art/art.json", ec)) return "assets";
    return std::string(MATCH3_SOURCE_DIR) + "/assets";
}

// Both length bounds are inclusive. A sign, a space or a decimal point fails like any other
// non-digit, so negative numbers are refused here.
bool AllDigits(const std::string& v, std::size_t minLength, std::size_t maxLength) {
    if (v.size() < minLength || v.size() > maxLength) return false;
    for (char c : v)
        if (c < '0' || c > '9') return false;
    return true;
}

// Short messages, not CLI11's numeric ranges.
CLI::Validator WholeNumber() {
    return CLI::Validator(
        [](std::string& v) {
            // Eighteen digits is the longest length that always fits the long long behind --seed:
            // 999999999999999999 is below its maximum of about 9.2e18. The limit is no guard for
            // narrower targets, such as the int of --level.
            return AllDigits(v, 1, 18) ? std::string() : "expected a whole number";
        },
        "N");
}

// The whole of `v` read as a number.
bool WholeDouble(const std::string& v, double& d) {
    // std::stod stops quietly at the first character it cannot use, so the count of characters
    // read must match the length: "0.5s" reads 3 of 4 and fails. Text with no number, or one out
    // of range, throws and also ends as false.
    try {
        std::size_t used = 0;
        d = std::stod(v, &used);
        return used == v.size();
    } catch (const std::exception&) {
        return false;
    }
}

CLI::Validator PositiveSeconds() {
    return CLI::Validator(
        [](std::string& v) {
            double d = 0;
            // stod accepts "nan" and "inf" too, and the comparisons turn them away: NaN is not
            // above 0, and infinity is not at most 1. "1" passes, "0" does not.
            return WholeDouble(v, d) && d > 0 && d <= 1
                       ? std::string()
                       : std::string("expected seconds above 0, at most 1");
        },
        "SECONDS");
}

CLI::Validator PolicyName() {
    return CLI::Validator(
        [](std::string& v) {
            return ParseBotPolicy(v)
                       ? std::string()
                       : "unknown policy \"" + v + "\" (one of " + BotPolicyNames() + ")";
        },
        "P");
}

CLI::Validator AimWeights() {
    return CLI::Validator(
        [](std::string& v) {
            // The weights parsed here are thrown away, since a validator only answers with a
            // message, where empty means accepted. main parses the same text again into the bot's
            // settings.
            GoalAimWeights weights;
            std::string error;
            return ParseAimWeights(v, weights, error) ? std::string() : error;
        },
        "NAME=W,...");
}

CLI::Validator PositiveNumber() {
    return CLI::Validator(
        [](std::string& v) {
            double d = 0;
            // Both ends are excluded: 0 and 1000000 are refused, 0.01 is accepted.
            return WholeDouble(v, d) && d > 0 && d < 1e6 ? std::string()
                                                         : std::string("expected a number above 0");
        },
        "T");
}

bool HasDisplay() {
#if defined(__linux__)
    // A chosen SDL driver counts as a display, because SDL has drivers that need no X or Wayland
    // server. Variables that are set but empty count as unset. Nothing is connected to here, so
    // opening the window can still fail later.
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    if (driver && *driver) return true;
    const char* x = std::getenv("DISPLAY");
    const char* w = std::getenv("WAYLAND_DISPLAY");
    return (x && *x) || (w && *w);
#else
    return true;
#endif
}

}  // namespace

// Parses, then tries the modes in a fixed order: --check-levels, --merge, --simulate, --replay,
// --record without --autoplay. The first one asked for returns its own exit code, and the later
// ones are ignored. What remains is the drawn or headless game, which shares the setup further
// down. Mistakes in the command line that main finds itself return 2; a missing display or a
// failed start returns 1.
int main(int argc, char** argv) {
    CLI::App cli{"match3: a match-three puzzle game", "match3"};
    platform::PlatformOptions opt;
    bool gallery = false;
    // -1 stands for "not given". It cannot be typed, as the check on --seed takes digits only.
    long long seed = -1;
    std::string dataDir, size, checkDir;
    bool silent = false;
    int level = 0;
    bool autoplay = false;
    bool noTips = false;
    std::string policy = "player";
    float temperature = BotSettings::kDefaultTemperature;
    std::string aims;
    sim::SimulationRequest simulation;
    int monkey = 0;
    std::string recordPath, replayPath;
    bool debug = false;
    bool verbose = false;
    cli.add_flag("--headless", opt.headless, "Run without a window, at a fixed time step");
    cli.add_option("--dt", opt.dt, "Fixed frame time in seconds (default 1/60 headless)")
        ->check(PositiveSeconds());
    cli.add_option("--frames", opt.frames, "Stop after N frames")->check(WholeNumber());
    cli.add_option("--screenshot", opt.screenshot, "Write the last frame to FILE.png");
    cli.add_option("--seed", seed, "Seed the random generators")->check(WholeNumber());
    cli.add_flag("--gallery", gallery, "Show every piece of art with its name");
    cli.add_option("--data-dir", dataDir, "Folder of the player's data (prefs.sqlite)");
    // DIR may be left out, so an empty checkDir does not tell whether the option was used. The
    // option pointer is kept to ask for its count after parsing.
    auto* check = cli.add_option("--check-levels", checkDir,
                                 "Validate the level files of DIR (default assets/levels) and exit")
                      ->expected(0, 1);
    cli.add_option("--size", size,
                   "Window size in points, or headless surface size in pixels (WxH)")
        ->check(CLI::Validator(
            [](std::string& s) {
                // Splits at the first x and wants 2 to 5 digits on either side, so 10 to 99999.
                // "90x160" passes; "90x160x2" fails because its second part still holds an x. The
                // std::stoi calls in main rely on this check.
                auto x = s.find('x');
                bool ok = x != std::string::npos && AllDigits(s.substr(0, x), 2, 5) &&
                          AllDigits(s.substr(x + 1), 2, 5);
                return ok ? std::string() : std::string("expected WxH");
            },
            "WxH"));
    cli.add_option("--font", opt.fontPath, "TrueType font for all text");
    cli.add_option("--assets", opt.assetsDir, "Folder of the game's assets");
    cli.add_flag("--touch", opt.touch, "Behave as a touch platform");
    cli.add_flag("--fullscreen", opt.fullscreen, "Start in full screen (F11 toggles)");
    cli.add_flag("--silent", silent, "Do not open the sound device");
    cli.add_option("--level", level, "Open level N's start page at once")->check(WholeNumber());
    cli.add_flag("--autoplay", autoplay,
                 "Let the game play itself (headless: one level, then print its outcome)");
    cli.add_option("--policy", policy,
                   "How the bot picks its moves: greedy, random or player (default player)")
        ->check(PolicyName());
    bool boosters = false;
    cli.add_flag("--boosters", boosters,
                 "The bot holds one hammer, free swap and +5 moves a game and uses them "
                 "near the end when a goal is close");
    cli.add_option("--temperature", temperature,
                   "The player policy's softmax temperature, in rating points (default 2)")
        ->check(PositiveNumber());
    cli.add_option("--aim", aims,
                   "The bot's weights for the goals it aims at, for measuring them (" +
                       AimWeightNames() + "), e.g. crates=8,jelly=4")
        ->check(AimWeights());
    auto* simulate = cli.add_option("--simulate", simulation.levels,
                                    "Let the bot play LEVELS (N, A-B or all) without drawing and "
                                    "print their figures");
    cli.add_option("--games", simulation.games, "Games per level for --simulate")
        ->check(WholeNumber());
    cli.add_option("--jobs", simulation.jobs,
                   "Worker processes for --simulate (default: one per core)")
        ->check(WholeNumber());
    std::string shard;
    cli.add_option("--shard", shard,
                   "With --simulate: play share K of N of the games (K/N), each with its seed "
                   "in the whole run");
    sim::MergeRequest merge;
    auto* merging = cli.add_option("--merge", merge.files,
                                   "Merge the JSON files of a run's shares into the whole run's "
                                   "figures (with --json and --report)")
                        ->expected(1, -1);
    cli.add_option("--against", simulation.againstPath,
                   "With --report: compare each level with the run of this JSON file");
    cli.add_option(
        "--quiet-step", simulation.quietStep,
        "With --simulate: quicker games that are not the exact ones: a frame that "
        "begins with no chip moving advances N steps (2 to 8; default 1, the exact games)");
    cli.add_option("--json", simulation.jsonPath, "Write --simulate's figures to FILE as JSON");
    cli.add_flag("--check", simulation.check,
                 "With --simulate: check the board's rules after every frame and stop a game "
                 "at the first broken one");
    cli.add_option("--report", simulation.reportPath,
                   "Write --simulate's figures to FILE.html with charts");
    cli.add_option("--monkey", monkey,
                   "Inject N random taps, drags, wheel turns, back presses and resizes")
        ->check(WholeNumber());
    cli.add_option("--record", recordPath,
                   "Play level N (--level) with the bot and write the game to FILE; without "
                   "--autoplay nothing is drawn");
    cli.add_option("--replay", replayPath,
                   "Play a recorded game again and check that it ends as recorded");
    cli.add_flag("--debug", debug, "Show the developers' panel with its cheats");
    cli.add_flag("--no-tips", noTips,
                 "Never show the first-time cards (a self-playing game never does)");
    cli.add_flag("--verbose", verbose, "Print every log message, not only warnings and errors");
    // The options hold references, so a default set before the parse stays unless --assets
    // overwrites it.
    opt.assetsDir = DefaultAssets();

    try {
        cli.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        // A help request is itself a kind of ParseError in CLI11, so it has to be caught first;
        // otherwise --help would print an error and return 2.
        std::cout << cli.help();
        return 0;
    } catch (const CLI::ParseError& e) {
        std::cerr << "match3: " << e.what() << "\n" << kUsage << "\n";
        return 2;
    }

    engine::Log::SetEchoLevel(verbose ? engine::LogLevel::Message : engine::LogLevel::Warning);

    if (check->count() > 0) {
        std::string dir = checkDir.empty() ? opt.assetsDir + "/levels" : checkDir;
        // Outside the repository the game's own assets hold the rules, not the current folder.
        return CheckLevels(dir, RulesFileFor(dir, opt.assetsDir + "/rules.json"), std::cout);
    }
    BotSettings bot;
    // The dereference relies on the check on --policy having refused unknown names. The built-in
    // "player" does not pass through that check, so a changed default must also be a name
    // ParseBotPolicy knows.
    bot.policy = *ParseBotPolicy(policy);
    bot.temperature = temperature;
    std::string aimError;
    // The error is not read, as any text given to --aim has already passed the same parser.
    ParseAimWeights(aims, bot.aims, aimError);
    bot.boosters = boosters;

    if (merging->count() > 0) {
        // --json, --report and --against are stored in the simulation request when parsed, so a
        // merge copies them over from there.
        merge.jsonPath = simulation.jsonPath;
        merge.reportPath = simulation.reportPath;
        merge.againstPath = simulation.againstPath;
        merge.assetsDir = opt.assetsDir;
        return sim::MergeRuns(merge, std::cout, std::cerr);
    }
    if (simulate->count() > 0) {
        std::string error;
        // The share is read here and not in an option check, because parsing it fills in the
        // simulation request.
        if (!shard.empty() && !sim::ParseShard(shard, simulation, error)) {
            std::cerr << "match3: --simulate: " << error << "\n";
            return 2;
        }
        simulation.bot = bot;
        // Without --seed the simulation uses seed 1, so repeated runs start alike. The interactive
        // game further down takes its seed from a clock instead.
        simulation.seed = seed >= 0 ? static_cast<std::uint64_t>(seed) : 1;
        simulation.assetsDir = opt.assetsDir;
        // The count tells a missing --games from a typed 0, which is passed on to RunSimulation.
        if (simulation.games == 0 && cli.count("--games") == 0) {
            std::cerr << "match3: --simulate needs --games N\n" << kUsage << "\n";
            return 2;
        }
        return sim::RunSimulation(simulation, std::cout, std::cerr);
    }
    if (!replayPath.empty())
        return sim::ReplayGame(opt.assetsDir, replayPath, std::cout, std::cerr);
    const std::uint64_t gameSeed = seed >= 0 ? static_cast<std::uint64_t>(seed) : 1;
    if (!recordPath.empty()) {
        // Checked ahead of both ways of recording, so a problem shows before a game is played. The
        // level is 0 here if --level was left out.
        if (std::string problem = sim::CheckRecording(opt.assetsDir, level, recordPath);
            !problem.empty()) {
            std::cerr << "match3: --record: " << problem << "\n";
            return 2;
        }
        if (!autoplay)
            return sim::RecordGame(opt.assetsDir, level, gameSeed, bot, recordPath, std::cout,
                                   std::cerr);
        // A recorded game is one level played at the fixed step, so that its frames replay.
        if (!opt.headless || (opt.dt > 0 && opt.dt != sim::kFixedStep)) {
            // The step is compared exactly, so a rounded value such as --dt 0.0167 is refused as
            // well.
            std::cerr << "match3: --record with --autoplay plays one level headless at the fixed "
                         "step of 1/60 s: add --headless, leave out --dt\n";
            return 2;
        }
        opt.dt = sim::kFixedStep;
        // Written back so that seedValue below becomes this seed and not the clock's. The replay
        // file then holds the seed the game was played with.
        if (seed < 0) seed = static_cast<long long>(gameSeed);
    }

    // In every mode, before a window opens: another level must not play instead.
    if (level > 0 && recordPath.empty() && !gallery) {
        // Recordings are left out because CheckRecording has already been given the level. Level 0
        // counts as no level.
        if (std::string problem = app::MissingLevel(opt.assetsDir, level); !problem.empty()) {
            std::cerr << "match3: --level: " << problem << "\n";
            return 2;
        }
    }
    if (!opt.headless && !HasDisplay()) {
        std::cerr << "match3: there is no display to open a window on. Run headless instead, e.g.\n"
                     "  match3 --headless --gallery --screenshot gallery.png\n"
                     "  match3 --headless --frames 600 --screenshot last.png\n";
        return 1;
    }
    if (!size.empty()) {
        auto x = size.find('x');
        opt.width = std::stoi(size.substr(0, x));
        opt.height = std::stoi(size.substr(x + 1));
    } else if (opt.headless && gallery) {
        // A bigger sheet, so that every name is readable in the picture.
        opt.width = 1440;
        opt.height = 2560;
    }
    // The frame cap of a self-played level: a board that never ends is reported as stuck.
    if (opt.headless && autoplay && opt.frames < 0) opt.frames = static_cast<int>(sim::kFrameCap);
    // Has to follow the autoplay cap: by then a self-played level has its frame count, so
    // --screenshot does not cut it to a single frame.
    if (opt.headless && opt.frames < 0 && !opt.screenshot.empty() && monkey == 0) opt.frames = 1;
    // A monkey run is exempt because RunMonkey decides how many frames it plays.
    if (opt.headless && opt.frames < 0 && monkey == 0) {
        std::cerr << "match3: --headless needs --frames N (or --screenshot)\n" << kUsage << "\n";
        return 2;
    }
    opt.audio = !silent;

    std::string data = engine::DataDir::Resolve(dataDir);
    engine::Prefs::Shared().Open(data + "/prefs.sqlite");

    int code = 0;
    {
        // The scene is declared after the shell and so is destroyed before it. Both are gone at
        // the end of this block, ahead of the last save of the preferences.
        platform::Platform shell(opt);
        if (!shell.Start()) return 1;
        engine::Scene scene;
        app::GameOptions game;
        game.gallery = gallery;
        game.assetsDir = opt.assetsDir;
        game.level = level;
        game.autoplay = autoplay;
        game.debug = debug;
        game.tips = !noTips;
        // In a window, autoplay is not limited to one level.
        game.oneLevel = autoplay && opt.headless;
        game.bot = bot;
        const std::uint64_t seedValue =
            seed >= 0 ? static_cast<std::uint64_t>(seed)
                      : static_cast<std::uint64_t>(SDL_GetPerformanceCounter());
        game.monkey = monkey;
        // Derived from the game's seed, so --seed repeats the injected input too, while the two
        // generators start from different values.
        game.monkeySeed = seedValue ^ 0x6d6f6e6b6579ULL;
        if (app::BuildScene(scene, game).empty()) return 1;
        // After the scene is built, as the simulator does, so that a seed plays
        // the same game with drawing and without.
        engine::Random::Seed(seedValue);
        if (app::Monkey* m = app::SceneMonkey()) {
            const float dt = opt.dt > 0 ? opt.dt : 1.0f / 60.0f;
            // The lambda plays one frame; RunMonkey calls it as often as it needs and returns the
            // number of frames.
            const int frames = app::RunMonkey(*m, [&] { shell.Frame(scene, dt); });
            std::cout << m->Summary(frames) << std::endl;
            // This branch does not go through shell.Run, so it saves the screenshot itself.
            if (!opt.screenshot.empty() && !shell.SaveScreenshot(scene, opt.screenshot)) code = 1;
        } else {
            code = app::FinishRun(shell.Run(scene));
        }
        app::Autoplayer* player = app::GameAutoplayer();
        // outcomes.front() needs a finished level: a run that stops before one has an outcome
        // writes no recording.
        if (!recordPath.empty() && player && !player->outcomes.empty()) {
            sim::ReplayFile replay = sim::MakeReplay(opt.assetsDir, level, seedValue, bot,
                                                     player->moves, player->outcomes.front());
            if (!sim::WriteFile(recordPath, sim::ReplayToText(replay), std::cerr)) code = 1;
        }
        // Headless without a screenshot, no frame is drawn at all.
        const std::string first =
            shell.firstFrameSeconds() < 0
                ? "no frame drawn"
                : "first frame at " + std::to_string(shell.firstFrameSeconds()) + " s";
        engine::Log::Message("Started in " + std::to_string(shell.startSeconds()) + " s, " + first +
                             ", " + std::to_string(shell.frameCount()) + " frames");
    }
    // The last chance to keep this run's progress: a store another program
    // holds is waited for a little.
    engine::Prefs& prefs = engine::Prefs::Shared();
    // Warns only if the save failed, changes are still waiting and the store has a notice. The
    // exit code stays as the run left it.
    if (!prefs.Save(2000) && prefs.pending() && !prefs.notice().empty())
        engine::Log::Warning(
            "quitting with this run's progress not saved: the preferences "
            "store does not take it yet");
    return code;
}

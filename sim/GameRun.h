#pragma once
// One game played by the bot with the real scene (session, board, timing,
// pages, map) stepped at the fixed time step, without a window, a renderer or
// any drawing. The scene is built first and the seed applied after, exactly
// as a drawn autoplay run does it, so that the same seed and policy play the
// same game in both.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/Autoplayer.h"
#include "bot/BotMove.h"
#include "bot/BotPolicy.h"
#include "sim/Statistics.h"

namespace engine {
class Scene;
}

namespace sim {

// A stuck board is reported once the game has run this many frames.
constexpr std::int64_t kFrameCap = 60 * 60 * 15;
constexpr float kFixedStep = 1.0f / 60.0f;

struct GameSetup {
    std::string assetsDir;
    int level = 1;
    BotSettings bot;
    // Moves to make instead of choosing (a replay).
    const std::vector<BotMove>* script = nullptr;
    std::int64_t frameCap = kFrameCap;
    // Above 1, a quicker game that is not the exact one (--quiet-step N): a
    // frame that begins with no chip moving or going advances N fixed steps
    // of game time at once. The games differ from the exact ones (fewer
    // gravity draws among other things); only their figures are alike.
    int quietStep = 1;
};

struct GameResult {
    // The level reached its result page within the frame cap.
    bool finished = false;
    app::LevelOutcome outcome;
    // In fixed steps of game time; with a quiet step, more than the scene's updates.
    std::int64_t frames = 0;
    std::int64_t updates = 0;
    std::vector<BotMove> moves;
};

// The seed of game `index` of a simulation seeded with `seed`; the same
// number given to `--autoplay --seed` plays that game with drawing.
std::uint64_t GameSeed(std::uint64_t seed, int index);

// The scene of a game, built and not yet stepped.
class PreparedGame {
  public:
    explicit PreparedGame(const GameSetup& setup);
    ~PreparedGame();
    PreparedGame(const PreparedGame&) = delete;
    PreparedGame& operator=(const PreparedGame&) = delete;

    // False when the game's content could not be read.
    bool ok() const { return ok_; }
    // Seeds the random streams and steps frames until the level's outcome is
    // in, the frame cap is reached, or `stop` (asked after every frame) says so.
    GameResult Play(std::uint64_t seed, const std::function<bool()>& stop = {});
    // What the game has done so far (moves made, outcome), while it plays.
    const app::Autoplayer& autoplayer() const { return *autoplayer_; }
    const engine::Scene& scene() const { return *scene_; }

  private:
    GameSetup setup_;
    std::unique_ptr<engine::Scene> scene_;
    app::Autoplayer* autoplayer_ = nullptr;
    bool ok_ = false;
};

// What a run keeps of game `index` (seeded `seed`) of `level`.
GameRecord RecordOf(int level, int index, std::uint64_t seed, const GameResult& game);

// Game `index` of a run seeded `runSeed`, on a scene built for it alone in
// this process, the one before it forgotten: where there is no fork (a
// browser's worker) this plays the game the simulator's own copy would.
GameRecord PlayAfresh(const GameSetup& setup, std::uint64_t runSeed, int index);

}  // namespace sim

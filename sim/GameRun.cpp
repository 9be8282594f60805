/*
 * Plays one bot game without drawing and condenses it into a record. The constructor builds the
 * scene and finds the autoplayer, Play seeds the random streams and steps the scene until an
 * ending, and RecordOf flattens the result for statistics. PlayAfresh runs the whole chain for one
 * game of a run, clearing what the previous game left in the process before anything is built.
 */
#include "sim/GameRun.h"

#include "app/GameApp.h"
#include "chips/Chip.h"
#include "engine/Log.h"
#include "engine/Prefs.h"
#include "engine/Random.h"
#include "engine/Scene.h"
#include "engine/input/Application.h"
#include "engine/input/Input.h"
#include "engine/render/Screen.h"
#include "engine/render/Sprite.h"

namespace sim {

namespace {

// Addition and multiplication wrap at 64 bits on purpose. Each step can be undone, so two
// different inputs never give the same 64-bit result.
std::uint64_t SplitMix(std::uint64_t x) {
    x += 0x9e3779b97f4a7c15ull;
    x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ull;
    x = (x ^ (x >> 27)) * 0x94d049bb133111ebull;
    return x ^ (x >> 31);
}

}  // namespace

// The run's seed is mixed before the index is added. With a plain sum, seed 5 with index 1 and
// seed 4 with index 2 would both come to 6 and play the same game.
std::uint64_t GameSeed(std::uint64_t seed, int index) {
    // 32 bits: the engine's generators take no more, and the number stays short to type.
    return SplitMix(SplitMix(seed) + static_cast<std::uint64_t>(index)) & 0xffffffffull;
}

PreparedGame::PreparedGame(const GameSetup& setup) : setup_(setup) {
    // The layout reads the pictures' sizes from the art manifest; nothing is rasterised.
    if (engine::SpriteRegistry::all().empty())
        engine::SpriteRegistry::LoadManifest(setup_.assetsDir + "/art/art.json");
    engine::Screen::SetSize(720, 1280);
    engine::Screen::SetDpiScale(1);
    scene_ = std::make_unique<engine::Scene>();
    app::GameOptions options;
    options.assetsDir = setup_.assetsDir;
    options.level = setup_.level;
    options.autoplay = true;
    options.oneLevel = true;
    options.bot = setup_.bot;
    ok_ = app::BuildGame(*scene_, options);
    // The autoplayer exists only once the game is built, and it is borrowed, not owned. If there
    // is none, ok_ turns false and Play returns before touching the pointer.
    autoplayer_ = app::GameAutoplayer();
    if (autoplayer_) autoplayer_->script = setup_.script;
    ok_ = ok_ && autoplayer_;
}

PreparedGame::~PreparedGame() = default;

GameResult PreparedGame::Play(std::uint64_t seed, const std::function<bool()>& stop) {
    GameResult r;
    if (!ok_) return r;
    engine::Random::Seed(seed);
    while (r.frames < setup_.frameCap) {
        engine::Input::BeginFrame();
        // With a quiet step of 4 and no busy chip, one update advances 4/60 s and counts as 4
        // frames, so the total may pass the cap by up to 3. A busy chip brings back single steps.
        const int steps = setup_.quietStep > 1 && Chip::busyList.empty() ? setup_.quietStep : 1;
        scene_->Update(kFixedStep * static_cast<float>(steps));
        r.frames += steps;
        ++r.updates;
        if (!autoplayer_->outcomes.empty()) break;
        if (engine::Application::quitRequested()) break;
        if (stop && stop()) break;
    }
    r.finished = !autoplayer_->outcomes.empty();
    if (r.finished) r.outcome = autoplayer_->outcomes.front();
    r.moves = autoplayer_->moves;
    return r;
}

}  // namespace sim

namespace sim {

GameRecord RecordOf(int level, int index, std::uint64_t seed, const GameResult& g) {
    GameRecord r;
    r.level = level;
    r.index = index;
    r.seed = seed;
    // Anything without an outcome counts as stuck: the frame cap, a quit request or the caller's
    // stop. The figures below are then those of a default outcome.
    r.status = g.finished ? GameStatus::Finished : GameStatus::Stuck;
    r.won = g.outcome.won ? 1 : 0;
    r.score = g.outcome.score;
    r.stars = g.outcome.stars;
    r.movesLeft = g.outcome.movesLeft;
    r.pointsShort = g.outcome.pointsShort;
    r.cratesLeft = g.outcome.cratesLeft;
    r.dropsLeft = g.outcome.dropsLeft;
    r.jellyLeft = g.outcome.jellyLeft;
    r.ordersLeft = g.outcome.ordersLeft;
    r.mossLeft = g.outcome.mossLeft;
    for (std::size_t k = 0; k < r.boostersUsed.size(); ++k)
        r.boostersUsed[k] = g.outcome.boostersUsed[k];
    r.frames = g.frames;
    // A booster's use is no move: the scores are those before the last moves.
    for (const BotMove& m : g.moves) {
        if (!m.booster.empty()) continue;
        // Moves are read in order and a later one overwrites, so if the count comes down to 1
        // twice, the score before the last such move stays.
        if (m.movesBefore == 1) r.scoreBeforeLastMove = m.score;
        if (m.movesBefore == 2) r.scoreTwoMovesBefore = m.score;
    }
    return r;
}

GameRecord PlayAfresh(const GameSetup& setup, std::uint64_t runSeed, int index) {
    app::ForgetThePreviousGame();
    // A forked copy starts from the simulator's empty store, never from the
    // best score the game before this one kept.
    if (!engine::Prefs::Shared().isOpen()) engine::Prefs::Shared().DeleteAll();
    // Worked out before the build, so that the record of a game that could not be built still
    // names its seed.
    const std::uint64_t seed = GameSeed(runSeed, index);
    PreparedGame game(setup);
    if (!game.ok()) {
        GameRecord crashed;
        crashed.level = setup.level;
        crashed.index = index;
        crashed.seed = seed;
        return crashed;
    }
    return RecordOf(setup.level, index, seed, game.Play(seed));
}

}  // namespace sim

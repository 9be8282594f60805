/*
 * Builds a game's scene on a screen of fixed size and steps it until an outcome, a quit request,
 * the frame cap or the caller's `stop` ends the loop. The autoplayer makes the moves and gathers
 * the outcomes, and the result is read from it.
 */
#include "sim/GameRun.h"

#include "app/GameApp.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Scene.h"
#include "engine/input/Application.h"
#include "engine/input/Input.h"
#include "engine/render/Screen.h"
#include "engine/render/Sprite.h"

namespace sim {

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
    // Fetched after BuildGame, and null makes the game not ok. The script is passed as a pointer,
    // so the caller's moves must outlive the play.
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
        scene_->Update(kFixedStep);
        ++r.frames;
        // The outcome is tested first, so `stop` is not asked on the frame that brings it.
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

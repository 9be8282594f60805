// Levels that once never ended, played by the autoplayer on the game's own
// scene: a move limit of 500 (a bonus bomb for every move left) reaches its
// outcome within a cap. (Two colours cannot be tried here: on a full board
// their refills match without end, so the level reader refuses them.)

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>

#include "app/Autoplayer.h"
#include "app/GameApp.h"
#include "board/Level.h"
#include "board/LevelProfile.h"
#include "engine/Log.h"
#include "engine/Prefs.h"
#include "engine/Random.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/input/Application.h"
#include "platform/Platform.h"

namespace {

struct Endless {
    const char* name;
    std::function<void(LevelProfile&)> change;
};

class EndlessLevel : public ::testing::TestWithParam<Endless> {};

TEST_P(EndlessLevel, EndsWithAnOutcomeWithinTheFrameCap) {
    const auto dir = std::filesystem::temp_directory_path() /
                     ("match3-endless-" + std::to_string(::getpid()) + "-" + GetParam().name);
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    engine::Log::SetEcho(false);
    engine::Prefs::Shared().Open((dir / "prefs.sqlite").string());
    engine::Application::Reset();
    app::ForgetThePreviousGame();
    engine::Time::Reset();
    engine::Random::Seed(11);

    // Ten minutes of play at 60 frames a second.
    constexpr int kFrameCap = 60 * 60 * 10;
    platform::PlatformOptions opt;
    opt.headless = true;
    opt.audio = false;
    opt.frames = kFrameCap;
    opt.width = 90;
    opt.height = 160;
    opt.assetsDir = std::string(MATCH3_SOURCE_DIR) + "/assets";
    platform::Platform shell(opt);
    ASSERT_TRUE(shell.Start());
    engine::Scene scene;
    app::GameOptions game;
    game.assetsDir = opt.assetsDir;
    game.level = 1;
    game.autoplay = true;
    game.oneLevel = true;
    ASSERT_EQ(app::BuildScene(scene, game), "game");
    // The level reader refuses such levels; the registry takes one all the same.
    auto profile = std::make_shared<LevelProfile>(*Level::all.at(1));
    GetParam().change(*profile);
    Level::all[1] = profile;

    shell.Run(scene);
    auto* player = scene.FindObjectOfType<app::Autoplayer>(true);
    ASSERT_NE(player, nullptr);
    ASSERT_FALSE(player->outcomes.empty()) << "no outcome in " << shell.frameCount() << " frames";
    EXPECT_LT(shell.frameCount(), kFrameCap);
    engine::Prefs::Shared().Close();
    engine::Log::SetEcho(true);
    std::filesystem::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(Levels, EndlessLevel,
                         ::testing::Values(Endless{"FiveHundredMoves",
                                                   [](LevelProfile& p) {
                                                       p.limit = 500;
                                                       // Won by the first match, with 499 moves for
                                                       // the bonus.
                                                       p.firstStarScore = 1;
                                                       p.secondStarScore = 2;
                                                       p.thirdStarScore = 3;
                                                   }}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

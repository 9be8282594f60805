// Levels that once never ended, played by the autoplayer on the game's own
// scene: a move limit of 500 (a bonus bomb for every move left) reaches its
// outcome within a cap. (Two colours cannot be tried here: on a full board
// their refills match without end, so the level reader refuses them.)

#include <gtest/gtest.h>
#include <unistd.h>

#include <functional>
#include <string>

#include "app/Autoplayer.h"
#include "app/GameApp.h"
#include "board/Level.h"
#include "board/LevelProfile.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "platform/Platform.h"
#include "support/FreshGame.h"

namespace {

struct Endless {
    const char* name;
    std::function<void(LevelProfile&)> change;
};

class EndlessLevel : public ::testing::TestWithParam<Endless> {};

TEST_P(EndlessLevel, EndsWithAnOutcomeWithinTheFrameCap) {
    engine::Log::SetEcho(false);
    support::FreshGame fresh("match3-endless-" + std::to_string(::getpid()) + "-" + GetParam().name,
                             11);

    // Ten minutes of play at 60 frames a second.
    constexpr int kFrameCap = 60 * 60 * 10;
    platform::PlatformOptions opt = support::HeadlessOptions(90, 160);
    opt.frames = kFrameCap;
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
    engine::Log::SetEcho(true);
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

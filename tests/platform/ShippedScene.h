#pragma once
// The scene the game builds (app::BuildScene) on the headless back end, with
// the game's static registries started afresh and a private preferences
// store, for tests of how the shipped pieces meet on screen.

#include <gtest/gtest.h>
#include <unistd.h>

#include <functional>
#include <memory>
#include <string>

#include "app/GameApp.h"
#include "board/FieldAssistant.h"
#include "board/Level.h"
#include "engine/Scene.h"
#include "engine/input/Input.h"
#include "platform/Platform.h"
#include "session/SessionAssistant.h"
#include "support/FreshGame.h"
#include "ui/CPanel.h"
#include "ui/UIAssistant.h"

namespace platform_test {

class ShippedScene : public ::testing::Test {
  protected:
    static inline const std::string kAssets = std::string(MATCH3_SOURCE_DIR) + "/assets";

    // Builds the game at this surface size and runs its first frames.
    void Open(int width, int height, int seed = 3) {
        fresh = std::make_unique<support::FreshGame>(
            "match3-shipped-scene-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name(),
            static_cast<std::uint64_t>(seed));
        platform::PlatformOptions opt = support::HeadlessOptions(width, height, kAssets);
        opt.frames = 3;
        shell = std::make_unique<platform::Platform>(opt);
        ASSERT_TRUE(shell->Start());
        app::GameOptions game;
        game.assetsDir = kAssets;
        app::BuildScene(scene, game);
        shell->Run(scene);
    }
    void TearDown() override {
        shell.reset();
        fresh.reset();
    }

    // One frame of the game with `input` fed in as the event pump would, after
    // the frame's input reset and before the update.
    void FrameWith(const std::function<void()>& input) {
        engine::Input::BeginFrame();
        input();
        scene.Update(1.0f / 60);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) shell->Frame(scene, 1.0f / 60);
    }
    bool StepUntil(const std::function<bool()>& done, float seconds) {
        for (float t = 0; t < seconds; t += 1.0f / 60) {
            if (done()) return true;
            shell->Frame(scene, 1.0f / 60);
        }
        return done();
    }
    // Selects the level and starts it as its popup's button does, then waits
    // for the board to stand still in view.
    bool PlayLevel(int level) {
        Level::LoadLevel(level);
        if (!StepUntil([] { return CPanel::uiAnimation == 0; }, 5)) return false;
        FieldAssistant::main->StartLevel();
        return StepUntil(
            [] {
                return SessionAssistant::main->isPlaying && SessionAssistant::main->CanIWait() &&
                       CPanel::uiAnimation == 0 && UIAssistant::main->GetCurrentPage() == "Field";
            },
            20);
    }

    std::unique_ptr<support::FreshGame> fresh;
    std::unique_ptr<platform::Platform> shell;
    engine::Scene scene;
};

}  // namespace platform_test

#pragma once
// The scene the game builds (app::BuildScene) on the headless back end, with
// the game's static registries started afresh and a private preferences
// store, for tests of how the shipped pieces meet on screen.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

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
#include "view/GameCamera.h"

namespace platform_test {

// A drawn frame's pixels, rows top down.
struct Shot {
    int w = 0, h = 0;
    const SDL_PixelFormat* format = nullptr;
    std::vector<Uint32> pixels;
    Uint32 at(int x, int y) const { return pixels[static_cast<std::size_t>(y * w + x)]; }
    SDL_Color rgb(int x, int y) const {
        SDL_Color c{0, 0, 0, 255};
        SDL_GetRGB(at(x, y), format, &c.r, &c.g, &c.b);
        return c;
    }
};

class ShippedScene : public ::testing::Test {
  protected:
    static inline const std::string kAssets = support::ShippedAssets();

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
        game.tips = false;  // as for a player who has seen every first-time card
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
    // The page is current and no panel is animating.
    static bool Settled(const std::string& page) {
        return UIAssistant::main->GetCurrentPage() == page && CPanel::uiAnimation == 0;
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
                       Settled("Field");
            },
            20);
    }

    // PlayLevel, the camera's glide, then the session stopped: nothing on the
    // board moves by itself from there on.
    bool PlayStill(int level) {
        if (!PlayLevel(level)) return false;
        Frames(90);
        SessionAssistant::main->isPlaying = false;
        return true;
    }
    // The frame as it stands: game time stands still, so only what the test
    // changed differs from the shot before. A headless frame is not drawn
    // unless asked for.
    Shot Take() {
        shell->Frame(scene, 0);
        shell->Draw(scene);
        SDL_Surface* s = shell->surface();
        Shot shot{s->w, s->h, s->format,
                  std::vector<Uint32>(static_cast<std::size_t>(s->w * s->h))};
        for (int y = 0; y < s->h; ++y)
            std::memcpy(&shot.pixels[static_cast<std::size_t>(y * s->w)],
                        static_cast<Uint8*>(s->pixels) + y * s->pitch,
                        static_cast<std::size_t>(s->w) * 4);
        return shot;
    }
    // A world point on the surface (rows top down), as the game's camera shows it.
    SDL_Point OnSurface(engine::Vector3 world) const {
        engine::Vector3 p = GameCamera::cam->WorldToScreenPoint(
            world,
            {static_cast<float>(shell->surface()->w), static_cast<float>(shell->surface()->h)});
        return {static_cast<int>(p.x), shell->surface()->h - 1 - static_cast<int>(p.y)};
    }

    std::unique_ptr<support::FreshGame> fresh;
    std::unique_ptr<platform::Platform> shell;
    engine::Scene scene;
};

}  // namespace platform_test

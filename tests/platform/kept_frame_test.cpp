// A window whose pixels stay from one frame to the next redraws only where the
// frame changed; on the scene the game builds, every such frame must be the
// picture a whole redraw gives: while a level's board is built and glides in,
// through moves, cascades, score bubbles and particles, and under a page, also
// where a label beneath it changes; the particles it draws itself as SDL would.

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "ShippedScene.h"
#include "session/SessionAssistant.h"
#include "ui/CPanel.h"
#include "ui/UIAssistant.h"

namespace {

using platform_test::ShippedScene;

// A software surface of its own and a scene renderer drawing into it.
struct Target {
    SDL_Surface* surface = nullptr;
    SDL_Renderer* sdl = nullptr;
    std::unique_ptr<platform::SceneRenderer> drawer;

    Target(platform::Platform& shell, int w, int h, bool keepsPixels) {
        surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
        sdl = SDL_CreateSoftwareRenderer(surface);
        drawer = std::make_unique<platform::SceneRenderer>(sdl, shell.art(), shell.text());
        drawer->setKeepsPixels(keepsPixels, surface);
    }
    ~Target() {
        drawer.reset();
        SDL_DestroyRenderer(sdl);
        SDL_FreeSurface(surface);
    }
    void Draw(engine::Scene& scene) {
        drawer->Draw(scene, surface->w, surface->h);
        SDL_RenderFlush(sdl);
    }
    std::string Pixels() const {
        std::string out;
        for (int y = 0; y < surface->h; ++y)
            out.append(static_cast<const char*>(surface->pixels) + y * surface->pitch,
                       static_cast<std::size_t>(surface->w) * 4);
        return out;
    }
};

class KeptFrame : public ShippedScene {
  protected:
    static constexpr int W = 180, H = 320;
    void SetUp() override {
        Open(W, H, 5);
        kept = std::make_unique<Target>(*shell, W, H, true);
        whole = std::make_unique<Target>(*shell, W, H, false);
    }
    void TearDown() override {
        kept.reset();
        whole.reset();
        ShippedScene::TearDown();
    }
    // One frame of the game, drawn both ways; false at the first difference.
    bool Frame() {
        shell->Frame(scene, 1.0f / 60);
        kept->Draw(scene);
        whole->Draw(scene);
        ++frames;
        const long redrawn = kept->drawer->stats().redrawnPixels;
        if (redrawn < W * H / 4) ++smallRedraws;
        directQuads += kept->drawer->stats().directQuads;
        if (kept->Pixels() == whole->Pixels()) return true;
        ADD_FAILURE() << "frame " << frames << " differs (" << redrawn
                      << " pixels redrawn) on page " << UIAssistant::main->GetCurrentPage();
        return false;
    }
    bool FramesUntil(const std::function<bool()>& done, float seconds) {
        for (float t = 0; t < seconds; t += 1.0f / 60)
            if (done() || !Frame()) return done();
        return done();
    }

    std::unique_ptr<Target> kept, whole;
    int frames = 0, smallRedraws = 0, directQuads = 0;
};

TEST_F(KeptFrame, EveryFrameIsTheWholeRedrawsPicture) {
    for (int i = 0; i < 10; ++i) ASSERT_TRUE(Frame());  // the map
    Level::LoadLevel(1);
    ASSERT_TRUE(FramesUntil([] { return CPanel::uiAnimation == 0; }, 5));
    FieldAssistant::main->StartLevel();
    auto quiet = [] {
        return SessionAssistant::main->isPlaying && SessionAssistant::main->CanIWait() &&
               Settled("Field");
    };
    ASSERT_TRUE(FramesUntil(quiet, 20));
    for (int move = 0; move < 3; ++move) {
        std::vector<Move> moves = SessionAssistant::main->FindMoves();
        ASSERT_FALSE(moves.empty());
        SessionAssistant::main->SwapByPlayer(moves.front(), false, true);
        ASSERT_TRUE(Frame());
        ASSERT_TRUE(FramesUntil(quiet, 20));
    }
    // The hint after five quiet seconds, then a page over the board.
    for (int i = 0; i < 60 * 6; ++i) ASSERT_TRUE(Frame());
    UIAssistant::main->ShowPage("Pause");
    for (int i = 0; i < 90; ++i) ASSERT_TRUE(Frame());
    // A label that changes under the page's veil redraws a small area of it.
    for (int change = 0; change < 3; ++change) {
        SessionAssistant::main->score += 100;
        for (int i = 0; i < 30; ++i) ASSERT_TRUE(Frame());
    }
    // Drawing only the changes is what was meant: most frames of a quiet board
    // redraw little.
    EXPECT_GT(smallRedraws, frames / 2);
    // The bursts of the clears were drawn on the processor, and matched.
    EXPECT_GT(directQuads, 0);
}

}  // namespace

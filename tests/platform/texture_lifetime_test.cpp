// How long the window keeps a picture's texture, on the scene the game
// builds: a map picture off screen is never made into a texture, a big one not
// drawn for a while is let go, and drawn again it is made again from the art
// cache with the same pixels.

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "ShippedScene.h"
#include "ui/UIAssistant.h"

namespace {

using platform_test::ShippedScene;

class TextureLifetime : public ShippedScene {
  protected:
    void SetUp() override { Open(90, 160, 3); }
    std::vector<Uint32> Draw() {
        shell->Draw(scene);
        SDL_Surface* s = shell->surface();
        std::vector<Uint32> pixels(static_cast<std::size_t>(s->w * s->h));
        for (int y = 0; y < s->h; ++y)
            std::memcpy(&pixels[static_cast<std::size_t>(y * s->w)],
                        static_cast<Uint8*>(s->pixels) + y * s->pitch,
                        static_cast<std::size_t>(s->w) * 4);
        return pixels;
    }
    // The same scene drawn by a renderer of its own, whose textures are all new.
    std::vector<Uint32> DrawAfresh() {
        SDL_Surface* s = shell->surface();
        SDL_Surface* own = SDL_CreateRGBSurfaceWithFormat(0, s->w, s->h, 32, s->format->format);
        SDL_Renderer* r = SDL_CreateSoftwareRenderer(own);
        {
            platform::SceneRenderer fresh(r, shell->art(), shell->text());
            fresh.Draw(scene, s->w, s->h);
        }
        SDL_RenderFlush(r);
        std::vector<Uint32> pixels(static_cast<std::size_t>(s->w * s->h));
        for (int y = 0; y < s->h; ++y)
            std::memcpy(&pixels[static_cast<std::size_t>(y * s->w)],
                        static_cast<Uint8*>(own->pixels) + y * own->pitch,
                        static_cast<std::size_t>(s->w) * 4);
        SDL_DestroyRenderer(r);
        SDL_FreeSurface(own);
        return pixels;
    }
    const platform::TextureCache& textures() { return shell->renderer().textures(); }
};

TEST_F(TextureLifetime, OffScreenPicturesTakeNoTextureAndIdleOnesComeBackTheSame) {
    Draw();
    // The map opens on level one, at the bottom of the first episode.
    EXPECT_TRUE(textures().Holds("map_1"));
    for (const char* far : {"map_3", "map_4", "map_5", "map_6", "map_7"})
        EXPECT_FALSE(textures().Holds(far)) << far;

    ASSERT_TRUE(PlayLevel(1));
    for (int i = 0; i < 400; ++i) Draw();
    EXPECT_FALSE(textures().Holds("map_1"));
    EXPECT_TRUE(textures().Holds("icon_pause"));  // small pictures stay

    UIAssistant::main->ShowPage("LevelList", true);
    ASSERT_TRUE(StepUntil([] { return UIAssistant::main->GetCurrentPage() == "LevelList"; }, 5));
    const std::vector<Uint32> again = Draw();
    EXPECT_TRUE(textures().Holds("map_1"));
    EXPECT_EQ(again, DrawAfresh());
}

}  // namespace

// A known scene drawn with the software renderer has the expected colours at
// known points: camera placement and size, sorting, tint, alpha, the canvas,
// and the cached background gives the same picture as drawing everything.

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstring>

#include "PlatformFixture.h"
#include "engine/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/ClipArea.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Screen.h"
#include "engine/render/SortingLayer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "platform/ArtLibrary.h"
#include "platform/SceneRenderer.h"
#include "platform/TextRenderer.h"

using namespace engine;

namespace {

// The surface, Screen and the renderer's Draw all use this size, and the pixel positions in the
// tests are worked out from it.
constexpr int W = 200, H = 200;

// Draws a scene into a surface in memory and reads single pixels back. The art and text renderer
// are made once for the whole suite; scene, camera, surface and drawer are new for each test.
class ScreenshotTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        dir = new std::filesystem::path(platform_test::MakeArtFolder("match3-shot"));
        art = new platform::ArtLibrary();
        platform_test::LogRecorder quiet;
        // A failed load returns from this function at once, leaving text null; deleting a null
        // pointer in the teardown does nothing.
        ASSERT_TRUE(art->Load((*dir / "art" / "art.json").string(), 1));
        text = new platform::TextRenderer();
    }
    // Static pointers have no destructor to free them, so this is done by hand, with the folder
    // removed after the library that was loaded from it.
    static void TearDownTestSuite() {
        delete text;
        delete art;
        std::filesystem::remove_all(*dir);
        delete dir;
    }
    void SetUp() override {
        Screen::Reset();
        Screen::SetSize(W, H);
        // Listed from back to front: squares in Front cover those in Default, which cover those in
        // Back.
        SortingLayer::SetLayers({"Back", "Default", "Front"});
        surface = SDL_CreateRGBSurfaceWithFormat(0, W, H, 32, SDL_PIXELFORMAT_ARGB8888);
        // A software renderer draws straight into the surface's memory, which is why the tests can
        // read the pixels without copying them out first.
        sdl = SDL_CreateSoftwareRenderer(surface);
        ASSERT_NE(sdl, nullptr);
        drawer = std::make_unique<platform::SceneRenderer>(sdl, *art, *text);
        // 2 units above and below: 50 px per unit; centred on (1, 0).
        GameObject* c = scene.CreateObject("Camera");
        c->transform().localPosition = {1, 0, -10};
        cam = c->AddComponent<Camera>();
        cam->orthographicSize = 2;
        cam->backgroundColor = {0, 0, 1, 1};
    }
    void TearDown() override {
        // The order matters: the drawer was built on the renderer and the renderer draws into the
        // surface, so each goes before what it uses.
        drawer.reset();
        SDL_DestroyRenderer(sdl);
        SDL_FreeSurface(surface);
        // The layers belong to the program and not to the scene, so they are put back for the
        // tests that follow.
        SortingLayer::SetLayers({"Default"});
        Screen::Reset();
    }
    SpriteRenderer* Square(Vector2 at, Color c, const char* layer = "Default", int order = 0) {
        // All squares share this name, which the cache test uses to look one up.
        GameObject* o = scene.CreateObject("sq");
        o->transform().localPosition = {at.x, at.y, 0};
        auto* s = o->AddComponent<SpriteRenderer>();
        s->sprite = "square";  // 1 x 1 unit: 50 x 50 px here
        s->color = c;
        s->sortingLayerName = layer;
        s->sortingOrder = order;
        return s;
    }
    void Draw() {
        drawer->Draw(scene, W, H);
        // SDL may hold draw commands back in a batch; without the flush the surface could be read
        // before the last of them are carried out.
        SDL_RenderFlush(sdl);
    }

    static std::filesystem::path* dir;
    static platform::ArtLibrary* art;
    static platform::TextRenderer* text;
    Scene scene;
    Camera* cam = nullptr;
    SDL_Surface* surface = nullptr;
    SDL_Renderer* sdl = nullptr;
    std::unique_ptr<platform::SceneRenderer> drawer;
};
std::filesystem::path* ScreenshotTest::dir = nullptr;
platform::ArtLibrary* ScreenshotTest::art = nullptr;
platform::TextRenderer* ScreenshotTest::text = nullptr;

TEST_F(ScreenshotTest, CameraPositionAndSizePlaceTheSprites) {
    Square({1, 0}, {1, 0, 0, 1});  // the camera's centre: screen (100, 100)
    Square({0, 1}, {0, 1, 0, 1});  // one unit left and up: screen (50, 150)
    Draw();
    EXPECT_PIXEL(surface, 100, 100, 255, 0, 0);
    // Screen x is 100 + (x - 1) * 50, so the red square reaches from 75 to 125: 124 is inside, 127
    // outside. Screen y grows with world y, which puts the green square at 150.
    EXPECT_PIXEL(surface, 124, 124, 255, 0, 0);
    EXPECT_PIXEL(surface, 127, 100, 0, 0, 255);  // just outside the red square: clear colour
    EXPECT_PIXEL(surface, 50, 150, 0, 255, 0);
    EXPECT_PIXEL(surface, 50, 100, 0, 0, 255);
    // Zooming out to 4 units halves everything around the centre.
    cam->orthographicSize = 4;
    Draw();
    // A unit is now 25 px. The red square ends at 112.5, between the two points tested, and the
    // green one moves from (50, 150) to (75, 125).
    EXPECT_PIXEL(surface, 111, 100, 255, 0, 0);
    EXPECT_PIXEL(surface, 114, 100, 0, 0, 255);
    EXPECT_PIXEL(surface, 75, 125, 0, 255, 0);
}

TEST_F(ScreenshotTest, SortingLayerThenOrderDecideWhatIsOnTop) {
    Square({1, 0}, {1, 0, 0, 1}, "Default", 10);
    Square({1, 0}, {0, 1, 0, 1}, "Front", -5);  // a later layer wins over any order
    Square({1, 0}, {1, 1, 0, 1}, "Back", 99);
    Draw();
    EXPECT_PIXEL(surface, 100, 100, 0, 255, 0);
    // Covers x from 100 to 150 and so overlaps the green square, which ends at 125. At 110 both
    // are present and the order decides: -4 is above -5.
    auto* top = Square({1.5f, 0}, {1, 1, 1, 1}, "Front", -4);  // same layer, higher order
    Draw();
    EXPECT_PIXEL(surface, 110, 100, 255, 255, 255);
    // Changing the order of a square already drawn must take effect in the next frame; -6 puts it
    // below the green one's -5.
    top->sortingOrder = -6;
    Draw();
    EXPECT_PIXEL(surface, 110, 100, 0, 255, 0);
}

TEST_F(ScreenshotTest, TintAndAlphaBlendOverWhatIsBehind) {
    Square({1, 0}, {1, 1, 1, 0.5f});  // half-white over the blue clear
    Square({0, 0}, {0.5f, 0.25f, 1, 1});
    Draw();
    // Half of white over blue gives 0.5 * 255, about 128, in red and green, while blue stays 255.
    // The opaque tint gives 0.5 * 255 = 128 and 0.25 * 255 = 64 after rounding.
    EXPECT_PIXEL(surface, 100, 100, 128, 128, 255);
    EXPECT_PIXEL(surface, 50, 100, 128, 64, 255);
}

TEST_F(ScreenshotTest, RotationAndScaleTurnTheSprite) {
    auto* s = Square({1, 0}, {1, 0, 0, 1});
    // Reaches from 50 to 150 across and from 87.5 to 112.5 upwards, so 145 across is inside and
    // 120 up is outside.
    s->transform().localScale = {2, 0.5f, 1};  // 100 x 25 px
    Draw();
    EXPECT_PIXEL(surface, 145, 100, 255, 0, 0);
    EXPECT_PIXEL(surface, 100, 120, 0, 0, 255);
    // The scale must apply before the turn. Turning a plain square by 90 degrees first and
    // stretching it afterwards would leave it wide, and both points below would fail.
    s->transform().localEulerAngles.z = 90;  // now 25 wide, 100 tall
    Draw();
    EXPECT_PIXEL(surface, 100, 145, 255, 0, 0);
    EXPECT_PIXEL(surface, 145, 100, 0, 0, 255);
}

TEST_F(ScreenshotTest, CanvasImagesDrawOverTheWorldWithGroupAlpha) {
    Square({1, 0}, {1, 0, 0, 1});
    GameObject* canvasObj = scene.CreateObject("Canvas");
    auto* canvas = canvasObj->AddComponent<Canvas>();
    canvas->referenceResolution = {100, 100};  // 2 px per canvas unit here
    GameObject* panel = scene.CreateObject("Panel", canvasObj);
    auto* rt = panel->AddComponent<RectTransform>();
    // Equal anchors in the corner leave the size to sizeDelta alone, and with the pivot in the
    // same corner the position is the panel's lower left.
    rt->anchorMin = rt->anchorMax = {0, 0};
    rt->pivot = {0, 0};
    rt->anchoredPosition = {10, 10};
    rt->sizeDelta = {20, 10};  // screen (20, 20) to (60, 40)
    panel->AddComponent<Image>()->color = {0, 1, 0, 1};
    Draw();
    EXPECT_PIXEL(surface, 30, 30, 0, 255, 0);
    EXPECT_PIXEL(surface, 30, 45, 0, 0, 255);
    panel->AddComponent<CanvasGroup>()->alpha = 0.5f;
    Draw();
    // Half green over the blue clear colour gives 128 in each. The red square starts at 75 and
    // plays no part at this point.
    EXPECT_PIXEL(surface, 30, 30, 0, 128, 128);
}

TEST_F(ScreenshotTest, AMissingSpriteIsAMagentaBoxWithOneWarning) {
    platform_test::LogRecorder log;
    SpriteRenderer* s = Square({1, 0}, Color::white());
    s->sprite = "no_such_sprite";
    Draw();
    // The second frame meets the same missing name again, so the count below shows that the
    // warning is not repeated.
    Draw();
    auto p = platform_test::ReadPixel(surface, 100, 100);
    // Bounds and not exact values: the test asks for strong red and blue with hardly any green,
    // whatever the precise shade.
    EXPECT_GT(p.r, 180);
    EXPECT_LT(p.g, 30);
    EXPECT_GT(p.b, 180);
    EXPECT_EQ(log.Count("no_such_sprite"), 1);
}

TEST_F(ScreenshotTest, TheCachedBackgroundDrawsTheSamePictureAsDrawingItAll) {
    // A board-like scene: many still cells, a few moving pieces on top.
    for (int i = 0; i < 40; ++i)
        Square({-1 + (i % 8) * 0.5f, -1.5f + (i / 8) * 0.6f},
               {0.2f + 0.02f * i, 0.5f, 0.8f - 0.01f * i, 1}, "Back", i);
    // Lies in a layer above the still cells, so its movement need not spoil what is kept of them.
    SpriteRenderer* mover = Square({0, 0}, {1, 1, 0, 1}, "Front");
    // Particles under the cells: they move every frame, so nothing above them is kept.
    auto* sparks = scene.CreateObject("sparks")->AddComponent<ParticleSystem>();
    sparks->sprite = "square";
    sparks->sortingLayerName = "Back";
    sparks->sortingOrder = -1;
    // No particles come by themselves, just the five emitted below. Their lifetime of 100 far
    // outlasts the six steps of 0.05, so they stay until they are cleared.
    sparks->rateOverTime = 0;
    sparks->startLifetime = 100;
    sparks->startSize = 0.4f;
    sparks->Emit(5);
    // The second surface has the same size and format as the first, so the two can be compared as
    // plain memory.
    SDL_Surface* reference = SDL_CreateRGBSurfaceWithFormat(0, W, H, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* refSdl = SDL_CreateSoftwareRenderer(reference);
    {
        // Draws the same scene with caching off, as the standard for the cached drawer. The block
        // makes sure it is destroyed before the SDL renderer it uses.
        platform::SceneRenderer plain(refSdl, *art, *text);
        plain.setCaching(false);
        for (int frame = 0; frame < 6; ++frame) {
            mover->transform().localPosition.x = 0.1f * frame;
            // With the particles gone, nothing below the cells moves any more and they can be kept
            // from here on.
            if (frame == 3) sparks->Clear();
            // Stepped once per frame, before both drawings, so the two renderers see the particles
            // in the same places.
            sparks->Simulate(0.05f);
            if (frame == 4) {
                // Recolours a square that may already be in the cache; a picture kept from before
                // would differ from the plain one.
                scene.FindByName("sq")->GetComponent<SpriteRenderer>()->color = Color::black();
            }
            Draw();
            plain.Draw(scene, W, H);
            SDL_RenderFlush(refSdl);
            if (frame >= 4) {
                // Frame 4 gets one added, so it passes even if the colour change emptied the
                // cache. Frame 5 gets nothing added and must have cached items again.
                EXPECT_GT(drawer->stats().cachedItems + (frame == 4), 0) << frame;
            }
            // Compares every byte of all rows and stops at the first frame that differs, since
            // later ones would mostly repeat the same fault.
            ASSERT_EQ(std::memcmp(surface->pixels, reference->pixels,
                                  static_cast<std::size_t>(surface->pitch) * H),
                      0)
                << "frame " << frame;
        }
    }
    SDL_DestroyRenderer(refSdl);
    SDL_FreeSurface(reference);
}

TEST_F(ScreenshotTest, AClipAreaKeepsTheRenderersUnderItInsideItsRectangle) {
    // Enough still squares before it that the clipped one is drawn from the cache
    // on the second frame.
    for (int i = 0; i < 30; ++i) Square({-1.0f, -1.8f + 0.1f * i}, {0, 0, 0, 1}, "Back", i);
    GameObject* board = scene.CreateObject("board");
    board->transform().localPosition = {1, 0, 0};
    // The rectangle is relative to the board at x = 1, so it spans 0.5 to 1.5 in the world.
    board->AddComponent<ClipArea>()->rect = {-0.5f, -0.5f, 1, 1};  // screen 75..125
    SpriteRenderer* half = Square({0, 0}, {1, 0, 0, 1}, "Back", 100);
    half->gameObject()->SetParent(board, false);
    // Relative to the board, so the world x is 1.5 and the square would cover 100 to 150. The area
    // ends at 125, which leaves 110 and 123 red and lets the clear colour show at 127 and 140.
    half->transform().localPosition = {0.5f, 0, 0};  // its right half sticks out
    SpriteRenderer* frame = Square({0, 0}, {0, 1, 0, 1}, "Front");
    frame->gameObject()->SetParent(board, false);
    // One unit above the board's centre puts it between 125 and 175 in y, where the clip area does
    // not reach. With clipping off it must still show at 150 and 170.
    frame->transform().localPosition = {0, 1, 0};  // wholly outside, but not clipped
    frame->clipped = false;
    // The same points are checked in both passes, because a clip that worked in direct drawing
    // could be lost when the square comes from the cache.
    for (int pass = 0; pass < 2; ++pass) {
        Draw();
        EXPECT_PIXEL(surface, 110, 100, 255, 0, 0);
        EXPECT_PIXEL(surface, 123, 100, 255, 0, 0);
        EXPECT_PIXEL(surface, 127, 100, 0, 0, 255);  // beyond the area: the clear colour
        EXPECT_PIXEL(surface, 140, 100, 0, 0, 255);
        EXPECT_PIXEL(surface, 100, 150, 0, 255, 0);
        EXPECT_PIXEL(surface, 100, 170, 0, 255, 0);
    }
    // The thirty plain squares alone would not be enough; something more has to be cached as well.
    EXPECT_GT(drawer->stats().cachedItems, 30);
}

}  // namespace

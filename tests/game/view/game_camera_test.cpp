/*
 * Checks how the game camera frames the board, and how the background and the orientation mask
 * follow the screen. A camera test sets screen and board size, places a FieldArea on the canvas,
 * then shows or hides the field and runs frames of 1/60 s until the camera rests.
 * UIAssistant::onScreenResize is the shared trigger, which tests raise by hand after changing the
 * screen or the area. That handler list, the current area and the background picture are static,
 * so SetUp clears them before it builds a new scene.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "board/FieldAssistant.h"
#include "content/ProjectParameters.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "ui/UIAssistant.h"
#include "view/FieldArea.h"
#include "view/FieldBackground.h"
#include "view/GameCamera.h"
#include "view/ScreenOrientationMask.h"

using engine::Screen;
using engine::Vector2;
using engine::Vector3;

namespace {

// A board of w x h cells one unit apart, a canvas one unit per pixel with the
// field area in it, and the camera.
class CameraTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::Time::Reset();
        Screen::Reset();
        UIAssistant::onScreenResize.Reset();
        FieldArea::setMain(nullptr);
        FieldBackground::background = engine::Sprite();
        scene = std::make_unique<engine::Scene>();
        params = scene->CreateObject("ProjectParameters")->AddComponent<ProjectParameters>();
        params->slot_offset = 1;
        fields = scene->CreateObject("FieldAssistant")->AddComponent<FieldAssistant>();
        SetBoard(9, 9);
        SetScreen(1080, 1920);
        canvasObject = scene->CreateObject("Canvas");
        auto* canvas = canvasObject->AddComponent<engine::Canvas>();
        canvas->scaleMode = engine::CanvasScaleMode::ConstantPixelSize;
    }
    void TearDown() override {
        scene.reset();
        UIAssistant::onScreenResize.Reset();
        Screen::Reset();
    }
    void SetBoard(int w, int h) {
        fields->field.width = w;
        fields->field.height = h;
    }
    void SetScreen(int w, int h) { Screen::SetSize(w, h); }
    // Covers the whole canvas unless told otherwise.
    FieldArea* MakeArea(Vector2 anchoredPosition = {0, 0}, Vector2 sizeDelta = {0, 0}) {
        engine::GameObject* o = scene->CreateObject("FieldArea", canvasObject);
        o->SetActive(false);
        auto* rt = o->AddComponent<engine::RectTransform>();
        rt->Stretch();
        rt->anchoredPosition = anchoredPosition;
        rt->sizeDelta = sizeDelta;
        o->AddComponent<engine::Image>();
        auto* area = o->AddComponent<FieldArea>();
        o->SetActive(true);
        return area;
    }
    GameCamera* MakeCamera() {
        engine::GameObject* o = scene->CreateObject("GameCamera");
        // Neither the parking place nor a fitted position, so a test can tell a camera that was
        // never moved.
        o->transform().localPosition = {3, 3, -10};
        o->AddComponent<engine::Camera>();
        return o->AddComponent<GameCamera>();
    }
    Vector3 CamPos() const { return GameCamera::main->gameObject()->transform().position(); }
    float CamSize() const { return GameCamera::cam->orthographicSize; }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) scene->Update(dt);
    }
    // Runs frames until one leaves both position and size exactly as they were, and returns its
    // number, so the count includes that one still frame. It suits a motion that has begun: if the
    // first frame changes nothing, the answer is 1. A camera that never rests gives the limit.
    int FramesUntilSettled(int limit = 1000) {
        Vector3 last = CamPos();
        float lastSize = CamSize();
        for (int i = 1; i <= limit; ++i) {
            scene->Update(dt);
            if (CamPos() == last && CamSize() == lastSize) return i;
            last = CamPos();
            lastSize = CamSize();
        }
        return limit;
    }
    std::unique_ptr<engine::Scene> scene;
    ProjectParameters* params = nullptr;
    FieldAssistant* fields = nullptr;
    engine::GameObject* canvasObject = nullptr;
    float dt = 1.0f / 60;
};

TEST_F(CameraTest, ShowingFitsTheBoardIntoTheArea) {
    struct Case {
        const char* what;
        int screenW, screenH, boardW, boardH;
        Vector2 areaPosition, areaSizeDelta;
        float size;
        Vector3 position;
    };
    // The size is half the visible height in world units. With size 8, 1920 pixels show 16 units:
    // an area 100 pixels up needs the camera 100 x 16 / 1920 = 0.83 lower, and 54 pixels right
    // needs it 0.45 further left. An area 540 of 1080 pixels tall has to hold 9 units, so the
    // whole screen shows 18 and the size is 9. The 5 x 12 board needs 4.44 for its width but 6 for
    // its height, and the larger wins.
    const Case cases[] = {
        {"portrait, width-bound: 4.5 x 1920 / 1080",
         1080,
         1920,
         9,
         9,
         {0, 0},
         {0, 0},
         8,
         {0, 0, -10}},
        {"area moved up 100 of 1920",
         1080,
         1920,
         9,
         9,
         {0, 100},
         {0, 0},
         8,
         {0, -8.0f * 200 / 1920, -10}},
        {"area moved right 54 of 1080",
         1080,
         1920,
         9,
         9,
         {54, 0},
         {0, 0},
         8,
         {-8.0f * 1080 / 1920 * 108 / 1080, 0, -10}},
        {"landscape fits by height", 1920, 1080, 9, 9, {0, 0}, {0, 0}, 4.5f, {0, 0, -10}},
        {"area half the canvas tall", 1920, 1080, 9, 9, {0, 0}, {0, -540}, 9, {0, 0, -10}},
        {"tall board on portrait", 1080, 1920, 5, 12, {0, 0}, {0, 0}, 6, {0, 0, -10}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Called by hand for a fresh scene per case; the first call also replaces the scene the
        // fixture built. After the last case the fixture's own TearDown follows with the scene
        // pointer already empty, and reset then does nothing.
        SetUp();
        SetScreen(c.screenW, c.screenH);
        SetBoard(c.boardW, c.boardH);
        MakeArea(c.areaPosition, c.areaSizeDelta);
        GameCamera* camera = MakeCamera();
        camera->ShowField();
        EXPECT_TRUE(camera->playing);
        EXPECT_NEAR(CamSize(), c.size, 1e-4) << "the size is set at once";
        Frames(120);
        EXPECT_NEAR(CamSize(), c.size, 1e-4);
        EXPECT_NEAR(CamPos().x, c.position.x, 1e-4);
        EXPECT_NEAR(CamPos().y, c.position.y, 1e-4);
        EXPECT_EQ(CamPos().z, -10);
        TearDown();
    }
}

TEST_F(CameraTest, ShowGlidesFromTheParkingPlaceInAboutEightTenthsOfASecond) {
    MakeArea({0, 100});
    GameCamera* camera = MakeCamera();
    camera->ShowField();
    Vector3 target = CamPos();  // after the first step, on the way from (0, 10, -10)
    // No frame has run, yet the camera has left (3, 3, -10) for the parking column: ShowField
    // itself makes the jump and the first step.
    EXPECT_GT(target.y, 9.9f);
    EXPECT_EQ(target.x, 0);
    int frames = FramesUntilSettled();
    EXPECT_GE(frames, 45);
    EXPECT_LE(frames, 52);
    EXPECT_NEAR(CamPos().y, -8.0f * 200 / 1920, 1e-5);

    // Paused game time does not hold the camera.
    camera->HideField();
    engine::Time::setTimeScale(0);
    FramesUntilSettled();
    EXPECT_EQ(CamPos(), GameCamera::parking);
    EXPECT_FALSE(camera->playing);
    EXPECT_EQ(CamSize(), 8) << "hiding leaves the size";
}

TEST_F(CameraTest, AResizeMidApproachEndsExactlyOnTheNewFit) {
    MakeArea();
    GameCamera* camera = MakeCamera();
    camera->ShowField();
    Frames(20);
    Vector3 cut = CamPos();
    ASSERT_GT(cut.y, 0.5f) << "still on the way";

    // The area moves: the fit becomes size 8 at y = -8 * 400 / 1920.
    canvasObject->children()[0]->GetComponent<engine::RectTransform>()->anchoredPosition = {0, 200};
    SetScreen(1080, 1920);
    UIAssistant::onScreenResize();
    float newY = -8.0f * 400 / 1920;
    float distance = cut.y - newY;
    // The correction is expected to keep the speed it starts with, three times the distance per
    // second but at least 3 units. Here the distance is over 2, so the time is 1/3 s, or 20
    // frames; two more allow for rounding and the still frame.
    float minSpeed = std::max(3 * distance, 3.0f);
    int frames = FramesUntilSettled();
    EXPECT_LE(frames, static_cast<int>(std::ceil(distance / minSpeed / dt)) + 2);
    EXPECT_EQ(CamPos().y, newY) << "exactly on the fit";
    EXPECT_EQ(CamPos().x, 0);
    EXPECT_EQ(CamSize(), 8);
    EXPECT_TRUE(camera->playing);

    // A new screen size re-fits the shown board, even a short way at 3 units/s.
    SetScreen(1920, 1080);
    UIAssistant::onScreenResize();
    // Both fits have the same y, since 8 x 400 / 1920 and 4.5 x 400 / 1080 are both 1.667. What
    // travels is the size, from 8 to 4.5, and 3.5 units at 3 a second take about 70 frames.
    frames = FramesUntilSettled();
    float fitted = 4.5f;
    EXPECT_EQ(CamSize(), fitted);
    EXPECT_EQ(CamPos().y, fitted * (-2 * 200.0f / 1080));
    EXPECT_LE(frames, static_cast<int>(std::ceil((8 - 4.5f) / 3 / dt)) + 2);
}

TEST_F(CameraTest, WhileHiddenAResizeOnlyMeasures) {
    MakeArea();
    GameCamera* camera = MakeCamera();
    Vector3 before = CamPos();
    float size = CamSize();
    SetScreen(1920, 1080);
    UIAssistant::onScreenResize();
    Frames(30);
    EXPECT_EQ(CamPos(), before);
    EXPECT_EQ(CamSize(), size);
    EXPECT_EQ(FieldArea::size, Vector2(1920, 1080));
    EXPECT_EQ(FieldArea::screen_size, Vector2(1920, 1080));
    EXPECT_FALSE(camera->playing);
}

TEST_F(CameraTest, ACutHideStaysWhereItWasCut) {
    MakeArea();
    GameCamera* camera = MakeCamera();
    camera->ShowField();
    FramesUntilSettled();
    camera->HideField();
    Frames(15);
    Vector3 cut = CamPos();
    // The resize stops the hide glide after a quarter second. As the field counts as hidden, the
    // camera neither goes on to the parking place nor returns to the board.
    UIAssistant::onScreenResize();
    Frames(60);
    EXPECT_EQ(CamPos(), cut);
    EXPECT_FALSE(camera->playing);
}

TEST_F(CameraTest, RepeatedShowsAndHidesDoNothing) {
    MakeArea();
    GameCamera* camera = MakeCamera();
    camera->HideField();  // hidden already
    Frames(5);
    EXPECT_EQ(CamPos(), Vector3(3, 3, -10));
    camera->ShowField();
    Frames(10);
    Vector3 mid = CamPos();
    camera->ShowField();  // a second show does not restart the glide
    EXPECT_EQ(CamPos(), mid);
    Frames(1);
    EXPECT_LT(CamPos().y, mid.y);
}

TEST_F(CameraTest, TheHideTaskCanRunUnderAnotherObject) {
    MakeArea();
    GameCamera* camera = MakeCamera();
    camera->ShowField();
    FramesUntilSettled();
    engine::GameObject* session = scene->CreateObject("Session");
    bool ended = false;
    // The camera and the flag are passed as parameters, which a coroutine copies into its own
    // frame. Captures would live in the lambda object, a temporary that is gone by the time the
    // task resumes.
    session->StartTask([](GameCamera* cam, bool* done) -> engine::FrameTask {
        co_await cam->HideFieldRoutine();
        *done = true;
    }(camera, &ended));
    UIAssistant::onScreenResize();  // stops the camera's own tasks only
    Frames(60);
    EXPECT_TRUE(ended);
    EXPECT_EQ(CamPos(), GameCamera::parking);
}

TEST_F(CameraTest, ShowWaitsForAFieldArea) {
    GameCamera* camera = MakeCamera();
    camera->ShowField();
    Frames(10);
    EXPECT_EQ(CamPos(), Vector3(3, 3, -10));
    // Without an area there is nothing to fit, so the show has waited in place; once the area
    // appears it goes on without a second ShowField call.
    FieldArea* area = MakeArea();
    EXPECT_EQ(FieldArea::main(), area);
    EXPECT_FALSE(area->GetComponent<engine::Image>()->enabled()) << "the marker is invisible";
    FramesUntilSettled();
    EXPECT_EQ(CamSize(), 8);
    EXPECT_EQ(CamPos(), Vector3(0, 0, -10));
}

TEST_F(CameraTest, BackgroundStretchesAlongTheShortSide) {
    struct Case {
        int screenW, screenH;
        float texW, texH;
        Vector2 offsetMin, offsetMax;
    };
    // The picture grows by 600 pixels on both sides along one axis, chosen by comparing aspects.
    // 1000 / 1000 is above 1080 / 1920, so it grows sideways; 540 / 960 equals 1080 / 1920, and
    // 1000 / 1000 is below 1920 / 1080, so those grow up and down.
    const Case cases[] = {
        {1080, 1920, 1000, 1000, {-600, 0}, {600, 0}},  // wider than the screen
        {1080, 1920, 540, 960, {0, -600}, {0, 600}},    // same aspect: vertical
        {1920, 1080, 1000, 1000, {0, -600}, {0, 600}},  // narrower than the screen
    };
    engine::SpriteInfo info;
    for (const auto& c : cases) {
        info.name = "bg_test_" + std::to_string(static_cast<int>(c.texW)) + "x" +
                    std::to_string(static_cast<int>(c.texH));
        info.width = c.texW;
        info.height = c.texH;
        engine::SpriteRegistry::Register(info);
        SetScreen(c.screenW, c.screenH);
        engine::GameObject* o = scene->CreateObject("Background", canvasObject);
        o->SetActive(false);
        auto* rt = o->AddComponent<engine::RectTransform>();
        rt->Stretch();
        o->AddComponent<engine::Image>()->sprite = info.name;
        o->AddComponent<FieldBackground>();
        o->SetActive(true);
        EXPECT_EQ(rt->offsetMin(), c.offsetMin) << info.name;
        EXPECT_EQ(rt->offsetMax(), c.offsetMax) << info.name;
    }
    // The shared picture replaces the image's, and a resize re-decides.
    info.name = "bg_test_wide";
    info.width = 4000;
    info.height = 1000;
    engine::SpriteRegistry::Register(info);
    FieldBackground::background = info.name;
    UIAssistant::onScreenResize();
    // The last background was made for the 1920 x 1080 screen, which is still set, and had grown
    // vertically. 4000 / 1000 is wider than that screen, so the picture now in use turns the
    // growth sideways.
    auto* last = canvasObject->children().back();
    EXPECT_EQ(last->GetComponent<engine::Image>()->sprite.name(), "bg_test_wide");
    EXPECT_EQ(last->GetComponent<engine::RectTransform>()->offsetMin(), Vector2(-600, 0));
}

TEST_F(CameraTest, OrientationMaskShowsChildrenOnlyInItsOrientation) {
    engine::GameObject* o = scene->CreateObject("Mask");
    o->SetActive(false);
    engine::GameObject* a = scene->CreateObject("A", o);
    engine::GameObject* b = scene->CreateObject("B", o);
    o->AddComponent<ScreenOrientationMask>()->screenOrientation =
        ScreenOrientationMask::ScreenOrientation::Landscape;
    SetScreen(1000, 1000);  // square counts as portrait
    o->SetActive(true);
    EXPECT_FALSE(a->activeSelf());
    EXPECT_FALSE(b->activeSelf());
    // One pixel more width than height is already landscape.
    SetScreen(1001, 1000);
    UIAssistant::onScreenResize();
    EXPECT_TRUE(a->activeSelf());
    EXPECT_TRUE(b->activeSelf());
    SetScreen(720, 1280);
    UIAssistant::onScreenResize();
    EXPECT_FALSE(a->activeSelf());
}

}  // namespace

// The mouse wheel on the map the game builds: a plain turn scrolls the map
// like any list, Ctrl + wheel zooms it about the pointer.

#include <gtest/gtest.h>

#include "ShippedScene.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "map/LevelMap.h"

namespace {

using engine::Input;
using engine::KeyCode;
using engine::Vector2;
using engine::Vector3;

class MapWheel : public platform_test::ShippedScene {
  protected:
    void SetUp() override {
        Open(360, 640);
        ASSERT_TRUE(StepUntil([] { return Settled("LevelList"); }, 10));
        ASSERT_NE(LevelMap::main, nullptr);
        cam = LevelMap::main->mapCamera.get();
        ASSERT_NE(cam, nullptr);
        Frames(30);  // any glide over
    }
    void Wheel(Vector2 turn, bool control = false) {
        FrameWith([&] {
            Input::OnMouseMove(pointer);
            if (control) Input::OnKey(KeyCode::Control, true);
            Input::OnMouseWheel(turn);
        });
        if (control) FrameWith([] { Input::OnKey(KeyCode::Control, false); });
    }
    Vector3 Under(Vector2 screen) const { return cam->ScreenToWorldPoint({screen.x, screen.y, 0}); }

    engine::Camera* cam = nullptr;
    Vector2 pointer{120, 400};
};

TEST_F(MapWheel, APlainTurnScrollsTheMapAndLeavesTheZoom) {
    const float size = cam->orthographicSize;
    const float start = cam->transform().position().y;
    // Away from the player: further up the map, a share of the screen per notch.
    Wheel({0, 3});
    const float up = cam->transform().position().y - start;
    EXPECT_GT(up, 0);
    EXPECT_NEAR(up, 3 * 0.08f * 2 * size, 1e-3f);
    EXPECT_EQ(cam->orthographicSize, size);
    Wheel({0, -1});
    EXPECT_NEAR(cam->transform().position().y - start, 2 * 0.08f * 2 * size, 1e-3f);
    // Towards the player past the bottom end: the map stops there.
    Wheel({0, -50});
    EXPECT_NEAR(cam->transform().position().y, start, 1e-3f);
    EXPECT_EQ(cam->orthographicSize, size);
}

TEST_F(MapWheel, CtrlAndTheWheelZoomAboutThePointer) {
    Wheel({0, 4});  // off the bottom end, so zooming has room both ways
    const float size = cam->orthographicSize;
    const Vector3 before = Under(pointer);
    Wheel({0, 1}, true);
    EXPECT_LT(cam->orthographicSize, size) << "away from the player enlarges";
    const Vector3 after = Under(pointer);
    EXPECT_NEAR(after.x, before.x, 1e-3f);
    EXPECT_NEAR(after.y, before.y, 1e-3f);
    const float zoomed = cam->orthographicSize;
    Wheel({0, -1}, true);
    EXPECT_GT(cam->orthographicSize, zoomed);
}

}  // namespace

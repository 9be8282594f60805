/*
 * Checks the way from a point on the screen to the object under it. A camera maps pixels to world
 * units, and the point queries then pick among the box and circle colliders covering that place.
 * The expected values follow from a screen of 720 by 1280 pixels and the camera's size, which is
 * half the visible height in units.
 */
#include <gtest/gtest.h>

#include "engine/Scene.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"

using namespace engine;

namespace {

class PointQueryTest : public ::testing::Test {
  protected:
    Scene scene;
    Vector2 screen{720, 1280};

    Camera* MakeCamera(Vector3 pos, float size) {
        GameObject* o = scene.CreateObject("Camera");
        o->transform().localPosition = pos;
        auto* c = o->AddComponent<Camera>();
        c->orthographicSize = size;
        return c;
    }
    // The box is centred on the given point, so a side of 0.7 reaches 0.35 to either side.
    GameObject* Cell(const char* name, Vector2 at, float side) {
        GameObject* o = scene.CreateObject(name);
        o->transform().localPosition = {at.x, at.y, 0};
        o->AddComponent<BoxCollider2D>()->size = {side, side};
        return o;
    }
};

TEST_F(PointQueryTest, ScreenPointsMapThroughAnOffsetCameraAndBack) {
    Camera* cam = MakeCamera({3, -2, -10}, 4);  // 8 units tall on 1280 px: 160 px per unit
    Vector3 centre = cam->ScreenToWorldPoint({360, 640, 0}, screen);
    EXPECT_NEAR(centre.x, 3, 1e-5f);
    EXPECT_NEAR(centre.y, -2, 1e-5f);
    Vector3 corner = cam->ScreenToWorldPoint({0, 0, 0}, screen);
    // The left edge is 360 / 160 = 2.25 units from the centre, which gives x = 0.75. The bottom is
    // 4 units down, at y = -6.
    EXPECT_NEAR(corner.x, 3 - 360.0f / 160, 1e-5f);
    EXPECT_NEAR(corner.y, -2 - 4, 1e-5f);
    // One unit right of and above the camera, thus 160 px from the centre on both axes: (520,
    // 800).
    Vector3 back = cam->WorldToScreenPoint({4, -1, 0}, screen);
    EXPECT_NEAR(back.x, 360 + 160, 1e-3f);
    EXPECT_NEAR(back.y, 640 + 160, 1e-3f);
    // A viewport of the upper half only.
    cam->rect = {0, 0.5f, 1, 0.5f};
    // The upper half spans pixels 640 to 1280, so 960 is its middle and has to map to the camera's
    // own y.
    Vector3 top = cam->ScreenToWorldPoint({360, 960, 0}, screen);
    EXPECT_NEAR(top.y, -2, 1e-5f);
}

TEST_F(PointQueryTest, FindsTheCellUnderAScreenPointThroughAnOffsetCamera) {
    Camera* cam = MakeCamera({0.7f, 0.7f, -10}, 2);  // 320 px per unit
    Cell("a", {0, 0}, 0.7f);
    GameObject* b = Cell("b", {0.7f, 0.7f}, 0.7f);
    GameObject* c = Cell("c", {1.4f, 0.7f}, 0.7f);
    // The screen centre looks at the camera's position: cell b.
    Collider2D* hit = Physics2D::OverlapScreenPoint(*cam, {360, 640});
    ASSERT_NE(hit, nullptr);
    EXPECT_EQ(hit->gameObject(), b);
    // 0.7 units to the right is 224 px.
    hit = Physics2D::OverlapScreenPoint(*cam, {360 + 224, 640});
    ASSERT_NE(hit, nullptr);
    EXPECT_EQ(hit->gameObject(), c);
    // 600 px are 1.875 units, which leads to (-1.175, -1.175), beyond the edge of cell a at -0.35.
    EXPECT_EQ(Physics2D::OverlapScreenPoint(*cam, {360 - 600, 640 - 600}), nullptr);
    (void)cam;
}

// The two boxes cover the same area, so only the sorting order can decide. Later the layer does:
// each mask leaves one candidate, whatever its order. An inactive object drops out of the query
// altogether.
TEST_F(PointQueryTest, TopmostIsTheOneDrawnOnTopAndTheMaskFilters) {
    GameObject* back = Cell("back", {0, 0}, 2);
    GameObject* front = Cell("front", {0, 0}, 2);
    back->AddComponent<SpriteRenderer>()->sortingOrder = 5;
    front->AddComponent<SpriteRenderer>()->sortingOrder = 1;
    EXPECT_EQ(Physics2D::OverlapPoint({0.5f, 0.5f})->gameObject(), back);
    front->GetComponent<SpriteRenderer>()->sortingOrder = 9;
    EXPECT_EQ(Physics2D::OverlapPoint({0.5f, 0.5f})->gameObject(), front);
    front->layer = LayerMask::NameToLayer("Map");
    EXPECT_EQ(Physics2D::OverlapPoint({0.5f, 0.5f}, LayerMask::GetMask({"Map"}))->gameObject(),
              front);
    EXPECT_EQ(Physics2D::OverlapPoint({0.5f, 0.5f}, LayerMask::GetMask({"Default"}))->gameObject(),
              back);
    front->SetActive(false);
    EXPECT_EQ(Physics2D::OverlapPointAll({0.5f, 0.5f}).size(), 1u);
}

TEST_F(PointQueryTest, CollidersFollowRotationScaleAndOffset) {
    GameObject* box = Cell("box", {10, 0}, 1);
    box->GetComponent<BoxCollider2D>()->size = {4, 1};
    box->transform().localEulerAngles.z = 90;  // now 1 wide, 4 tall
    // The turned box reaches 2 units up and down but 0.5 sideways, so a distance of 1.8 is inside
    // on one axis and outside on the other.
    EXPECT_NE(Physics2D::OverlapPoint({10, 1.8f}), nullptr);
    EXPECT_EQ(Physics2D::OverlapPoint({11.8f, 0}), nullptr);
    GameObject* ring = scene.CreateObject("ring");
    ring->transform().localPosition = {-10, 0, 0};
    ring->transform().localScale = {2, 2, 1};
    auto* circle = ring->AddComponent<CircleCollider2D>();
    circle->radius = 0.5f;
    circle->offset = {1, 0};  // centre at -8 in world units
    // The scale of 2 applies to offset and radius alike: the circle reaches from -9 to -7, and the
    // two points lie just either side of its edge.
    EXPECT_NE(Physics2D::OverlapPoint({-8.9f, 0}), nullptr);
    EXPECT_EQ(Physics2D::OverlapPoint({-9.1f, 0}), nullptr);
    // With a zero direction the ray is a test of its starting point, here the circle's centre.
    EXPECT_TRUE(Physics2D::Raycast({-8, 0}, {0, 0}));
}

}  // namespace

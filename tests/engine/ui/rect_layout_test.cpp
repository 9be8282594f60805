/*
 * Checks how anchors, pivots, offsets and the canvas scale turn into rectangles and screen pixels.
 * The screen is 1080 by 1920 and the canvas refers to 720 by 1280, so one canvas unit is 1.5
 * pixels and expected positions are worked out in units first. Tests change fields and read the
 * result straight away, with no scene update between. The screen size is shared state, so it is
 * reset around each test.
 */
#include <gtest/gtest.h>

#include "engine/Scene.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

using namespace engine;

namespace {

class RectLayoutTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Screen::Reset();
        Screen::SetSize(1080, 1920);
        canvas = root->AddComponent<Canvas>();
        canvas->referenceResolution = {720, 1280};
    }
    void TearDown() override { Screen::Reset(); }
    // Leaves the layout at its defaults, with anchors and pivot in the middle; tests that set just
    // a size count on a centred box.
    RectTransform* Add(const char* name, GameObject* parent) {
        return scene.CreateObject(name, parent)->AddComponent<RectTransform>();
    }
    Scene scene;
    GameObject* root = scene.CreateObject("Canvas");
    Canvas* canvas = nullptr;
};

TEST_F(RectLayoutTest, CanvasScalesTheReferenceResolutionToTheScreen) {
    EXPECT_NEAR(canvas->scaleFactor(), 1.5f, 1e-5f);
    EXPECT_NEAR(canvas->size().x, 720, 1e-3f);
    EXPECT_NEAR(canvas->size().y, 1280, 1e-3f);
    // A wider screen matched half by width, half by height.
    Screen::SetSize(1440, 1280);
    // The ratios are 1440 / 720 = 2 and 1280 / 1280 = 1. An even match blends them as sqrt(2 * 1),
    // not as their average of 1.5.
    EXPECT_NEAR(canvas->scaleFactor(), std::sqrt(2.0f), 1e-4f);
}

TEST_F(RectLayoutTest, AnchorsPivotAndOffsetsPlaceTheRectangle) {
    struct Case {
        Vector2 anchorMin, anchorMax, pivot, pos, sizeDelta;
        // Its corner is minus the pivot times the size: pivot (1, 1) on a 100 by 50 box gives
        // (-100, -50).
        Rect rect;          // relative to the pivot
        Vector2 lowerLeft;  // canvas units from the canvas's corner
    };
    // The size is the share of the parent between the anchors plus sizeDelta: in the third case
    // 720 - 40 = 680. The lower left is the anchor point plus the position minus pivot times size:
    // in the second case 720 - 10 - 100 = 610 and 1280 - 10 - 50 = 1220.
    const Case cases[] = {
        // Centred 100x50 box.
        {{0.5f, 0.5f},
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0, 0},
         {100, 50},
         {-50, -25, 100, 50},
         {310, 615}},
        // Top-right corner, pivot at its own top-right, pulled in by 10.
        {{1, 1}, {1, 1}, {1, 1}, {-10, -10}, {100, 50}, {-100, -50, 100, 50}, {610, 1220}},
        // Stretched horizontally with 20 margins, 200 tall at the bottom.
        {{0, 0}, {1, 0}, {0.5f, 0}, {0, 0}, {-40, 200}, {-340, 0, 680, 200}, {20, 0}},
        // Full stretch.
        {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {-360, -640, 720, 1280}, {0, 0}},
    };
    for (const Case& c : cases) {
        RectTransform* rt = Add("box", root);
        rt->anchorMin = c.anchorMin;
        rt->anchorMax = c.anchorMax;
        rt->pivot = c.pivot;
        rt->anchoredPosition = c.pos;
        rt->sizeDelta = c.sizeDelta;
        EXPECT_EQ(rt->rect(), c.rect);
        auto corners = RectTransform::ScreenCorners(rt->gameObject(), {1080, 1920});
        // Corner 0 is the lower left one, here in pixels, hence the factor 1.5.
        EXPECT_NEAR(corners[0].x, c.lowerLeft.x * 1.5f, 1e-2f);
        EXPECT_NEAR(corners[0].y, c.lowerLeft.y * 1.5f, 1e-2f);
        EXPECT_NEAR(rt->parentRect().width, 720, 1e-3f);
    }
}

TEST_F(RectLayoutTest, OffsetSettersKeepTheOtherCorner) {
    RectTransform* rt = Add("bg", root);
    rt->Stretch();
    rt->setOffsetMin({-600, 0});
    rt->setOffsetMax({600, 0});
    EXPECT_EQ(rt->rect().width, 720 + 1200);
    EXPECT_EQ(rt->rect().height, 1280);
    // Both sides moved out by 600, so the middle, where the pivot sits, has not moved.
    EXPECT_EQ(rt->anchoredPosition, Vector2(0, 0));
    // Brings the left edge back to 0 and lowers the bottom by 600; the upper right corner must
    // stay at (600, 0).
    rt->setOffsetMin({0, -600});
    EXPECT_EQ(rt->offsetMin(), Vector2(0, -600));
    EXPECT_EQ(rt->offsetMax(), Vector2(600, 0));
}

TEST_F(RectLayoutTest, ChildrenFollowTheParentsAnimatedTransform) {
    RectTransform* panel = Add("panel", root);
    panel->sizeDelta = {400, 400};
    RectTransform* button = Add("button", panel->gameObject());
    // With anchors and pivot at the lower left, the button's corner coincides with the panel's, so
    // the panel's edge can be read from the button.
    button->anchorMin = button->anchorMax = {0, 0};
    button->pivot = {0, 0};
    button->sizeDelta = {100, 100};
    Vector2 screen{1080, 1920};
    auto before = RectTransform::ScreenCorners(button->gameObject(), screen);
    EXPECT_NEAR(before[0].x, 160 * 1.5f, 1e-2f);  // panel's left edge: 360 - 200
    // A show clip slides the panel right by 50 and scales it by 2 about its centre.
    panel->transform().localPosition = {50, 0, 0};
    panel->transform().localScale = {2, 2, 1};
    auto after = RectTransform::ScreenCorners(button->gameObject(), screen);
    // The panel's centre moves from 360 to 410 and its half width grows from 200 to 400, which
    // puts the left edge at 10 units, or 15 pixels. The button doubles from 100 to 200 units along
    // with it.
    EXPECT_NEAR(after[0].x, (410 - 400) * 1.5f, 1e-2f);
    EXPECT_NEAR(after[2].x - after[0].x, 200 * 1.5f, 1e-2f);
    EXPECT_TRUE(RectTransform::ContainsScreenPoint(button->gameObject(),
                                                   {after[0].x + 5, after[0].y + 5}, screen));
    EXPECT_FALSE(RectTransform::ContainsScreenPoint(button->gameObject(),
                                                    {after[0].x - 5, after[0].y + 5}, screen));
}

TEST_F(RectLayoutTest, AnObjectWithoutARectTransformFillsItsParent) {
    RectTransform* panel = Add("panel", root);
    panel->sizeDelta = {300, 200};
    GameObject* group = scene.CreateObject("group", panel->gameObject());
    RectTransform* inner = Add("inner", group);
    // The plain group passes the panel's 300 by 200 area through, so stretching fills that area.
    // With the pivot in the middle the rectangle starts at (-150, -100).
    inner->Stretch();
    EXPECT_EQ(inner->rect(), Rect(-150, -100, 300, 200));
}

}  // namespace

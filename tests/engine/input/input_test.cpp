/*
 * Feeds device events into the input state and checks what the game can poll from it. A frame
 * starts with BeginFrame, which ends the one-frame states of the frame before; events follow, and
 * the queries reflect them at once. A press and release in the same frame are spread over two
 * frames.
 */
#include <gtest/gtest.h>

#include "engine/input/Input.h"

using namespace engine;

namespace {

// The input state is static and shared by the whole process, so it is cleared on both sides of a
// test.
class InputTest : public ::testing::Test {
  protected:
    void SetUp() override { Input::Reset(); }
    void TearDown() override { Input::Reset(); }
};

TEST_F(InputTest, MouseButtonIsDownHeldThenUpOnSeparateFrames) {
    Input::BeginFrame();
    Input::OnMouseButton(0, true, {10, 20});
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButton(0));
    EXPECT_EQ(Input::mousePosition().xy(), Vector2(10, 20));
    Input::BeginFrame();
    EXPECT_FALSE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButton(0));
    Input::OnMouseButton(0, false, {30, 20});
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_FALSE(Input::GetMouseButton(0));
    Input::BeginFrame();
    EXPECT_FALSE(Input::GetMouseButtonUp(0));
}

// The release is held back until the next BeginFrame; otherwise code that polls once a frame would
// miss the press.
TEST_F(InputTest, AClickWithinOneFrameIsStillSeenHeldBeforeItsRelease) {
    Input::BeginFrame();
    Input::OnMouseButton(0, true, {1, 1});
    Input::OnMouseButton(0, false, {1, 1});
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButton(0));
    EXPECT_FALSE(Input::GetMouseButtonUp(0));
    Input::BeginFrame();
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_FALSE(Input::GetMouseButton(0));
}

// The delta is (120 - 100, 90 - 100) = (20, -10). An ended touch is still listed for the frame it
// ends in and is dropped by the next BeginFrame.
TEST_F(InputTest, TouchPhasesRunBeganMovedStationaryEnded) {
    Input::BeginFrame();
    Input::OnTouchDown(3, {100, 100});
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 3);
    Input::BeginFrame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
    Input::OnTouchMove(3, {120, 90});
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vector2(20, -10));
    Input::BeginFrame();
    Input::OnTouchUp(3, {125, 90});
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    Input::BeginFrame();
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(InputTest, ATapWithinOneFrameBeginsFirstAndEndsNextFrame) {
    Input::BeginFrame();
    Input::OnTouchDown(0, {5, 5});
    Input::OnTouchUp(0, {5, 5});
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    Input::BeginFrame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    Input::BeginFrame();
    EXPECT_EQ(Input::touchCount(), 0);
}

// Wheel steps within a frame add up, 1 + 2 = 3. The key has had no release event, so it stays held
// after its down edge is over.
TEST_F(InputTest, BackKeyAndWheelLastOneFrame) {
    Input::BeginFrame();
    Input::OnKey(KeyCode::Escape, true);
    Input::OnMouseWheel({0, 1});
    Input::OnMouseWheel({0, 2});
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Escape));
    EXPECT_EQ(Input::mouseScrollDelta(), Vector2(0, 3));
    Input::BeginFrame();
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::Escape));
    EXPECT_TRUE(Input::GetKey(KeyCode::Escape));
    EXPECT_EQ(Input::mouseScrollDelta(), Vector2(0, 0));
}

}  // namespace

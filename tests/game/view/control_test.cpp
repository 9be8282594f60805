/*
 * Feeds made-up mouse and touch frames to the ControlAssistant on a board of three by three cells
 * and checks which swaps it asks for. A press over a cell is remembered in pressedSlot, and a drag
 * that goes far enough from there calls the static swap list, where a recorder notes the chip and
 * the side. Create has to run before the helpers that use the camera or the control. Input, screen
 * and swap list are static, so each test starts and ends with them reset.
 */
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "engine/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/TestWorld.h"
#include "view/ControlAssistant.h"

namespace {

using engine::Input;
using engine::Vector2;

class ControlTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Input::Reset();
        engine::Screen::Reset();
        engine::Screen::SetSize(720, 1280);  // drags must pass 64 pixels
        ControlAssistant::swap.Reset();
    }
    void TearDown() override {
        Input::Reset();
        engine::Screen::Reset();
        // Drops the recorder, which holds a pointer to this fixture.
        ControlAssistant::swap.Reset();
    }

    // The board of a kept swap: (1, 0) dragged up makes a red three.
    void Create(bool mobile = false, bool eventSystem = false) {
        engine::Screen::SetTouchPlatform(mobile);
        // Rows are given top first, so the middle row is R G R. Swapping the R at (1, 0) with the
        // G above it makes R R R there and G G G in the bottom row, so the swap is not taken back.
        w.Board({"BYB", "RGR", "GRG"});
        w.Play();
        camera = w.scene.CreateObject("Camera")->AddComponent<engine::Camera>();
        camera->transform().localPosition = {0, 0, -10};
        if (eventSystem) w.scene.CreateObject("EventSystem")->AddComponent<engine::EventSystem>();
        control = w.scene.CreateObject("ControlAssistant")->AddComponent<ControlAssistant>();
        control->controlCamera = camera;
        // Notes each request, whether or not the session then carries it out.
        ControlAssistant::swap += [this](Chip* c, Side s) { requests.emplace_back(c, s); };
    }
    Vector2 ScreenOf(int x, int y) const {
        return camera->WorldToScreenPoint(w.CellPosition(x, y)).xy();
    }
    // One frame of mouse input: the pointer at `p`, the left button going down or up.
    void Mouse(Vector2 p, bool down = false, bool up = false) {
        // The new frame begins first so that the button changes of the last one are gone, then the
        // events go in, and the step lets the control read them. With neither flag set the button
        // stays as it was, which is how a drag is held over several calls.
        Input::BeginFrame();
        Input::OnMouseMove(p);
        if (down) Input::OnMouseButton(0, true, p);
        if (up) Input::OnMouseButton(0, false, p);
        w.Step();
    }
    // Gives up without a failure after 120 steps, so the checks after it have to show that the
    // swap ended.
    void FinishSwap() {
        for (int i = 0; i < 120 && w.session->swaping; ++i) w.Step();
    }
    // A panel over the whole screen.
    void CoverScreen() {
        // Tests that use this need Create with an event system, through which the control learns
        // that the pointer is over the interface.
        engine::GameObject* canvas = w.scene.CreateObject("Canvas");
        canvas->AddComponent<engine::Canvas>();
        engine::GameObject* panel = w.scene.CreateObject("Panel", canvas);
        panel->AddComponent<engine::RectTransform>()->Stretch();
        panel->AddComponent<engine::Image>();
    }

    TestWorld w;
    engine::Camera* camera = nullptr;
    ControlAssistant* control = nullptr;
    std::vector<std::pair<Chip*, Side>> requests;
};

using Requests = std::vector<std::pair<Chip*, Side>>;

TEST_F(ControlTest, EveryCellAnswersThePointQueryWithItself) {
    Create();
    for (Slot* s : Slot::AllLive()) {
        Mouse(ScreenOf(s->x(), s->y()));
        EXPECT_EQ(control->GetSlotFromTouch(), s) << s->coord.ToString();
    }
    Mouse({2, 2});
    EXPECT_EQ(control->GetSlotFromTouch(), nullptr);
}

// The distance must be greater than 64, not equal to it: 64 keeps the press waiting and 64.5 sends
// the request. Sending also ends the tracking, so one press cannot ask twice.
TEST_F(ControlTest, ADragOfExactlyTheThresholdWaitsAndALongerOneSwaps) {
    Create();
    Chip* a = w.ChipAt(1, 0);
    const Vector2 p = ScreenOf(1, 0);
    Mouse(p, true);
    EXPECT_EQ(control->pressedSlot.get(), w.SlotAt(1, 0));
    Mouse(p + Vector2(0, 64));
    EXPECT_TRUE(requests.empty());
    EXPECT_EQ(control->pressedSlot.get(), w.SlotAt(1, 0));
    Mouse(p + Vector2(0, 64.5f));
    EXPECT_EQ(requests, (Requests{{a, Side::Top}}));
    EXPECT_FALSE(control->pressedSlot);
    FinishSwap();
    EXPECT_EQ(w.ChipAt(1, 1), a);
    // Holding on sends nothing more.
    Mouse(p + Vector2(0, 200));
    EXPECT_EQ(requests.size(), 1u);
}

// The middle cell is used because it has a neighbour on all four sides. The larger part of the
// drag decides the side: (100, -99) is still to the right, though only just.
TEST_F(ControlTest, EachStraightDirectionWithinFortyFiveDegrees) {
    Create();
    const Vector2 p = ScreenOf(1, 1);
    Chip* c = w.ChipAt(1, 1);
    const std::vector<std::pair<Vector2, Side>> drags{{{10, 100}, Side::Top},
                                                      {{-30, -90}, Side::Bottom},
                                                      {{100, -99}, Side::Right},
                                                      {{-80, 70}, Side::Left},
                                                      {{0, -70}, Side::Bottom}};
    for (auto [delta, side] : drags) {
        requests.clear();
        Mouse(p, true);
        Mouse(p + delta);
        EXPECT_EQ(requests, (Requests{{c, side}})) << delta.x << "," << delta.y;
        Mouse(p + delta, false, true);
        FinishSwap();
        // The cell may hold another chip after the swap, so the next drag must expect the one that
        // is there now.
        c = w.ChipAt(1, 1);
    }
}

// At exactly 45 degrees neither side wins and both are asked for, Top first. The swap begun by the
// first request keeps the second from moving the chip on the right.
TEST_F(ControlTest, ADiagonalDragAsksForBothSidesAndOnlyTheFirstIsCarriedOut) {
    Create();
    Chip* a = w.ChipAt(1, 0);
    Chip* right = w.ChipAt(2, 0);
    const Vector2 p = ScreenOf(1, 0);
    Mouse(p, true);
    Mouse(p + Vector2(100, 100));
    EXPECT_EQ(requests, (Requests{{a, Side::Top}, {a, Side::Right}}));
    FinishSwap();
    EXPECT_EQ(w.ChipAt(1, 1), a);
    EXPECT_EQ(w.ChipAt(2, 0), right);
    EXPECT_EQ(w.session->movesCount, 29);
}

// While time stands still the press on (1, 0) is neither dropped nor replaced, even by a release
// and a press on (2, 2). Once time runs again, the next frame finds the pointer 100 pixels above
// the old press and sends the swap from there.
TEST_F(ControlTest, TimeScaleZeroBlocksInputButKeepsThePressTracked) {
    Create();
    Chip* a = w.ChipAt(1, 0);
    const Vector2 p = ScreenOf(1, 0);
    Mouse(p, true);
    engine::Time::setTimeScale(0);
    Mouse(p + Vector2(0, 100));
    // A new press while paused is ignored as well.
    Mouse(ScreenOf(2, 2), false, true);
    Mouse(ScreenOf(2, 2), true);
    Mouse(p + Vector2(0, 100));
    EXPECT_TRUE(requests.empty());
    EXPECT_EQ(control->pressedSlot.get(), w.SlotAt(1, 0));
    engine::Time::setTimeScale(1);
    Mouse(p + Vector2(0, 100));
    EXPECT_EQ(requests, (Requests{{a, Side::Top}}));
}

// The panel appears only after a normal tap, so there is a selected chip to lose. The covered
// press must clear both the pressed slot and the selection.
TEST_F(ControlTest, APressOverTheInterfaceNeverTracksAndEndsTheTrackingBefore) {
    Create(false, true);
    const Vector2 p = ScreenOf(1, 0);
    // Held: the press is tracked; let go: the tap has selected the chip.
    Mouse(p, true);
    ASSERT_TRUE(control->pressedSlot);
    Mouse(p, false, true);
    ASSERT_TRUE(control->selectedChip);
    CoverScreen();
    Mouse(p, true);
    Mouse(p + Vector2(0, 100));
    EXPECT_FALSE(control->pressedSlot);
    EXPECT_FALSE(control->selectedChip);
    EXPECT_TRUE(requests.empty());
}

TEST_F(ControlTest, APressThatHitsNothingOrAnotherObjectEndsTheTrackedPress) {
    Create();
    const Vector2 p = ScreenOf(1, 0);
    Mouse(p, true);
    Mouse(p, false, true);
    Mouse({2, 2}, true);  // off the board
    EXPECT_FALSE(control->pressedSlot);
    // Dragged on from there, it moves no chip.
    Mouse(p + Vector2(0, 70));
    EXPECT_TRUE(requests.empty());

    Mouse(p + Vector2(0, 70), false, true);
    Mouse(p, true);
    ASSERT_TRUE(control->pressedSlot);
    Mouse(p, false, true);
    engine::GameObject* other = w.scene.CreateObject("NotACell");
    // A collider that belongs to no slot: the press does hit something here, unlike the one at (2,
    // 2) above.
    other->AddComponent<engine::BoxCollider2D>()->size = {0.2f, 0.2f};
    // Depth 10 from a camera at z = -10 puts the object at z = 0.
    other->transform().localPosition = camera->ScreenToWorldPoint({20, 20, 10});
    Mouse({20, 20}, true);
    EXPECT_FALSE(control->pressedSlot);
}

TEST_F(ControlTest, ADragFromACellWhoseChipLeftSendsNothingButEndsTracking) {
    Create();
    // The top row: nothing can fall in after the chip.
    const Vector2 p = ScreenOf(1, 2);
    Mouse(p, true);
    // The press is still tracked at this point; only the chip it would move is gone.
    w.SlotAt(1, 2)->setChip(nullptr);
    Mouse(p + Vector2(0, -100));
    EXPECT_TRUE(requests.empty());
    EXPECT_FALSE(control->pressedSlot);
}

TEST_F(ControlTest, OnATouchPlatformTouchZeroDrags) {
    Create(true, true);
    Chip* a = w.ChipAt(1, 0);
    const Vector2 p = ScreenOf(1, 0);
    // The mouse is not read.
    Mouse(p, true);
    Mouse(p + Vector2(0, 100));
    EXPECT_TRUE(requests.empty());
    EXPECT_FALSE(control->pressedSlot);

    // Touch events need the same frame order as in Mouse: begin, feed, step.
    Input::BeginFrame();
    Input::OnTouchDown(0, p);
    w.Step();
    EXPECT_EQ(control->pressedSlot.get(), w.SlotAt(1, 0));
    // A second finger far away changes nothing.
    Input::BeginFrame();
    Input::OnTouchDown(1, ScreenOf(2, 2) + Vector2(300, 0));
    w.Step();
    Input::BeginFrame();
    // Far more than the 64 pixels a drag needs, yet only touch zero is followed.
    Input::OnTouchMove(1, ScreenOf(2, 2) + Vector2(0, 300));
    w.Step();
    EXPECT_TRUE(requests.empty());
    Input::BeginFrame();
    Input::OnTouchMove(0, p + Vector2(0, 100));
    w.Step();
    EXPECT_EQ(requests, (Requests{{a, Side::Top}}));
}

// The same drag as in the test before, sent without an event system. Mouse presses do work without
// one, as most tests here show.
TEST_F(ControlTest, OnATouchPlatformWithoutAnEventSystemPressesAreIgnored) {
    Create(true, false);
    const Vector2 p = ScreenOf(1, 0);
    Input::BeginFrame();
    Input::OnTouchDown(0, p);
    w.Step();
    Input::BeginFrame();
    Input::OnTouchMove(0, p + Vector2(0, 100));
    w.Step();
    EXPECT_FALSE(control->pressedSlot);
    EXPECT_TRUE(requests.empty());
}

TEST_F(ControlTest, TheSwapListStartsWithAHandlerThatDoesNothing) {
    ControlAssistant::swap.Reset();
    EXPECT_EQ(ControlAssistant::swap.size(), 1u);
    // Called with a null chip before Create, while the handler that does nothing is still the only
    // one on the list.
    ControlAssistant::swap(nullptr, Side::Top);
    Create();
    EXPECT_EQ(ControlAssistant::main, control);
    // Do-nothing, Chip::Swap, and the test's recorder.
    EXPECT_EQ(ControlAssistant::swap.size(), 3u);
}

}  // namespace

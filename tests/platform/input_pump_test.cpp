// Synthetic SDL events reach the engine's input state with the right phases
// and with positions in pixels from the bottom-left corner; a click goes on
// through an offset camera to the collider under it.

#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Scene.h"
#include "engine/input/Application.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "platform/EventPump.h"

using namespace engine;

namespace {

// Mouse and Finger put events on SDL's queue, Frame lets the pump take them in, and the tests read
// the result from Input, Application and Screen. That state is static and outlives a test, so it
// is reset around each one.
class InputPumpTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS), 0) << SDL_GetError();
        window = SDL_CreateWindow("test", 0, 0, 300, 400, SDL_WINDOW_HIDDEN);
        ASSERT_NE(window, nullptr) << SDL_GetError();
        Input::Reset();
        Application::Reset();
        pump = std::make_unique<platform::EventPump>(window, nullptr, false);
        // The screen size test runs no frame of its own, so it relies on this call for the 300 by
        // 400 it expects.
        pump->RefreshScreenSize();
        // Creating a window can queue events of its own; they are dropped so that a test starts
        // with only the events it pushes.
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    }
    void TearDown() override {
        // The pump was given the window's pointer, so it goes before the window does.
        pump.reset();
        SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        Input::Reset();
        Application::Reset();
        Screen::Reset();
    }
    // BeginFrame comes first so that the last frame's edges are over before Pump brings in new
    // ones. Pump's result is dropped here; tests that need it make the two calls themselves.
    void Frame() {
        Input::BeginFrame();
        pump->Pump();
    }
    // Takes window coordinates, with y counted down from the top: on this 400 px window y = 20 is
    // read back as 380. Motion and button events use different members of the SDL_Event union,
    // hence the two branches.
    void Mouse(Uint32 type, int x, int y) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.x = x;
            e.motion.y = y;
        } else {
            e.button.button = SDL_BUTTON_LEFT;
            e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
            e.button.x = x;
            e.button.y = y;
        }
        // SDL copies the event into its queue, so the local one may go out of scope.
        SDL_PushEvent(&e);
    }
    // Finger positions are fractions of the window from its top left corner, not pixels.
    void Finger(Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        SDL_PushEvent(&e);
    }
    SDL_Window* window = nullptr;
    std::unique_ptr<platform::EventPump> pump;
};

TEST_F(InputPumpTest, ScreenSizeIsTheDrawableSize) {
    EXPECT_EQ(Screen::width(), 300);
    EXPECT_EQ(Screen::height(), 400);
}

TEST_F(InputPumpTest, AMouseDragArrivesDownHeldMovedUpFromTheBottomLeft) {
    // Everything in one batch, as a fast drag delivers it.
    Mouse(SDL_MOUSEMOTION, 10, 20);
    Mouse(SDL_MOUSEBUTTONDOWN, 10, 20);
    Mouse(SDL_MOUSEMOTION, 60, 20);
    Mouse(SDL_MOUSEMOTION, 110, 20);
    Mouse(SDL_MOUSEBUTTONUP, 110, 20);
    // The batch is spread over frames: the first motion now, then the press, then both later
    // motions together, then the release. A press and its release in one frame would hide the drag
    // from code that polls once a frame.
    Frame();
    EXPECT_FALSE(Input::GetMouseButton(0));
    EXPECT_EQ(Input::mousePosition().xy(), Vector2(10, 380));
    Frame();
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_EQ(Input::mousePosition().xy(), Vector2(10, 380));  // the press, where it happened
    Frame();
    EXPECT_FALSE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButton(0));  // the moves are seen with the button held
    EXPECT_EQ(Input::mousePosition().xy(), Vector2(110, 380));
    Frame();
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_FALSE(Input::GetMouseButton(0));
    Frame();
    EXPECT_FALSE(Input::GetMouseButtonUp(0));
}

TEST_F(InputPumpTest, TouchesHaveSmallFingerIdsPhasesAndPixelPositions) {
    Finger(SDL_FINGERDOWN, 777, 0.5f, 0.25f);
    Frame();
    ASSERT_EQ(Input::touchCount(), 1);
    Touch t = Input::GetTouch(0);
    EXPECT_EQ(t.fingerId, 0);
    EXPECT_EQ(t.phase, TouchPhase::Began);
    // 0.5 * 300 = 150 across, and (1 - 0.25) * 400 = 300 up from the bottom.
    EXPECT_EQ(t.position, Vector2(150, 300));
    Finger(SDL_FINGERDOWN, 888, 0.1f, 0.9f);  // a second finger
    Frame();
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
    EXPECT_EQ(Input::GetTouch(1).fingerId, 1);
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Began);
    Finger(SDL_FINGERMOTION, 777, 0.6f, 0.25f);
    Finger(SDL_FINGERUP, 888, 0.1f, 0.9f);
    Frame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    // From 0.5 to 0.6 of a 300 px width is 30 px.
    EXPECT_NEAR(Input::GetTouch(0).deltaPosition.x, 30, 1e-3f);
    // The second finger's lift was queued together with the move, yet it shows only in the next
    // frame, as Ended.
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Stationary);
    Frame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Ended);
    Finger(SDL_FINGERUP, 777, 0.6f, 0.25f);
    Frame();
    // The second finger is gone by now: a touch stays in the list for the frame in which it is
    // Ended and leaves after it.
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    Frame();
    EXPECT_EQ(Input::touchCount(), 0);
    // A new finger takes the lowest free number again.
    Finger(SDL_FINGERDOWN, 999, 0.5f, 0.5f);
    Frame();
    EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
}

TEST_F(InputPumpTest, EscapeIsTheBackKeyAndFocusLossPausesAndReleases) {
    int pauses = 0;
    // A pause adds 1 and a resume takes 10 away, so a stray resume after the one pause would give
    // -9 instead of the 1 expected below.
    Application::onPause() += [&](bool p) { pauses += p ? 1 : -10; };
    SDL_Event k{};
    k.type = SDL_KEYDOWN;
    // The system's back key has to arrive as Escape.
    k.key.keysym.sym = SDLK_AC_BACK;
    SDL_PushEvent(&k);
    Mouse(SDL_MOUSEBUTTONDOWN, 5, 5);
    Frame();
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Escape));
    Frame();
    EXPECT_TRUE(Input::GetMouseButton(0));
    SDL_Event f{};
    f.type = SDL_WINDOWEVENT;
    f.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    SDL_PushEvent(&f);
    Frame();
    EXPECT_TRUE(Application::isPaused());
    EXPECT_EQ(pauses, 1);
    EXPECT_FALSE(Input::GetMouseButton(0));  // nothing stays pressed while away
    f.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
    SDL_PushEvent(&f);
    Frame();
    EXPECT_FALSE(Application::isPaused());
    SDL_Event q{};
    q.type = SDL_QUIT;
    SDL_PushEvent(&q);
    Input::BeginFrame();
    EXPECT_FALSE(pump->Pump());
    EXPECT_TRUE(Application::quitRequested());
}

TEST_F(InputPumpTest, EitherControlKeyIsHeldUntilReleased) {
    // Both keys feed the same KeyCode::Control, so each must be released before the next round can
    // prove anything.
    for (SDL_Keycode key : {SDLK_LCTRL, SDLK_RCTRL}) {
        SDL_Event k{};
        k.type = SDL_KEYDOWN;
        k.key.keysym.sym = key;
        SDL_PushEvent(&k);
        Frame();
        // The second frame brings no key event, so the check after it sees a held state and not
        // just the press.
        Frame();
        EXPECT_TRUE(Input::GetKey(KeyCode::Control)) << key;
        k.type = SDL_KEYUP;
        SDL_PushEvent(&k);
        Frame();
        Frame();
        EXPECT_FALSE(Input::GetKey(KeyCode::Control)) << key;
    }
}

TEST_F(InputPumpTest, AClickFindsTheColliderThroughAnOffsetCamera) {
    Scene scene;
    GameObject* camObj = scene.CreateObject("Camera");
    camObj->transform().localPosition = {5, -3, -10};
    auto* cam = camObj->AddComponent<Camera>();
    // orthographicSize is half the view's height: 2 * 2 = 4 units over 400 px.
    cam->orthographicSize = 2;  // 100 px per unit on a 400 px tall window
    GameObject* cell = scene.CreateObject("cell");
    // Half a unit right of and above the camera, which is 50 px each way. The box reaches 25 px to
    // each side of that point.
    cell->transform().localPosition = {5.5f, -2.5f, 0};
    cell->AddComponent<BoxCollider2D>()->size = {0.5f, 0.5f};
    // Window point (200, 150) is 50 px right of and 50 px above the centre.
    Mouse(SDL_MOUSEBUTTONDOWN, 200, 150);
    Frame();
    ASSERT_TRUE(Input::GetMouseButtonDown(0));
    Collider2D* hit = Physics2D::OverlapScreenPoint(*cam, Input::mousePosition().xy());
    ASSERT_NE(hit, nullptr);
    EXPECT_EQ(hit->gameObject(), cell);
    // This point is given in screen pixels from the bottom left: 50 px left of the centre, world
    // (4.5, -3), while the box starts at x = 5.25.
    EXPECT_EQ(Physics2D::OverlapScreenPoint(*cam, {100, 200}), nullptr);
}

TEST_F(InputPumpTest, ClicksArrivingTogetherAreSeenInOrderOneEdgeAFrame) {
    Mouse(SDL_MOUSEBUTTONDOWN, 10, 10);
    Mouse(SDL_MOUSEBUTTONUP, 10, 10);
    Mouse(SDL_MOUSEBUTTONDOWN, 200, 10);
    Mouse(SDL_MOUSEBUTTONUP, 200, 10);
    std::vector<std::string> seen;
    // Four edges need four frames; the two spare ones would show an edge reported twice.
    for (int i = 0; i < 6; ++i) {
        Frame();
        if (Input::GetMouseButtonDown(0))
            seen.push_back("down " + std::to_string(int(Input::mousePosition().x)));
        if (Input::GetMouseButtonUp(0))
            seen.push_back("up " + std::to_string(int(Input::mousePosition().x)));
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"down 10", "up 10", "down 200", "up 200"}));
}

TEST_F(InputPumpTest, AFloodOfClicksNeitherDelaysQuittingNorLeavesAButtonHeld) {
    for (int i = 0; i < 1500; ++i) {
        Mouse(SDL_MOUSEMOTION, i % 300, 50);
        Mouse(SDL_MOUSEBUTTONDOWN, i % 300, 50);
        Mouse(SDL_MOUSEBUTTONUP, i % 300, 50);
    }
    SDL_Event q{};
    q.type = SDL_QUIT;
    SDL_PushEvent(&q);
    Input::BeginFrame();
    EXPECT_FALSE(pump->Pump());  // the quit behind the clicks acts in the first frame
    EXPECT_TRUE(Application::quitRequested());

    // Without a quit, the backlog the game still works through stays short
    // and ends with the button up.
    Application::Reset();
    // A new pump starts without any presses the old one may still hold from the first flood.
    pump = std::make_unique<platform::EventPump>(window, nullptr, false);
    for (int i = 0; i < 1500; ++i) {
        Mouse(SDL_MOUSEBUTTONDOWN, 100, 50);
        Mouse(SDL_MOUSEBUTTONUP, 100, 50);
    }
    int frames = 0;
    // heldCount can only grow once Pump has read the queue, so the first frame runs before the
    // test of it. The 10000 ends the loop if the backlog never drains.
    do {
        Frame();
        ++frames;
    } while (pump->heldCount() > 0 && frames < 10000);
    // Each held press may take two frames, one for down and one for up, with two more to spare.
    EXPECT_LE(frames, 2 * platform::EventPump::kMaxHeldPresses + 2);
    Frame();
    Frame();
    EXPECT_FALSE(Input::GetMouseButton(0));
}

}  // namespace

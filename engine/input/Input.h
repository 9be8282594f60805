#pragma once
// This frame's input: mouse buttons pressed, held and released, pointer
// position and wheel, touches with their phases, and keys. Positions are
// pixels with the origin at the bottom-left corner of the screen, y upward.
//
// The back end (and tests, and --autoplay) feed it: BeginFrame() at the start
// of every frame, then the On... calls for what happened since the last one.
// A press and its release in the same frame are kept apart: the release is
// held back to the next frame, so every press is seen down and held once.
//
// Presses and releases keep where and when they happened, for what must not
// depend on the frame rate: a press followed by moves in one slow frame still
// starts where the button went down, and a tap is timed from its events.
// Times are seconds on the feeder's clock (any clock, the same for all its
// events); a feeder that gives none gets the last frame's real time.

#include <vector>

#include "engine/Math.h"

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    Vector2 position;
    Vector2 deltaPosition;  // movement since the last frame
    TouchPhase phase = TouchPhase::Began;
    Vector2 startPosition;  // where the finger touched down
    double startTime = 0;   // when it touched down
    double endTime = 0;     // when it was lifted (phase Ended)
    double moveTime = 0;    // when it last changed place
};

// Control stands for either control key.
enum class KeyCode { None, Escape, Space, Return, F11, Backspace, Tab, Control, KeyCount };

class Input {
  public:
    // Mouse: button 0 is the left one, 1 the right, 2 the middle.
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButton(int button);
    static bool GetMouseButtonUp(int button);
    static Vector3 mousePosition();
    // Where and when `button` last went down, and when it last came up.
    static Vector2 mouseDownPosition(int button);
    static double mouseDownTime(int button);
    static double mouseUpTime(int button);
    // When the pointer last changed place.
    static double mouseMoveTime();
    static Vector2 mouseScrollDelta();
    static bool mousePresent();

    static int touchCount();
    static Touch GetTouch(int index);
    static const std::vector<Touch>& touches();

    // The phone's back key arrives as Escape.
    static bool GetKeyDown(KeyCode key);
    static bool GetKey(KeyCode key);
    static bool GetKeyUp(KeyCode key);
    static bool anyKeyDown();

    // --- Feeding ---
    // Starts a frame: clears this frame's edges, advances touch phases,
    // applies releases held back from the last frame.
    static void BeginFrame();
    static void OnMouseMove(Vector2 position, double time = -1);
    // `time` < 0: the last frame's real time.
    static void OnMouseButton(int button, bool down, Vector2 position, double time = -1);
    static void OnMouseWheel(Vector2 delta);
    static void OnTouchDown(int fingerId, Vector2 position, double time = -1);
    static void OnTouchMove(int fingerId, Vector2 position, double time = -1);
    static void OnTouchUp(int fingerId, Vector2 position, double time = -1);
    static void OnKey(KeyCode key, bool down);
    // Drops every touch and releases every button and key (focus lost).
    static void ReleaseAll();
    // Back to nothing pressed, pointer at the origin.
    static void Reset();
};

}  // namespace engine

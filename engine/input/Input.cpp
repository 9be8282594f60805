/*
 * Turns mouse, key and touch events into state the game can poll. The On... handlers write to one
 * shared State and the getters read it. BeginFrame has to run before a frame's events are
 * delivered, as it clears the flags that last one frame and would wipe presses that came earlier.
 * A press and release within the same frame are spread over two, so polling sees both.
 */
#include "engine/input/Input.h"

#include <algorithm>
#include <array>

#include "engine/Time.h"

namespace engine {

namespace {

constexpr int kButtons = 3;
constexpr int kKeys = static_cast<int>(KeyCode::KeyCount);

// A touch with what is needed between events: where it was when the frame began, and whether its
// end is still to be shown.
struct TouchState {
    Touch touch;
    Vector2 lastFramePosition;
    bool endPending = false;  // lifted in the frame it began
    bool moved = false;
};

struct State {
    std::array<bool, kButtons> held{}, down{}, up{}, releasePending{};
    std::array<Vector2, kButtons> downAt{};
    std::array<double, kButtons> downTime{}, upTime{};
    Vector2 mouse;
    double mouseMoveTime = 0;
    Vector2 wheel;
    bool mouseSeen = false;
    std::array<bool, kKeys> keyHeld{}, keyDown{}, keyUp{}, keyReleasePending{};
    std::vector<TouchState> touches;
    // Plain copy of the touches for callers; touches() hands it out by reference, so its contents
    // change with later events.
    std::vector<Touch> view;
};

State& S() {
    static State s;
    return s;
}

// Has to follow every change to the touches, or callers go on reading the old copy.
void RebuildView() {
    auto& s = S();
    s.view.clear();
    for (auto& t : s.touches) s.view.push_back(t.touch);
}

TouchState* FindTouch(int id) {
    for (auto& t : S().touches)
        if (t.touch.fingerId == id) return &t;
    return nullptr;
}

// A negative time means the event brought none, so the frame's unscaled time stands in.
double EventTime(double time) {
    return time >= 0 ? time : Time::unscaledTime();
}

bool ValidButton(int b) {
    return b >= 0 && b < kButtons;
}
int KeyIndex(KeyCode k) {
    return static_cast<int>(k);
}

}  // namespace

bool Input::GetMouseButtonDown(int b) {
    return ValidButton(b) && S().down[b];
}
bool Input::GetMouseButton(int b) {
    return ValidButton(b) && S().held[b];
}
bool Input::GetMouseButtonUp(int b) {
    return ValidButton(b) && S().up[b];
}
Vector3 Input::mousePosition() {
    return {S().mouse.x, S().mouse.y, 0};
}
Vector2 Input::mouseDownPosition(int b) {
    return ValidButton(b) ? S().downAt[b] : Vector2{};
}
double Input::mouseDownTime(int b) {
    return ValidButton(b) ? S().downTime[b] : 0;
}
double Input::mouseUpTime(int b) {
    return ValidButton(b) ? S().upTime[b] : 0;
}
double Input::mouseMoveTime() {
    return S().mouseMoveTime;
}
Vector2 Input::mouseScrollDelta() {
    return S().wheel;
}
bool Input::mousePresent() {
    return S().mouseSeen;
}

int Input::touchCount() {
    return static_cast<int>(S().view.size());
}
// An index out of range gives a default Touch.
Touch Input::GetTouch(int i) {
    auto& v = S().view;
    return i >= 0 && i < static_cast<int>(v.size()) ? v[i] : Touch{};
}
const std::vector<Touch>& Input::touches() {
    return S().view;
}

bool Input::GetKeyDown(KeyCode k) {
    return S().keyDown[KeyIndex(k)];
}
bool Input::GetKey(KeyCode k) {
    return S().keyHeld[KeyIndex(k)];
}
bool Input::GetKeyUp(KeyCode k) {
    return S().keyUp[KeyIndex(k)];
}
// Mouse buttons count as keys here; touches do not.
bool Input::anyKeyDown() {
    auto& s = S();
    return std::any_of(s.keyDown.begin(), s.keyDown.end(), [](bool b) { return b; }) ||
           std::any_of(s.down.begin(), s.down.end(), [](bool b) { return b; });
}

void Input::BeginFrame() {
    auto& s = S();
    s.down.fill(false);
    s.up.fill(false);
    s.keyDown.fill(false);
    s.keyUp.fill(false);
    s.wheel = {};
    for (int b = 0; b < kButtons; ++b)
        if (s.releasePending[b]) {
            s.releasePending[b] = false;
            s.held[b] = false;
            s.up[b] = true;
        }
    for (int k = 0; k < kKeys; ++k)
        if (s.keyReleasePending[k]) {
            s.keyReleasePending[k] = false;
            s.keyHeld[k] = false;
            s.keyUp[k] = true;
        }
    // Touches that ended last frame are gone; the rest start the frame still.
    std::erase_if(s.touches, [](const TouchState& t) {
        return t.touch.phase == TouchPhase::Ended || t.touch.phase == TouchPhase::Canceled;
    });
    for (auto& t : s.touches) {
        t.lastFramePosition = t.touch.position;
        t.touch.deltaPosition = {};
        t.moved = false;
        if (t.endPending) {
            t.endPending = false;
            t.touch.phase = TouchPhase::Ended;
        } else {
            t.touch.phase = TouchPhase::Stationary;
        }
    }
    RebuildView();
}

void Input::OnMouseMove(Vector2 p, double time) {
    // An event at the same position does not count as movement.
    if (p.x != S().mouse.x || p.y != S().mouse.y) S().mouseMoveTime = EventTime(time);
    S().mouse = p;
    S().mouseSeen = true;
}

void Input::OnMouseButton(int b, bool isDown, Vector2 p, double time) {
    OnMouseMove(p, time);
    // The pointer has already moved by now, even for a button that is not tracked.
    if (!ValidButton(b)) return;
    auto& s = S();
    if (isDown) {
        // A repeated press of a held button must not raise down again or overwrite where and when
        // it began.
        if (s.held[b] && !s.releasePending[b]) return;
        if (s.releasePending[b]) {
            // Released and pressed again before the release was seen: keep it held.
            s.releasePending[b] = false;
            return;
        }
        s.held[b] = true;
        s.down[b] = true;
        s.downAt[b] = p;
        s.downTime[b] = EventTime(time);
    } else {
        if (!s.held[b]) return;
        // Records when the release happened, even if up is shown only in the next frame.
        s.upTime[b] = EventTime(time);
        if (s.down[b]) {
            s.releasePending[b] = true;  // let the press be seen held for a frame
        } else {
            s.held[b] = false;
            s.up[b] = true;
        }
    }
}

void Input::OnMouseWheel(Vector2 d) {
    // Several wheel events in one frame add up; BeginFrame sets the sum back to zero.
    S().wheel += d;
}

void Input::OnTouchDown(int id, Vector2 p, double time) {
    auto& s = S();
    if (TouchState* t = FindTouch(id)) {
        // A finger id reused before its end was seen: treat as a move.
        if (t->touch.phase != TouchPhase::Ended) {
            OnTouchMove(id, p);
            return;
        }
        // The ended touch makes way at once, so that an id belongs to one entry and FindTouch is
        // unambiguous.
        std::erase_if(s.touches, [id](const TouchState& x) { return x.touch.fingerId == id; });
    }
    TouchState t;
    t.touch = {id, p, {}, TouchPhase::Began, p, EventTime(time), 0, EventTime(time)};
    t.lastFramePosition = p;
    s.touches.push_back(t);
    RebuildView();
}

void Input::OnTouchMove(int id, Vector2 p, double time) {
    TouchState* t = FindTouch(id);
    if (!t || t->touch.phase == TouchPhase::Ended) return;
    if (p.x != t->touch.position.x || p.y != t->touch.position.y)
        t->touch.moveTime = EventTime(time);
    t->touch.position = p;
    // Measured from the start of the frame, not from the last event: from 10 to 14 and then 17
    // gives 7, not 3.
    t->touch.deltaPosition = p - t->lastFramePosition;
    // A touch that began in this frame stays Began, so the game does not miss its start.
    if (t->touch.phase == TouchPhase::Stationary) t->touch.phase = TouchPhase::Moved;
    RebuildView();
}

void Input::OnTouchUp(int id, Vector2 p, double time) {
    TouchState* t = FindTouch(id);
    if (!t) return;
    t->touch.endTime = EventTime(time);
    if (p.x != t->touch.position.x || p.y != t->touch.position.y)
        t->touch.moveTime = EventTime(time);
    t->touch.position = p;
    t->touch.deltaPosition = p - t->lastFramePosition;
    // A quick tap shows Began in this frame; BeginFrame turns it into Ended for the next.
    if (t->touch.phase == TouchPhase::Began)
        t->endPending = true;
    else
        t->touch.phase = TouchPhase::Ended;
    RebuildView();
}

void Input::OnKey(KeyCode k, bool isDown) {
    int i = KeyIndex(k);
    // Index 0 is not accepted as a key, and the upper bound protects the arrays.
    if (i <= 0 || i >= kKeys) return;
    auto& s = S();
    if (isDown) {
        // Key repeat while held raises no new down, but it does call off a release that is still
        // waiting.
        if (s.keyHeld[i]) {
            s.keyReleasePending[i] = false;
            return;
        }
        s.keyHeld[i] = true;
        s.keyDown[i] = true;
    } else {
        if (!s.keyHeld[i]) return;
        // As with the buttons, a key pressed in this frame stays held until the next.
        if (s.keyDown[i])
            s.keyReleasePending[i] = true;
        else {
            s.keyHeld[i] = false;
            s.keyUp[i] = true;
        }
    }
}

// Lets go of everything held. Buttons and keys take the normal release path, so a press from this
// frame is still seen before its release.
void Input::ReleaseAll() {
    auto& s = S();
    for (int b = 0; b < kButtons; ++b)
        if (s.held[b]) OnMouseButton(b, false, s.mouse);
    for (int k = 1; k < kKeys; ++k)
        if (s.keyHeld[k]) OnKey(static_cast<KeyCode>(k), false);
    for (auto& t : s.touches) {
        t.touch.endTime = EventTime(-1);
        // A touch that has just begun ends normally in the next frame; the others are cancelled
        // now and removed by the next BeginFrame.
        if (t.touch.phase == TouchPhase::Began)
            t.endPending = true;
        else
            t.touch.phase = TouchPhase::Canceled;
    }
    RebuildView();
}

void Input::Reset() {
    S() = State{};
}

}  // namespace engine

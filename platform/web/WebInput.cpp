/*
 * Collects the browser's mouse, wheel, touch, key and page events and hands them to the engine in
 * the order they came. Install registers the callbacks, which turn browser events into Events;
 * Push stamps these with a time and queues them. Pump then takes them out through Handle, but
 * stops around a press or release, so a burst of input can need several calls to drain. The touch
 * setting given to Install decides whether fingers arrive as touches or the first one plays the
 * mouse.
 */
#include "platform/web/WebInput.h"

#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <cstring>

#include "engine/input/Application.h"

namespace platform::web {

using engine::Input;
using engine::KeyCode;

namespace {

constexpr const char* kCanvas = "#canvas";

KeyCode MapKey(const char* key) {
    struct Name {
        const char* key;
        KeyCode code;
    };
    static const Name names[] = {{"Escape", KeyCode::Escape}, {"GoBack", KeyCode::Escape},
                                 {" ", KeyCode::Space},       {"Enter", KeyCode::Return},
                                 {"F11", KeyCode::F11},       {"Backspace", KeyCode::Backspace},
                                 {"Tab", KeyCode::Tab}};
    for (const Name& n : names)
        if (std::strcmp(key, n.key) == 0) return n.code;
    return KeyCode::None;
}

// The browser and the engine number the middle and right buttons the other way round. Any further
// button gives -1, which OnMouse then reports as a plain move.
int MapButton(unsigned short b) {
    switch (b) {
        case 0:
            return 0;  // left
        case 1:
            return 2;  // middle
        case 2:
            return 1;  // right
        default:
            return -1;
    }
}

WebInput* Self(void* user) {
    return static_cast<WebInput*>(user);
}

EM_BOOL OnMouse(int type, const EmscriptenMouseEvent* e, void* user) {
    WebInput* in = Self(user);
    // On a touch platform OnTouch supplies the pointer as well, so mouse events are ignored there.
    if (in->touchPlatform()) return EM_FALSE;
    WebInput::Event ev{WebInput::Kind::MouseMove, in->ToPixels(e->clientX, e->clientY)};
    if (type == EMSCRIPTEN_EVENT_MOUSEDOWN || type == EMSCRIPTEN_EVENT_MOUSEUP) {
        ev.id = MapButton(e->button);
        if (ev.id >= 0) {
            ev.kind = type == EMSCRIPTEN_EVENT_MOUSEDOWN ? WebInput::Kind::MouseDown
                                                         : WebInput::Kind::MouseUp;
        }
    }
    in->Push(ev, e->timestamp);
    return type == EMSCRIPTEN_EVENT_MOUSEDOWN ? EM_TRUE : EM_FALSE;
}

EM_BOOL OnWheel(int, const EmscriptenWheelEvent* e, void* user) {
    WebInput* in = Self(user);
    // The page's wheel runs the other way round from the game's (up is positive there),
    // and comes in pixels or lines: a notch is one step.
    float dy = static_cast<float>(-e->deltaY);
    // A hundred pixels make one step: a deltaY of -100 gives dy = 1. One page counts as three
    // steps.
    if (e->deltaMode == DOM_DELTA_PIXEL) dy /= 100.0f;
    if (e->deltaMode == DOM_DELTA_PAGE) dy *= 3.0f;
    WebInput::Event ev{WebInput::Kind::Wheel, {static_cast<float>(e->deltaX), dy}};
    in->Push(ev);
    return EM_TRUE;  // never scrolls or zooms the page
}

EM_BOOL OnTouch(int type, const EmscriptenTouchEvent* e, void* user) {
    WebInput* in = Self(user);
    for (int i = 0; i < e->numTouches; ++i) {
        const EmscriptenTouchPoint& t = e->touches[i];
        // The list also holds fingers that are resting on the screen; without this test they would
        // be pressed or moved again whenever another finger changes.
        if (!t.isChanged) continue;
        engine::Vector2 p = in->ToPixels(t.clientX, t.clientY);
        if (!in->touchPlatform()) {
            // A finger on a desktop browser: the first one acts as the mouse.
            int id = in->FingerId(t.identifier, type == EMSCRIPTEN_EVENT_TOUCHSTART);
            if (id != 0) continue;
            WebInput::Kind k = type == EMSCRIPTEN_EVENT_TOUCHSTART  ? WebInput::Kind::MouseDown
                               : type == EMSCRIPTEN_EVENT_TOUCHMOVE ? WebInput::Kind::MouseMove
                                                                    : WebInput::Kind::MouseUp;
            if (k == WebInput::Kind::MouseUp) in->ReleaseFinger(t.identifier);
            // The pointer is moved first, so the press or release that follows finds it at the
            // finger's place.
            in->Push({WebInput::Kind::MouseMove, p}, e->timestamp);
            if (k != WebInput::Kind::MouseMove) in->Push({k, p, 0}, e->timestamp);
            continue;
        }
        // The pointer of a touch screen is its first finger, as phones report it:
        // "is the pointer over the interface" then asks about that finger.
        if (in->FingerId(t.identifier, type == EMSCRIPTEN_EVENT_TOUCHSTART) == 0)
            in->Push({WebInput::Kind::MouseMove, p}, e->timestamp);
        if (type == EMSCRIPTEN_EVENT_TOUCHSTART) {
            in->Push({WebInput::Kind::TouchDown, p, in->FingerId(t.identifier, true)},
                     e->timestamp);
        } else if (type == EMSCRIPTEN_EVENT_TOUCHMOVE) {
            int id = in->FingerId(t.identifier, false);
            if (id >= 0) in->Push({WebInput::Kind::TouchMove, p, id}, e->timestamp);
        } else {
            // The id is read before ReleaseFinger gives it up. A cancelled touch comes through
            // here too and ends as a TouchUp.
            int id = in->FingerId(t.identifier, false);
            if (id < 0) continue;
            in->ReleaseFinger(t.identifier);
            in->Push({WebInput::Kind::TouchUp, p, id}, e->timestamp);
        }
    }
    return EM_TRUE;  // no scrolling, zooming or made-up mouse events
}

EM_BOOL OnKey(int type, const EmscriptenKeyboardEvent* e, void* user) {
    KeyCode k = MapKey(e->key);
    if (k == KeyCode::None) return EM_FALSE;
    // The automatic repeats of a held key are not queued, so the game gets one press and one
    // release.
    if (!e->repeat) {
        WebInput::Event ev{WebInput::Kind::Key, {}, 0, type == EMSCRIPTEN_EVENT_KEYDOWN, k};
        Self(user)->Push(ev);
    }
    if (k == KeyCode::F11 && type == EMSCRIPTEN_EVENT_KEYDOWN) {
        // Done here and not through the queue, because browsers grant full screen only while they
        // handle an action of the user.
        EmscriptenFullscreenChangeEvent s;
        if (emscripten_get_fullscreen_status(&s) == EMSCRIPTEN_RESULT_SUCCESS && s.isFullscreen)
            emscripten_exit_fullscreen();
        else
            emscripten_request_fullscreen(kCanvas, EM_TRUE);
    }
    return EM_TRUE;
}

EM_BOOL OnBlur(int, const EmscriptenFocusEvent*, void* user) {
    Self(user)->Push({WebInput::Kind::Blur, {}});
    return EM_FALSE;
}

EM_BOOL OnVisibility(int, const EmscriptenVisibilityChangeEvent* e, void* user) {
    WebInput::Event ev{WebInput::Kind::Hidden, {}};
    // For Hidden, the down flag carries whether the page is hidden; Handle passes it on as the
    // paused state.
    ev.down = e->hidden != 0;
    Self(user)->Push(ev);
    return EM_FALSE;
}

bool IsPressOrRelease(WebInput::Kind k) {
    return k == WebInput::Kind::MouseDown || k == WebInput::Kind::MouseUp ||
           k == WebInput::Kind::TouchDown || k == WebInput::Kind::TouchUp;
}

}  // namespace

// The callbacks keep a bare pointer to this object, so it must stay alive and in place while they
// are registered. The touch setting is stored first because the handlers read it.
void WebInput::Install(bool touchPlatform) {
    touch_ = touchPlatform;
    const char* window = EMSCRIPTEN_EVENT_TARGET_WINDOW;
    emscripten_set_mousedown_callback(kCanvas, this, EM_TRUE, OnMouse);
    // Moves and releases outside the canvas still belong to the drag.
    emscripten_set_mouseup_callback(window, this, EM_TRUE, OnMouse);
    emscripten_set_mousemove_callback(window, this, EM_TRUE, OnMouse);
    emscripten_set_wheel_callback(kCanvas, this, EM_TRUE, OnWheel);
    emscripten_set_touchstart_callback(kCanvas, this, EM_TRUE, OnTouch);
    emscripten_set_touchmove_callback(kCanvas, this, EM_TRUE, OnTouch);
    emscripten_set_touchend_callback(kCanvas, this, EM_TRUE, OnTouch);
    emscripten_set_touchcancel_callback(kCanvas, this, EM_TRUE, OnTouch);
    emscripten_set_keydown_callback(window, this, EM_TRUE, OnKey);
    emscripten_set_keyup_callback(window, this, EM_TRUE, OnKey);
    emscripten_set_blur_callback(window, this, EM_TRUE, OnBlur);
    emscripten_set_visibilitychange_callback(this, EM_TRUE, OnVisibility);
}

void WebInput::Push(Event e, double browserMs) {
    // A tap is timed by its events, not by the frames that saw them, nor by
    // when a page too busy to run its handlers got round to them.
    const double now = emscripten_get_now();
    // The browser's time counts only if it is positive, not in the future and less than ten
    // seconds old; otherwise the present time is used. With now at 5000, a stamp of 4980 gives
    // 4.98 seconds, while 0 or 6000 gives 5.
    const bool usable = browserMs > 0 && browserMs <= now && now - browserMs < 10000;
    e.time = (usable ? browserMs : now) / 1000.0;
    queue_.push_back(e);
}

void WebInput::Handle(const Event& e) {
    switch (e.kind) {
        case Kind::MouseMove:
            Input::OnMouseMove(e.position, e.time);
            break;
        case Kind::MouseDown:
        case Kind::MouseUp:
            Input::OnMouseButton(e.id, e.kind == Kind::MouseDown, e.position, e.time);
            break;
        case Kind::Wheel:
            // For a wheel event the position holds the scroll amounts, not a place on the screen.
            Input::OnMouseWheel(e.position);
            break;
        case Kind::TouchDown:
            Input::OnTouchDown(e.id, e.position, e.time);
            break;
        case Kind::TouchMove:
            Input::OnTouchMove(e.id, e.position, e.time);
            break;
        case Kind::TouchUp:
            Input::OnTouchUp(e.id, e.position, e.time);
            break;
        case Kind::Key:
            Input::OnKey(e.key, e.down);
            break;
        case Kind::Blur:
            Input::ReleaseAll();
            // Fingers down when the focus goes are forgotten, because their release may not reach
            // the page.
            fingers_.Clear();
            engine::Application::SetFocused(false);
            break;
        case Kind::Hidden:
            engine::Application::SetPaused(e.down);
            break;
    }
}

// A queue of move, press, release, move takes four calls, one event each, while a run of moves
// alone goes out in a single call.
void WebInput::Pump() {
    int handled = 0;
    while (!queue_.empty()) {
        const Event e = queue_.front();
        // A press or release starts a frame of its own, so the moves before it
        // are seen with the button or finger as it was.
        if (handled > 0 && IsPressOrRelease(e.kind)) break;
        queue_.pop_front();
        ++handled;
        // Install registers no focus callback, so an event other than Blur is taken as the sign
        // that the focus is back.
        if (e.kind != Kind::Blur) engine::Application::SetFocused(true);
        Handle(e);
        // Stopping after a press keeps its release for a later call, so a click shorter than a
        // frame is still seen as down and then up.
        if (IsPressOrRelease(e.kind)) break;
    }
}

}  // namespace platform::web

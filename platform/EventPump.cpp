/*
 * Feeds SDL events to the engine's Input, Screen and Application. Pump first drains SDL: pointer
 * and key events go through Hold into a queue, while quit, window and application events go
 * straight to Handle. It then refreshes the screen size and passes queued events to Handle until
 * one ends the frame, leaving the rest for later calls. Hold keeps the queue short by merging runs
 * of moves or wheel turns and by dropping presses, with their releases, once too many wait. The
 * count of waiting presses goes up in Hold and down in Pump, so both must agree on what a press
 * is.
 */
#include "platform/EventPump.h"

#include <algorithm>

#include "engine/input/Application.h"
#include "engine/input/Input.h"
#include "engine/render/Screen.h"
#include "platform/WindowManager.h"

namespace platform {

using engine::Input;
using engine::KeyCode;

namespace {

// The back key is recognised by keycode or by scancode and acts as Escape. An unlisted key gives
// None, which Handle does not pass on to Input.
KeyCode MapKey(SDL_Keycode k, SDL_Scancode s) {
    if (k == SDLK_ESCAPE || k == SDLK_AC_BACK || s == SDL_SCANCODE_AC_BACK) return KeyCode::Escape;
    switch (k) {
        case SDLK_SPACE:
            return KeyCode::Space;
        case SDLK_RETURN:
            return KeyCode::Return;
        case SDLK_F11:
            return KeyCode::F11;
        case SDLK_BACKSPACE:
            return KeyCode::Backspace;
        case SDLK_TAB:
            return KeyCode::Tab;
        case SDLK_LCTRL:
        case SDLK_RCTRL:
            return KeyCode::Control;
        default:
            return KeyCode::None;
    }
}

// When an event happened: a press may reach the game frames later, and a tap
// is timed by its events, not by the frames that saw them.
double Seconds(Uint32 timestampMs) {
    return static_cast<double>(timestampMs) / 1000.0;
}

// SDL numbers the middle button 2 and the right one 3, while the result here is 0 left, 1 right, 2
// middle. Other buttons give -1, which Handle treats as a mere move.
int MapButton(Uint8 b) {
    switch (b) {
        case SDL_BUTTON_LEFT:
            return 0;
        case SDL_BUTTON_RIGHT:
            return 1;
        case SDL_BUTTON_MIDDLE:
            return 2;
        default:
            return -1;
    }
}

}  // namespace

// Asks the renderer first and the window only if that gives no usable size. When neither does, the
// engine keeps its last size, so nothing is laid out for an empty screen.
void EventPump::RefreshScreenSize() {
    int w = 0, h = 0;
    if (renderer_) SDL_GetRendererOutputSize(renderer_, &w, &h);
    if ((w <= 0 || h <= 0) && window_) SDL_GetWindowSizeInPixels(window_, &w, &h);
    if (w <= 0 || h <= 0) return;
    engine::Screen::SetSize(w, h);
    if (window_) {
        int ww = 0, wh = 0;
        SDL_GetWindowSize(window_, &ww, &wh);
        // Pixels per window point: 720 pixels across a window 360 points wide give a scale of 2.
        // The test guards the division.
        if (ww > 0) engine::Screen::SetDpiScale(static_cast<float>(w) / static_cast<float>(ww));
        // A window that covers the display by hand does not carry SDL's full-screen flag, so
        // coverFull_ has to be counted as well.
        engine::Screen::SetFullScreenFlag(
            coverFull_ || (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0);
    }
}

void EventPump::ToggleFullscreen() {
    if (!window_) return;
    // Tested before SDL's flag, which does not show this hand-made state; otherwise a second
    // toggle would try to enter full screen again instead of restoring the saved rectangle.
    if (coverFull_) {
        SDL_SetWindowBordered(window_, SDL_TRUE);
        SDL_SetWindowSize(window_, windowed_.w, windowed_.h);
        SDL_SetWindowPosition(window_, windowed_.x, windowed_.y);
        coverFull_ = false;
    } else if ((SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0) {
        SDL_SetWindowFullscreen(window_, 0);
    } else if (HasWindowManager(window_)) {
        SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP);
    } else {
        // Nobody would resize the window for a full-screen request (and SDL
        // would take the display's size for granted): cover the display with
        // a borderless window instead.
        SDL_Rect display;
        // SDL gives a negative display index on failure, and max turns that into the first
        // display. If the bounds cannot be read, the window is left untouched.
        if (SDL_GetDisplayBounds(std::max(0, SDL_GetWindowDisplayIndex(window_)), &display) != 0)
            return;
        // The position and size must be saved before the border, place and size change, since the
        // next toggle restores them from windowed_.
        SDL_GetWindowPosition(window_, &windowed_.x, &windowed_.y);
        SDL_GetWindowSize(window_, &windowed_.w, &windowed_.h);
        SDL_SetWindowBordered(window_, SDL_FALSE);
        SDL_SetWindowPosition(window_, display.x, display.y);
        SDL_SetWindowSize(window_, display.w, display.h);
        coverFull_ = true;
    }
    RefreshScreenSize();
}

// Scales window points to pixels and turns y over, as SDL counts it from the top and the engine
// from the bottom. With a 360x640 window and a 720x1280 screen, (90, 160) becomes (180, 1280 -
// 320) = (180, 960).
SDL_FPoint EventPump::ToPixels(int x, int y) const {
    float sx = 1, sy = 1;
    if (window_) {
        int ww = 0, wh = 0;
        SDL_GetWindowSize(window_, &ww, &wh);
        if (ww > 0 && wh > 0) {
            sx = static_cast<float>(engine::Screen::width()) / static_cast<float>(ww);
            sy = static_cast<float>(engine::Screen::height()) / static_cast<float>(wh);
        }
    }
    return {x * sx, static_cast<float>(engine::Screen::height()) - y * sy};
}

// Three separate flags feed one pause, so clearing one, such as coming back to the foreground,
// does not resume a game that is still minimised or unfocused.
void EventPump::UpdatePause() {
    engine::Application::SetFocused(focused_);
    engine::Application::SetPaused(minimized_ || !focused_ || background_);
}

bool EventPump::Handle(const SDL_Event& e) {
    // Finger positions come as fractions of the window, so they are multiplied by the screen size
    // at the time of handling, not at the time of the touch.
    const float W = static_cast<float>(engine::Screen::width());
    const float H = static_cast<float>(engine::Screen::height());
    switch (e.type) {
        case SDL_QUIT:
        case SDL_APP_TERMINATING:
            quit_ = true;
            engine::Application::Quit();
            return true;
        case SDL_APP_WILLENTERBACKGROUND:
        case SDL_APP_DIDENTERBACKGROUND:
            background_ = true;
            UpdatePause();
            return false;
        case SDL_APP_WILLENTERFOREGROUND:
        case SDL_APP_DIDENTERFOREGROUND:
            background_ = false;
            UpdatePause();
            return false;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                case SDL_WINDOWEVENT_RESIZED:
                    RefreshScreenSize();
                    break;
                case SDL_WINDOWEVENT_MINIMIZED:
                    minimized_ = true;
                    break;
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_MAXIMIZED:
                    minimized_ = false;
                    break;
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    focused_ = false;
                    // The releases may go to another window once focus is lost, which would leave
                    // buttons or keys stuck down.
                    Input::ReleaseAll();
                    break;
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                    focused_ = true;
                    break;
                case SDL_WINDOWEVENT_CLOSE:
                    quit_ = true;
                    engine::Application::Quit();
                    return true;
                default:
                    break;
            }
            UpdatePause();
            return false;
        case SDL_MOUSEMOTION:
            // SDL also makes mouse events out of touches. On a touch platform these are skipped
            // here, since the finger events already report the same touch.
            if (touch_ && e.motion.which == SDL_TOUCH_MOUSEID) return false;
            {
                SDL_FPoint p = ToPixels(e.motion.x, e.motion.y);
                Input::OnMouseMove({p.x, p.y}, Seconds(e.motion.timestamp));
            }
            return false;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (touch_ && e.button.which == SDL_TOUCH_MOUSEID) return false;
            int b = MapButton(e.button.button);
            SDL_FPoint p = ToPixels(e.button.x, e.button.y);
            // An unmapped button still tells where the pointer is, but does not end the frame's
            // events.
            if (b < 0) {
                Input::OnMouseMove({p.x, p.y});
                return false;
            }
            Input::OnMouseButton(b, e.type == SDL_MOUSEBUTTONDOWN, {p.x, p.y},
                                 Seconds(e.button.timestamp));
            return true;
        }
        case SDL_MOUSEWHEEL: {
            if (touch_ && e.wheel.which == SDL_TOUCH_MOUSEID) return false;
            float dx = e.wheel.preciseX, dy = e.wheel.preciseY;
            // SDL marks a wheel whose values are reversed; negating both axes gives one sign
            // convention to Input.
            if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) dx = -dx, dy = -dy;
            Input::OnMouseWheel({dx, dy});
            return false;
        }
        case SDL_FINGERDOWN: {
            // Only a press passes true. Motion and release pass false and ignore a negative
            // number, so a finger without one has no effect there.
            int id = fingers_.Number(e.tfinger.fingerId, true);
            Input::OnTouchDown(id, {e.tfinger.x * W, (1 - e.tfinger.y) * H},
                               Seconds(e.tfinger.timestamp));
            return true;
        }
        case SDL_FINGERMOTION: {
            int id = fingers_.Number(e.tfinger.fingerId, false);
            if (id >= 0)
                Input::OnTouchMove(id, {e.tfinger.x * W, (1 - e.tfinger.y) * H},
                                   Seconds(e.tfinger.timestamp));
            return false;
        }
        case SDL_FINGERUP: {
            int id = fingers_.Number(e.tfinger.fingerId, false);
            if (id < 0) return false;
            // The number was already fetched into id, so OnTouchUp can still use it after the
            // finger is released.
            fingers_.Release(e.tfinger.fingerId);
            Input::OnTouchUp(id, {e.tfinger.x * W, (1 - e.tfinger.y) * H},
                             Seconds(e.tfinger.timestamp));
            return true;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            // A key held down reaches Input as one press. Hold filters repeats too, but Handle can
            // also be called directly.
            if (e.key.repeat) return false;
            KeyCode k = MapKey(e.key.keysym.sym, e.key.keysym.scancode);
            if (k == KeyCode::F11 && e.type == SDL_KEYDOWN) ToggleFullscreen();
            if (k != KeyCode::None) Input::OnKey(k, e.type == SDL_KEYDOWN);
            return false;
        }
        default:
            return false;
    }
}

namespace {

// Keys are left out on purpose: they do not start a new frame in Pump, so several may be handled
// in one.
bool IsPressOrRelease(Uint32 type) {
    return type == SDL_MOUSEBUTTONDOWN || type == SDL_MOUSEBUTTONUP || type == SDL_FINGERDOWN ||
           type == SDL_FINGERUP;
}

bool IsPress(Uint32 type) {
    return type == SDL_MOUSEBUTTONDOWN || type == SDL_FINGERDOWN || type == SDL_KEYDOWN;
}

// Events that wait their turn behind earlier presses; everything else (quit,
// window and application state) is handled the moment it is taken from SDL.
bool IsQueued(Uint32 type) {
    switch (type) {
        case SDL_MOUSEMOTION:
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
        case SDL_MOUSEWHEEL:
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP:
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            return true;
        default:
            return false;
    }
}

// What a press and its release have in common: the button, finger or key.
long long PressKey(const SDL_Event& e) {
    // The marks at bit 40 keep small finger ids, buttons and keycodes apart in dropped_: button 1
    // gives 1, while finger 1 gives 2^40 + 1.
    switch (e.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            return e.button.button;
        case SDL_FINGERDOWN:
        case SDL_FINGERUP:
            return (1LL << 40) ^ static_cast<long long>(e.tfinger.fingerId);
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            return (2LL << 40) ^ static_cast<long long>(e.key.keysym.sym);
        default:
            return -1;
    }
}

}  // namespace

void EventPump::Hold(const SDL_Event& e) {
    const bool edge = IsPressOrRelease(e.type) || e.type == SDL_KEYDOWN || e.type == SDL_KEYUP;
    if (edge) {
        // Repeats are left out before the count, or a key held down would use up the room for real
        // presses.
        if (e.type == SDL_KEYDOWN && e.key.repeat) return;
        long long key = PressKey(e);
        if (IsPress(e.type)) {
            // With 16 presses waiting, the 17th is discarded and its key remembered, so that its
            // release is discarded as well and Input sees no release without a press.
            if (heldPresses_ >= kMaxHeldPresses) {
                dropped_.insert(key);
                return;
            }
            // An accepted press clears an older mark for the same key, or its own release would be
            // thrown away and the button would stay down.
            dropped_.erase(key);
            ++heldPresses_;
        } else if (dropped_.erase(key) > 0) {
            return;
        }
        held_.push_back(e);
        return;
    }
    // Only the latest position of a run of moves matters; a run of wheel turns adds up.
    if (!held_.empty()) {
        // Merging looks only at the newest queued event, so moves on either side of a press stay
        // separate and keep their order.
        SDL_Event& last = held_.back();
        if (e.type == SDL_MOUSEMOTION && last.type == SDL_MOUSEMOTION) {
            last = e;
            return;
        }
        if (e.type == SDL_FINGERMOTION && last.type == SDL_FINGERMOTION &&
            last.tfinger.fingerId == e.tfinger.fingerId) {
            last = e;
            return;
        }
        // The direction must match because Handle applies the sign to the whole sum: two turns of
        // 1 in opposite directions must not add up to 2.
        if (e.type == SDL_MOUSEWHEEL && last.type == SDL_MOUSEWHEEL &&
            last.wheel.direction == e.wheel.direction) {
            last.wheel.preciseX += e.wheel.preciseX;
            last.wheel.preciseY += e.wheel.preciseY;
            last.wheel.x += e.wheel.x;
            last.wheel.y += e.wheel.y;
            return;
        }
    }
    held_.push_back(e);
}

bool EventPump::Pump() {
    SDL_PumpEvents();
    SDL_Event e;
    // Once a quit is handled the loop stops, and the queue below is not played either.
    while (!quit_ && SDL_PollEvent(&e)) {
        if (IsQueued(e.type))
            Hold(e);
        else
            Handle(e);
    }
    // A window manager (or the lack of one) may change the drawable size
    // without a word; the layout follows what is really there.
    RefreshScreenSize();
    // Counted after the size refresh above, since pointer positions are scaled by the screen size
    // as they are handled.
    int handled = 0;
    while (!quit_ && !held_.empty()) {
        // A press or release starts a frame of its own, so the moves before it
        // are seen with the button or finger as it was.
        if (handled > 0 && IsPressOrRelease(held_.front().type)) break;
        SDL_Event ev = held_.front();
        held_.pop_front();
        // Makes room for another press in Hold; it must mirror the increment there, key presses
        // included.
        if (IsPress(ev.type)) --heldPresses_;
        ++handled;
        if (Handle(ev)) break;
    }
    return !quit_;
}

}  // namespace platform

#include "platform/EventPump.h"

#include "engine/input/Application.h"
#include "engine/input/Input.h"
#include "engine/render/Screen.h"

namespace platform {

using engine::Input;
using engine::KeyCode;

namespace {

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
        default:
            return KeyCode::None;
    }
}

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

void EventPump::RefreshScreenSize() {
    int w = 0, h = 0;
    if (renderer_) SDL_GetRendererOutputSize(renderer_, &w, &h);
    if ((w <= 0 || h <= 0) && window_) SDL_GetWindowSizeInPixels(window_, &w, &h);
    if (w <= 0 || h <= 0) return;
    engine::Screen::SetSize(w, h);
    if (window_) {
        int ww = 0, wh = 0;
        SDL_GetWindowSize(window_, &ww, &wh);
        if (ww > 0) engine::Screen::SetDpiScale(static_cast<float>(w) / static_cast<float>(ww));
        engine::Screen::SetFullScreenFlag((SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) !=
                                          0);
    }
}

void EventPump::ToggleFullscreen() {
    if (!window_) return;
    bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0;
    SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    RefreshScreenSize();
}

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

int EventPump::FingerId(SDL_FingerID f, bool create) {
    auto it = fingers_.find(f);
    if (it != fingers_.end()) return it->second;
    if (!create) return -1;
    // The lowest number no finger holds now, as phones number their touches.
    int id = 0;
    for (bool taken = true; taken; ++id) {
        taken = false;
        for (auto& [k, v] : fingers_) taken = taken || v == id;
        if (!taken) break;
    }
    fingers_[f] = id;
    return id;
}

void EventPump::UpdatePause() {
    engine::Application::SetFocused(focused_);
    engine::Application::SetPaused(minimized_ || !focused_ || background_);
}

bool EventPump::Handle(const SDL_Event& e) {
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
            if (touch_ && e.motion.which == SDL_TOUCH_MOUSEID) return false;
            {
                SDL_FPoint p = ToPixels(e.motion.x, e.motion.y);
                Input::OnMouseMove({p.x, p.y});
            }
            return false;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (touch_ && e.button.which == SDL_TOUCH_MOUSEID) return false;
            int b = MapButton(e.button.button);
            SDL_FPoint p = ToPixels(e.button.x, e.button.y);
            if (b < 0) {
                Input::OnMouseMove({p.x, p.y});
                return false;
            }
            Input::OnMouseButton(b, e.type == SDL_MOUSEBUTTONDOWN, {p.x, p.y});
            return true;
        }
        case SDL_MOUSEWHEEL: {
            if (touch_ && e.wheel.which == SDL_TOUCH_MOUSEID) return false;
            float dx = e.wheel.preciseX, dy = e.wheel.preciseY;
            if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) dx = -dx, dy = -dy;
            Input::OnMouseWheel({dx, dy});
            return false;
        }
        case SDL_FINGERDOWN: {
            int id = FingerId(e.tfinger.fingerId, true);
            Input::OnTouchDown(id, {e.tfinger.x * W, (1 - e.tfinger.y) * H});
            return true;
        }
        case SDL_FINGERMOTION: {
            int id = FingerId(e.tfinger.fingerId, false);
            if (id >= 0) Input::OnTouchMove(id, {e.tfinger.x * W, (1 - e.tfinger.y) * H});
            return false;
        }
        case SDL_FINGERUP: {
            int id = FingerId(e.tfinger.fingerId, false);
            if (id < 0) return false;
            fingers_.erase(e.tfinger.fingerId);
            Input::OnTouchUp(id, {e.tfinger.x * W, (1 - e.tfinger.y) * H});
            return true;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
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
bool IsPressOrRelease(Uint32 type) {
    return type == SDL_MOUSEBUTTONDOWN || type == SDL_MOUSEBUTTONUP || type == SDL_FINGERDOWN ||
           type == SDL_FINGERUP;
}
}  // namespace

bool EventPump::Pump() {
    SDL_PumpEvents();
    SDL_Event e;
    int handled = 0;
    while (!quit_ && SDL_PeepEvents(&e, 1, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0) {
        // A press or release starts a frame of its own, so the moves before it
        // are seen with the button or finger as it was.
        if (handled > 0 && IsPressOrRelease(e.type)) break;
        SDL_PeepEvents(&e, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT);
        ++handled;
        if (Handle(e)) break;
    }
    return !quit_;
}

}  // namespace platform

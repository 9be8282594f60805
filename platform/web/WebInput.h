#pragma once
// Turns the page's mouse, touch, wheel, key and visibility events into the
// engine's input state and application state. Events wait in a queue; one
// call per frame, before the scene's update, hands them over. As on the
// desktop, a press or a release ends the frame's events: whatever came after
// it waits for the next frame, so a fast tap or drag is never squeezed into
// one frame.

#include <deque>

#include "engine/Math.h"
#include "engine/input/FingerNumbers.h"
#include "engine/input/Input.h"

namespace platform::web {

class WebInput {
  public:
    // Listens to the page. On a touch platform the mouse path is off (the
    // game reads touches); elsewhere a finger acts as the left button.
    void Install(bool touchPlatform);
    // Device pixels per CSS pixel and the drawable height, for positions.
    void SetScale(float pixelsPerCssPixel, int heightPixels) {
        scale_ = pixelsPerCssPixel;
        height_ = heightPixels;
    }
    void Pump();

    enum class Kind {
        MouseMove,
        MouseDown,
        MouseUp,
        Wheel,
        TouchDown,
        TouchMove,
        TouchUp,
        Key,
        Blur,
        Hidden
    };
    struct Event {
        Kind kind;
        engine::Vector2 position;  // engine pixels, origin bottom-left
        int id = 0;                // button or finger
        bool down = false;
        engine::KeyCode key = engine::KeyCode::None;
        double time = 0;  // seconds on the page's clock
    };
    // `browserMs` is when the browser took the event (its timeStamp), which a
    // busy page may queue long after; without it the event is timed as queued.
    void Push(Event e, double browserMs = 0);
    engine::Vector2 ToPixels(long cssX, long cssY) const {
        return {static_cast<float>(cssX) * scale_,
                static_cast<float>(height_) - static_cast<float>(cssY) * scale_};
    }
    bool touchPlatform() const { return touch_; }
    int FingerId(long browserId, bool create) { return fingers_.Number(browserId, create); }
    void ReleaseFinger(long browserId) { fingers_.Release(browserId); }

  private:
    void Handle(const Event& e);
    std::deque<Event> queue_;
    engine::FingerNumbers fingers_;
    float scale_ = 1;
    int height_ = 1;
    bool touch_ = false;
};

}  // namespace platform::web

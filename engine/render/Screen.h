#pragma once
// The drawable surface as the game sees it: size in pixels (the window's
// drawable size, so high-density screens report real pixels), the density
// scale, and whether this is a touch platform (decided once at start).

namespace engine {

class Screen {
  public:
    static int width() { return state().width; }
    static int height() { return state().height; }
    // Pixels per logical point: 1 on an ordinary monitor, 2 on a high-density one.
    static float dpiScale() { return state().dpiScale; }
    static float dpi() { return 96.0f * state().dpiScale; }
    static bool isTouchPlatform() { return state().touch; }
    static bool fullScreen() { return state().fullScreen; }

    // Set by the back end (and by tests).
    static void SetSize(int w, int h) {
        state().width = w > 0 ? w : 1;
        state().height = h > 0 ? h : 1;
    }
    static void SetDpiScale(float s) { state().dpiScale = s > 0 ? s : 1; }
    static void SetTouchPlatform(bool on) { state().touch = on; }
    static void SetFullScreenFlag(bool on) { state().fullScreen = on; }
    static void Reset() { state() = State{}; }

  private:
    struct State {
        int width = 720;
        int height = 1280;
        float dpiScale = 1;
        bool touch = false;
        bool fullScreen = false;
    };
    static State& state() {
        static State s;
        return s;
    }
};

}  // namespace engine

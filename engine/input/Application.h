#pragma once
// The application's life as the platform reports it: pause and resume (the
// window minimised or losing focus, a phone sending the game to the
// background), and quitting.

#include "engine/Callback.h"

namespace engine {

class Application {
  public:
    // Invoked with true when the application is paused, false when it resumes.
    static CallbackList<bool>& onPause() {
        static CallbackList<bool> list;
        return list;
    }
    static bool isPaused() { return state().paused; }
    static bool isFocused() { return state().focused; }

    // Asks the back end to end the main loop after this frame.
    static void Quit() { state().quitRequested = true; }
    static bool quitRequested() { return state().quitRequested; }
    // Takes a quit request back (a test driver that must keep the game running).
    static void CancelQuit() { state().quitRequested = false; }

    // Called by the back end; repeats of the same state are not reported twice.
    static void SetPaused(bool paused) {
        if (state().paused == paused) return;
        state().paused = paused;
        onPause()(paused);
    }
    static void SetFocused(bool focused) { state().focused = focused; }
    static void Reset() {
        state() = State{};
        onPause().Reset();
    }

  private:
    struct State {
        bool paused = false;
        bool focused = true;
        bool quitRequested = false;
    };
    static State& state() {
        static State s;
        return s;
    }
};

}  // namespace engine

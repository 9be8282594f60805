#pragma once
// Frame clock. Game time stops while the time scale is 0; real (unscaled) time
// never does. One set of values per frame: every component and task of a frame
// sees the same ones.

#include <cstdint>

namespace engine {

class Time {
  public:
    static float deltaTime() { return state().deltaTime; }
    static float unscaledDeltaTime() { return state().unscaledDeltaTime; }
    static double time() { return state().time; }
    static double unscaledTime() { return state().unscaledTime; }
    static float timeScale() { return state().timeScale; }
    static void setTimeScale(float s) { state().timeScale = s < 0 ? 0 : s; }
    static float maximumDeltaTime() { return state().maximumDeltaTime; }
    static void setMaximumDeltaTime(float m) { state().maximumDeltaTime = m; }
    static std::int64_t frameCount() { return state().frameCount; }
    // How many fixed updates the frame loop runs per drawn frame: above 1 the
    // game runs faster without any step being longer, so it plays exactly
    // as it would at 1.
    static int stepsPerFrame() { return state().stepsPerFrame; }
    static void setStepsPerFrame(int n) { state().stepsPerFrame = n < 1 ? 1 : n; }

    // Starts a new frame of `realSeconds`; called by the scene once per frame.
    static void Advance(float realSeconds);
    // Back to the state of a fresh run (tests and new scenes).
    static void Reset();

  private:
    struct State {
        float deltaTime = 0;
        float unscaledDeltaTime = 0;
        double time = 0;
        double unscaledTime = 0;
        float timeScale = 1;
        float maximumDeltaTime = 1.0f / 3.0f;
        std::int64_t frameCount = 0;
        int stepsPerFrame = 1;
    };
    // Read by every chip and cell every frame: inline, with no guard to test.
    static State state_;
    static State& state() { return state_; }
};

inline Time::State Time::state_;

}  // namespace engine

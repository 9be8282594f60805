#include "engine/Time.h"

#include <algorithm>

namespace engine {

void Time::Advance(float realSeconds) {
    State& s = state();
    float real = std::max(0.0f, realSeconds);
    // A long stall (a debugger, a slow disk) must not make the game jump far ahead.
    float clamped = std::min(real, s.maximumDeltaTime);
    s.unscaledDeltaTime = clamped;
    s.unscaledTime += clamped;
    s.deltaTime = clamped * s.timeScale;
    s.time += s.deltaTime;
    ++s.frameCount;
}

void Time::Reset() {
    state() = State{};
}

}  // namespace engine

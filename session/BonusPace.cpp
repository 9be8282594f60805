#include "session/BonusPace.h"

#include <algorithm>
#include <cmath>

namespace bonuspace {

namespace {
// One step a frame at first, so "Target reached!" and the first bombs are
// seen as they are, then a steady climb; past the budget the rest runs as a
// tap would have it. Chains of bonus bombs can last a minute of the game.
constexpr float kClimbPerSecond = 24;
constexpr int kMost = 60;
constexpr float kBudgetSeconds = 2.5f;
}  // namespace

int StepsPerFrame(float shownSeconds) {
    if (shownSeconds >= kBudgetSeconds) return kSkip;
    const float steps = 1 + kClimbPerSecond * std::max(0.0f, shownSeconds);
    return std::min(kMost, static_cast<int>(std::floor(steps)));
}

}  // namespace bonuspace

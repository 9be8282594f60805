#pragma once
// How fast the end of a won level plays on screen: the same fixed steps as
// ever, more of them in each displayed frame the longer it has been shown, so
// even the longest bonus on a shipped level is over in about three seconds.

namespace bonuspace {

// Steps a frame when the end has been on screen that long.
int StepsPerFrame(float shownSeconds);
// Steps a frame once the player has tapped to skip to the result.
constexpr int kSkip = 240;

}  // namespace bonuspace

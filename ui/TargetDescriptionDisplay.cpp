/*
 * Writes the goal sentence into the label each time it is enabled. Levels with a board goal take
 * their sentence from goaltext, the others from Describe.
 */
#include "ui/TargetDescriptionDisplay.h"

#include "board/LevelProfile.h"
#include "engine/GameObject.h"
#include "ui/GoalText.h"

namespace {
// Replaces the first {0} only; a pattern without one comes back unchanged. The pattern is taken by
// value because it is edited in place.
std::string Format(std::string pattern, int value) {
    auto at = pattern.find("{0}");
    if (at != std::string::npos) pattern.replace(at, 3, std::to_string(value));
    return pattern;
}
}  // namespace

// Describe(1000, 25) gives "You need to reach 1000 points to take one star. You have only 25 moves
// to accomplish this."
std::string TargetDescriptionDisplay::Describe(int firstStarScore, int limit) {
    return Format("You need to reach {0} points to take one star.", firstStarScore) + " " +
           Format("You have only {0} moves to accomplish this.", limit);
}

void TargetDescriptionDisplay::Awake() {
    text = GetComponent<engine::Text>();
}

void TargetDescriptionDisplay::OnEnable() {
    if (!text) return;
    // Cleared before the level is checked, so without a level the label is empty rather than
    // showing an old sentence.
    text->text.clear();
    if (!LevelProfile::main) return;
    const LevelProfile& level = *LevelProfile::main;
    text->text = level.HasBoardGoal() ? goaltext::Sentence(level)
                                      : Describe(level.firstStarScore, level.limit);
}

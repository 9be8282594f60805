/*
 * Turns a score and the leftover goal counts into a verdict. The counts are first cut down to the
 * goals the level has, the win is decided from those, and stars or shortfall follow from the win.
 */
#include "session/LevelResult.h"

#include <algorithm>

#include "board/LevelProfile.h"
#include "ui/GoalText.h"

int LevelResult::StarsOf(const LevelProfile& level, int score) {
    int stars = 0;
    // Each threshold is tested on its own, so their order does not matter: with 100, 200 and 300,
    // a score of 200 gives 2.
    for (int threshold : {level.firstStarScore, level.secondStarScore, level.thirdStarScore})
        if (score >= threshold) ++stars;
    return stars;
}

bool LevelResult::Wins(const LevelProfile& level, int score, bool goalsMet) {
    return goalsMet && score >= level.firstStarScore;
}

bool LevelResult::EndsEarly(const LevelProfile& level, int score, bool goalsMet) {
    return Wins(level, score, goalsMet) && (level.HasBoardGoal() || score >= level.thirdStarScore);
}

LevelResult LevelResult::Of(const LevelProfile& level, int score, int cratesLeft, int dropsLeft,
                            int jellyLeft, int ordersLeft, int mossLeft) {
    LevelResult r;
    r.score = score;
    // A goal the level lacks becomes 0, so its leftovers cannot block the win below.
    r.cratesLeft = level.HasGoal("crates") ? std::max(0, cratesLeft) : 0;
    r.dropsLeft = level.HasGoal("drops") ? std::max(0, dropsLeft) : 0;
    r.jellyLeft = level.HasGoal("jelly") ? std::max(0, jellyLeft) : 0;
    r.ordersLeft = level.HasGoal("collect") ? std::max(0, ordersLeft) : 0;
    r.mossLeft = level.HasGoal("clear") ? std::max(0, mossLeft) : 0;
    r.won = Wins(level, score,
                 r.cratesLeft == 0 && r.dropsLeft == 0 && r.jellyLeft == 0 && r.ordersLeft == 0 &&
                     r.mossLeft == 0);
    r.stars = r.won ? StarsOf(level, score) : 0;
    if (r.won) {
        r.cratesLeft = r.dropsLeft = r.jellyLeft = r.ordersLeft = r.mossLeft = 0;
    } else {
        // Clamped because goals alone can lose a level: with a first star at 1000, 700 gives 300
        // but 1200 gives 0.
        r.pointsShort = std::max(0, level.firstStarScore - score);
    }
    return r;
}

std::string LevelResult::Missing() const {
    if (won) return "";
    std::string goals = goaltext::Left(cratesLeft, dropsLeft, jellyLeft, ordersLeft, mossLeft);
    std::string points = pointsShort > 0 ? std::to_string(pointsShort) + " points short" : "";
    if (goals.empty()) return points;
    if (points.empty()) return goals;
    return goals + ", " + points;
}

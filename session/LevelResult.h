#pragma once
// How a level ends and what it earns, from the score and the goals alone. The
// target task, the score bar, the result pages, the map, the level popup, the
// bot and the simulator all ask here, so no two of them can disagree.

#include <string>

struct LevelProfile;

struct LevelResult {
    bool won = false;
    // 0 for a lost level, whatever its score.
    int stars = 0;
    int score = 0;
    // What kept a lost level from its win; all 0 once it is won.
    int pointsShort = 0;
    int cratesLeft = 0;
    int dropsLeft = 0;
    int jellyLeft = 0;
    int ordersLeft = 0;
    int mossLeft = 0;

    // Thresholds the score has reached; a score equal to one reaches it.
    static int StarsOf(const LevelProfile& level, int score);
    // The first star with every goal of the board met.
    static bool Wins(const LevelProfile& level, int score, bool goalsMet);
    // Won with moves left, and nothing more to play for: a level with a board
    // goal ends as soon as it is won, a score level plays on to its third star.
    static bool EndsEarly(const LevelProfile& level, int score, bool goalsMet);
    // Stars earned by a score, given whether the goals are met.
    static int Stars(const LevelProfile& level, int score, bool goalsMet) {
        return Wins(level, score, goalsMet) ? StarsOf(level, score) : 0;
    }
    // The result of a board holding that many crates, drops still to come,
    // coats of jelly, chips still to collect and cells of moss; each counts only on a
    // level that asks for it.
    static LevelResult Of(const LevelProfile& level, int score, int cratesLeft, int dropsLeft,
                          int jellyLeft = 0, int ordersLeft = 0, int mossLeft = 0);

    // "2 crates left", "120 points short", both joined; empty once won.
    std::string Missing() const;
};

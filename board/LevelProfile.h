#pragma once
// The definition of one level: board size, colours, star thresholds, move limit
// and its cells.

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "board/SlotSettings.h"

// "Collect 20 red": chips of that colour (a chip id, 0 to 5) to destroy.
struct ColourOrder {
    int color = 0;
    int count = 0;
};

struct LevelProfile {
    using SlotList = std::vector<SlotSettings>;

    // The level selected for play.
    static std::shared_ptr<LevelProfile> main;
    static constexpr int maxSize = 12;

    int levelID = 0;
    // Level number counted from 1, given when the level registers.
    int level = 0;
    int width = 9;
    int height = 9;
    int colorCount = 6;
    // Drops to bring out through the exits when the level has the "drops" goal.
    int targetSugarDropsCount = 0;
    int firstStarScore = 100;
    int secondStarScore = 200;
    int thirdStarScore = 300;
    int limit = 30;
    // What the level asks besides the first-star score: any of "score",
    // "crates" (break every crate), "drops" (bring the drops out), "jelly"
    // (clear every coat of jelly), "collect" (the colour orders) and "clear"
    // (break every cell of moss). Empty means the score alone.
    std::vector<std::string> goals;
    // The chance that a generator's new chip is a drop while drops are still to
    // come (only with the "drops" goal).
    float sugarDropRate = 0.15f;
    // With the "collect" goal; every colour named is in play.
    std::vector<ColourOrder> orders;
    // The cells in authoring order. Clones share this list with their source.
    std::shared_ptr<SlotList> slots = std::make_shared<SlotList>();

    bool HasGoal(const std::string& goal) const {
        if (goals.empty()) return goal == "score";
        return std::find(goals.begin(), goals.end(), goal) != goals.end();
    }
    // A goal beyond the score: the level ends as soon as it is met.
    bool HasBoardGoal() const {
        return HasGoal("crates") || HasGoal("drops") || HasGoal("jelly") || HasGoal("collect") ||
               HasGoal("clear");
    }

    // How many pieces the board's cells fall into, a piece being the cells that
    // side neighbours join: no chip and no match crosses from one to another.
    int Pieces() const;

    // A field-by-field copy for play: levelID -1, the same cell list.
    LevelProfile GetClone() const {
        LevelProfile copy = *this;
        copy.levelID = -1;
        return copy;
    }
};

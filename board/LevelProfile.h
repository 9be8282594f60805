#pragma once
// The definition of one level: board size, colours, star thresholds, move limit
// and its cells.

#include <memory>
#include <vector>

#include "board/SlotSettings.h"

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
    int targetSugarDropsCount = 0;
    int firstStarScore = 100;
    int secondStarScore = 200;
    int thirdStarScore = 300;
    int limit = 30;
    // The cells in authoring order. Clones share this list with their source.
    std::shared_ptr<SlotList> slots = std::make_shared<SlotList>();

    // A field-by-field copy for play: levelID -1, the same cell list.
    LevelProfile GetClone() const {
        LevelProfile copy = *this;
        copy.levelID = -1;
        return copy;
    }
};

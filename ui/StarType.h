#pragma once
// The three stars of a level, and the score each one asks for.

#include "board/LevelProfile.h"

enum class StarType { First = 0, Second = 1, Third = 2 };

// The threshold of the star on the current level; 0 without a level or for
// any other value.
inline int StarThreshold(StarType star) {
    const LevelProfile* level = LevelProfile::main.get();
    if (!level) return 0;
    switch (star) {
        case StarType::First:
            return level->firstStarScore;
        case StarType::Second:
            return level->secondStarScore;
        case StarType::Third:
            return level->thirdStarScore;
    }
    return 0;
}

#pragma once
// What a won level gives: one booster the first time a level's three stars
// are reached (levels 1, 4, 7 ... a hammer, 2, 5, 8 ... a free swap, 3, 6,
// 9 ... extra moves), and one of each the first time the last level of an
// episode is won. Worked out from the profile before the win is stored, so
// playing a level again never pays twice.

#include <array>

struct BoosterWin {
    int level = 0;
    // The level had never been won before.
    bool firstWin = false;
    // Stars of the best score before this game, and of this game.
    int starsBefore = 0;
    int starsNow = 0;
};

// Levels per episode of the map.
constexpr int kLevelsPerEpisode = 15;

// Boosters earned, by `BoosterIndex`.
std::array<int, 3> BoostersEarned(const BoosterWin& win);

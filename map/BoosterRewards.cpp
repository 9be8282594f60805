/*
 * Adds two independent rewards into one array, so level 15 can earn {1, 1, 2}.
 */
#include "map/BoosterRewards.h"

#include "map/Booster.h"

std::array<int, 3> BoostersEarned(const BoosterWin& win) {
    std::array<int, 3> earned{};
    // Level 0 would make the index below (0 - 1) % 3 = -1.
    if (win.level < 1) return earned;
    if (win.starsNow >= 3 && win.starsBefore < 3)
        earned[static_cast<std::size_t>((win.level - 1) % 3)] += 1;
    if (win.firstWin && win.level % kLevelsPerEpisode == 0)
        for (Booster b : kBoosters) earned[BoosterIndex(b)] += 1;
    return earned;
}

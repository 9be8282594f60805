#pragma once
// The player's progress: the highest level reached, the best score of every
// level played (in the order the levels first got one), the time of the last
// save, which first-time tips were seen, and the boosters in hand.

#include <array>
#include <chrono>
#include <cstdint>
#include <optional>
#include <ratio>
#include <string>
#include <utility>
#include <vector>

#include "map/Booster.h"

class UserProfile {
  public:
    // 100-nanosecond ticks, the unit of the stored save time.
    using Ticks = std::chrono::duration<std::int64_t, std::ratio<1, 10'000'000>>;
    using DateTime = std::chrono::time_point<std::chrono::system_clock, Ticks>;
    // 0001-01-01 00:00:00 UTC, 621355968000000000 ticks before 1970-01-01.
    static constexpr DateTime MinDate{Ticks{-621'355'968'000'000'000LL}};

    DateTime lastSave = MinDate;
    int current_level = 1;
    // Level number to best score, in the order the levels first got one; a
    // profile holds a few hundred entries at most, so a list serves as the dictionary.
    std::vector<std::pair<int, int>> score;
    // The first-time tips the player has dismissed, by id, in the order seen.
    std::vector<std::string> tips_seen;
    // What a new player starts with, so the boosters are met early.
    static constexpr std::array<int, 3> kStarterBoosters{2, 2, 1};
    // A stock beyond this is not kept: no play earns that many.
    static constexpr int kMostBoosters = 99;
    // Boosters in hand, by `BoosterIndex`.
    std::array<int, 3> boosters = kStarterBoosters;
    // While the bot plays with a stock of its own, the player's own counts wait
    // here, and they are what the store keeps.
    std::optional<std::array<int, 3>> ownBoosters;

    int GetScore(int level_number) const;
    // Keeps the higher of the stored best and `value`.
    void SetScore(int level_number, int value);
    std::string ToString() const;
    // The entry of that level, or null.
    const int* FindScore(int level_number) const;
    bool HasSeenTip(const std::string& id) const;
    void SetTipSeen(const std::string& id);
    int BoosterCount(Booster b) const { return boosters[BoosterIndex(b)]; }
    void AddBoosters(Booster b, int n);
    // Takes one; false when there is none.
    bool SpendBooster(Booster b);

    // "YYYY-MM-DD hh:mm:ss" in UTC.
    static std::string FormatDate(DateTime t);
};

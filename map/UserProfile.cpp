/*
 * Looks up and updates the scores, tips and boosters held in memory; storing them is left to other
 * code.
 */
#include "map/UserProfile.h"

#include <algorithm>
#include <cstdio>

// The pointer leads into the score list, so it must not be kept across a SetScore, which may grow
// the list and move its entries.
const int* UserProfile::FindScore(int level_number) const {
    for (const auto& [level, best] : score)
        if (level == level_number) return &best;
    return nullptr;
}

bool UserProfile::HasSeenTip(const std::string& id) const {
    return std::find(tips_seen.begin(), tips_seen.end(), id) != tips_seen.end();
}

void UserProfile::SetTipSeen(const std::string& id) {
    if (!HasSeenTip(id)) tips_seen.push_back(id);
}

// A negative `n` takes boosters away. The result stays within 0 and 99: 98 plus 5 gives 99.
void UserProfile::AddBoosters(Booster b, int n) {
    int& count = boosters[BoosterIndex(b)];
    count = std::clamp(count + n, 0, kMostBoosters);
}

bool UserProfile::SpendBooster(Booster b) {
    int& count = boosters[BoosterIndex(b)];
    if (count <= 0) return false;
    count -= 1;
    return true;
}

int UserProfile::GetScore(int level_number) const {
    const int* s = FindScore(level_number);
    return s ? *s : 0;
}

void UserProfile::SetScore(int level_number, int value) {
    for (auto& [level, best] : score)
        if (level == level_number) {
            if (value > best) best = value;
            return;
        }
    // A first score of zero or less still makes an entry, with 0 as the best.
    score.emplace_back(level_number, value > 0 ? value : 0);
}

std::string UserProfile::ToString() const {
    return "Current level: " + std::to_string(current_level) + ", " +
           "Score count: " + std::to_string(score.size()) + ", " +
           "Last save: " + FormatDate(lastSave) + ", ";
}

std::string UserProfile::FormatDate(DateTime t) {
    using namespace std::chrono;
    // Rounds down, not towards zero, so that the time of day is not negative for dates before
    // 1970. For example, 3725 seconds into the day prints as 01:02:05.
    auto day = floor<days>(t);
    year_month_day ymd{day};
    auto secs = duration_cast<seconds>(t - day).count();
    char buf[64];
    std::snprintf(buf, sizeof buf, "%04d-%02u-%02u %02lld:%02lld:%02lld", int(ymd.year()),
                  unsigned(ymd.month()), unsigned(ymd.day()), static_cast<long long>(secs / 3600),
                  static_cast<long long>(secs / 60 % 60), static_cast<long long>(secs % 60));
    return buf;
}

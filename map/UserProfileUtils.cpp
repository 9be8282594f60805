/*
 * Turns the player's profile into the values kept in the shared preferences and back. Scores, tips
 * and boosters are each one text of entries joined by ";", which ForEachEntry splits again for the
 * three parsers. A bad entry is skipped and the rest still load, with one warning for each kind of
 * trouble in a text. Reading starts from a fresh profile and fits the level reached to Level::all,
 * so the levels should be loaded first; with none loaded that level is not checked against them.
 */
#include "map/UserProfileUtils.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <string_view>
#include <unordered_set>

#include "board/Level.h"
#include "engine/JsonReader.h"
#include "engine/Log.h"
#include "engine/Prefs.h"

namespace {

constexpr std::int64_t kUtcFlag = std::int64_t{1} << 62;
// The 62 bits below the flag, which hold the tick count.
constexpr std::int64_t kTicksMask = kUtcFlag - 1;
// Ticks of 9999-12-31 23:59:59.9999999, the last representable save time.
constexpr std::int64_t kMaxTicks = 3'155'378'975'999'999'999LL;

std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

// Calls `f` with every part of `text` between the ";" that join a stored list.
template <class F>
void ForEachEntry(std::string_view text, F f) {
    // The callback gets empty parts too: "a;" gives "a" and then "", and an empty text gives one
    // empty part. Each parser decides what an empty part means.
    while (true) {
        auto cut = text.find(';');
        f(text.substr(0, cut));
        if (cut == std::string_view::npos) return;
        text.remove_prefix(cut + 1);
    }
}

// Takes the number only if it fills the whole text apart from outer blanks: " 12 " gives 12, while
// "12x", an empty text or a number too large for Int gives nothing. The plus sign is removed by
// hand because from_chars does not accept one.
template <class Int>
std::optional<Int> ParseInt(std::string_view s) {
    s = Trim(s);
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    Int v{};
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (s.empty() || ec != std::errc{} || end != s.data() + s.size()) return std::nullopt;
    return v;
}

}  // namespace

// Counts the ticks from year 1, not from 1970, and sets the UTC bit above them. The start of 1970
// is 621355968000000000 ticks and is stored as 5233041986427387904.
std::int64_t UserProfileUtils::ToBinary(UserProfile::DateTime t) {
    std::int64_t ticks = (t - UserProfile::MinDate).count();
    return (ticks & kTicksMask) | kUtcFlag;
}

std::optional<UserProfile::DateTime> UserProfileUtils::FromBinary(std::int64_t value) {
    // The two top bits give the kind of time: UTC (bit 62) is what the game
    // writes; a value with neither bit is taken as plain ticks. Local times
    // (bit 63) carry a zone offset we cannot recover, so they are refused.
    if (value < 0) return std::nullopt;
    std::int64_t ticks = value & kTicksMask;
    // The mask lets through values up to about 4.6e18, beyond the last valid date at about
    // 3.16e18, so the limit needs its own test.
    if (ticks > kMaxTicks) return std::nullopt;
    return UserProfile::MinDate + UserProfile::Ticks{ticks};
}

std::string UserProfileUtils::ScoreToString(const UserProfile& profile) {
    std::string out;
    for (const auto& [level, best] : profile.score) {
        if (!out.empty()) out += ';';
        out += std::to_string(level);
        out += ':';
        out += std::to_string(best);
    }
    return out;
}

void UserProfileUtils::ScoreFromString(const std::string& text, UserProfile& profile) {
    // One warning for the whole text however many entries are bad: it names the
    // first and counts the rest.
    std::size_t bad = 0, twice = 0;
    std::string firstBad, firstTwice;
    std::unordered_set<int> seen;
    // Levels the profile already holds count as listed, so the text cannot add a second entry for
    // them.
    for (const auto& [level, best] : profile.score) seen.insert(level);
    // The first entry for a level wins. Into an empty profile, "1:500;x;1:900" stores 500 for
    // level 1, counts "x" as bad and the last part as a repeat. A malformed part is sorted out
    // before the insert, so it does not claim its level.
    ForEachEntry(text, [&](std::string_view part) {
        auto colon = part.find(':');
        std::optional<int> level, best;
        if (colon != std::string_view::npos) {
            level = ParseInt<int>(part.substr(0, colon));
            best = ParseInt<int>(part.substr(colon + 1));
        }
        if (!level || !best) {
            if (bad++ == 0) firstBad = engine::json::PreviewText(part);
        } else if (!seen.insert(*level).second) {
            if (twice++ == 0) firstTwice = std::to_string(*level);
        } else {
            profile.score.emplace_back(*level, *best);
        }
    });
    if (bad > 0)
        engine::Log::Warning("profile: " + std::to_string(bad) +
                             " score entries are not \"level:score\" (the first is \"" + firstBad +
                             "\"), skipped");
    if (twice > 0)
        engine::Log::Warning("profile: " + std::to_string(twice) +
                             " score entries name a level listed earlier (the first is level " +
                             firstTwice + "), the later entries skipped");
}

std::string UserProfileUtils::TipsToString(const UserProfile& profile) {
    std::string out;
    for (const std::string& id : profile.tips_seen) {
        if (!out.empty()) out += ';';
        out += id;
    }
    return out;
}

void UserProfileUtils::TipsFromString(const std::string& text, UserProfile& profile) {
    std::size_t bad = 0;
    std::string firstBad;
    ForEachEntry(text, [&](std::string_view entry) {
        std::string_view id = Trim(entry);
        // The allowed characters leave out ";", so an accepted id can be joined into the stored
        // list and split again unchanged.
        const bool usable = !id.empty() && std::all_of(id.begin(), id.end(), [](char c) {
            return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
        });
        // SetTipSeen ignores an id it already has, so a repeated tip is dropped without a warning.
        if (usable)
            profile.SetTipSeen(std::string(id));
        else if (bad++ == 0)
            firstBad = engine::json::PreviewText(id);
    });
    if (bad > 0)
        engine::Log::Warning("profile: " + std::to_string(bad) +
                             " entries of the tips seen are no tip id (the first is \"" + firstBad +
                             "\"), skipped");
}

std::string UserProfileUtils::BoostersToString(const UserProfile& profile) {
    std::string out;
    const std::array<int, 3>& counts =
        profile.ownBoosters ? *profile.ownBoosters : profile.boosters;
    // Every kind in kBoosters is written, even at zero.
    for (Booster b : kBoosters) {
        if (!out.empty()) out += ';';
        out += BoosterId(b);
        out += ':';
        out += std::to_string(counts[BoosterIndex(b)]);
    }
    return out;
}

void UserProfileUtils::BoostersFromString(const std::string& text, UserProfile& profile) {
    // Clears the starter stock first, so a kind the text does not name ends at zero and not at its
    // starter count.
    profile.boosters = {};
    std::size_t bad = 0;
    std::string firstBad;
    ForEachEntry(text, [&](std::string_view entry) {
        // Blank entries pass without a warning, so an empty text simply means no boosters.
        if (Trim(entry).empty()) return;
        auto colon = entry.find(':');
        std::optional<Booster> kind;
        std::optional<int> count;
        if (colon != std::string_view::npos) {
            kind = BoosterFromId(Trim(entry.substr(0, colon)));
            count = ParseInt<int>(entry.substr(colon + 1));
        }
        // A count of 150 is cut to 99, while a negative one is treated as a bad entry. If a kind
        // is listed twice the later count replaces the earlier, unlike the scores, where the first
        // stays.
        if (kind && count && *count >= 0)
            profile.boosters[BoosterIndex(*kind)] = std::min(*count, UserProfile::kMostBoosters);
        else if (bad++ == 0)
            firstBad = engine::json::PreviewText(entry);
    });
    if (bad > 0)
        engine::Log::Warning("profile: " + std::to_string(bad) +
                             " booster entries are not \"booster:count\" (the first is \"" +
                             firstBad + "\"), skipped");
}

// Also stamps the profile in memory with the time of this save, which is why it takes a reference
// it can change. Save comes last so that it covers all five values.
void UserProfileUtils::WriteProfileOnDevice(UserProfile& profile) {
    auto& prefs = engine::Prefs::Shared();
    prefs.SetInt(currentLevelKey, profile.current_level);
    profile.lastSave =
        std::chrono::time_point_cast<UserProfile::Ticks>(std::chrono::system_clock::now());
    prefs.SetString(lastSaveKey, std::to_string(ToBinary(profile.lastSave)));
    prefs.SetString(scoreKey, ScoreToString(profile));
    prefs.SetString(tipsKey, TipsToString(profile));
    prefs.SetString(boostersKey, BoostersToString(profile));
    prefs.Save();
}

UserProfile UserProfileUtils::ReadProfileFromDevice() {
    auto& prefs = engine::Prefs::Shared();
    UserProfile profile;
    profile.current_level = prefs.GetInt(currentLevelKey, 0);
    // 0 is also the default for a missing key, so a new player starts at level 1 without the
    // warning below.
    if (profile.current_level == 0) profile.current_level = 1;
    // Out of the levels there are, the level reached would lock every level
    // (a negative one) or name none: it is brought back to the nearest level.
    const int last = Level::all.empty() ? INT_MAX : Level::all.rbegin()->first;
    // If the last level is 50, a stored 60 becomes 50 and a stored -3 becomes 1. With no levels
    // loaded the upper limit is INT_MAX, so only the lower one has any effect.
    if (profile.current_level < 1 || profile.current_level > last) {
        const int clamped = profile.current_level < 1 ? 1 : last;
        engine::Log::Warning("profile: the level reached, " +
                             std::to_string(profile.current_level) +
                             ", is not one of the levels 1 to " + std::to_string(last) +
                             "; level " + std::to_string(clamped) + " is used");
        profile.current_level = clamped;
    }
    // A level reached that is missing from the folder could never be won:
    // the next level there is opens instead.
    if (!Level::all.empty() && !Level::all.contains(profile.current_level))
        if (const int next = Level::NextAfter(profile.current_level); next != 0)
            profile.current_level = next;

    std::string saved = prefs.GetString(lastSaveKey);
    if (!saved.empty()) {
        // Text that is no number and a number FromBinary refuses end the same way: a warning, and
        // lastSave stays at MinDate.
        auto value = ParseInt<std::int64_t>(saved);
        auto date = value ? FromBinary(*value) : std::nullopt;
        if (date)
            profile.lastSave = *date;
        else
            engine::Log::Warning("profile: last save time \"" + saved +
                                 "\" is unreadable, ignored");
    }

    std::string scores = prefs.GetString(scoreKey);
    // An empty text would count as one bad entry and log a warning, so it is not parsed.
    if (!scores.empty()) ScoreFromString(scores, profile);

    std::string tips = prefs.GetString(tipsKey);
    if (!tips.empty()) TipsFromString(tips, profile);

    // Absent in a save from before the boosters: it keeps the starter stock.
    if (prefs.HasKey(boostersKey)) BoostersFromString(prefs.GetString(boostersKey), profile);
    return profile;
}

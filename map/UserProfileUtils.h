#pragma once
// The profile's five entries in the preferences store. Their formats are stored
// data: older saves must stay readable.
//
//   "Profile_current_level"  integer
//   "Profile_last_save"      text: ticks since 0001-01-01 with bit 62 set (a UTC time)
//   "Profile_score"          text: "level:best" entries joined by ";", e.g. "1:1250;2:980"
//   "Profile_tips"           text: the ids of the tips seen joined by ";", e.g.
//   "first_level;crates"
//   "Profile_boosters"       text: "id:count" of each booster joined by ";", e.g.
//   "hammer:2;swap:0;moves:1"; a save without it (from before there were
//   boosters) reads as a new player's stock

#include <cstdint>
#include <optional>
#include <string>

#include "map/UserProfile.h"

class UserProfileUtils {
  public:
    static constexpr const char* currentLevelKey = "Profile_current_level";
    static constexpr const char* lastSaveKey = "Profile_last_save";
    static constexpr const char* scoreKey = "Profile_score";
    static constexpr const char* tipsKey = "Profile_tips";
    static constexpr const char* boostersKey = "Profile_boosters";

    // Stamps `profile.lastSave` with the current UTC time and flushes the store.
    static void WriteProfileOnDevice(UserProfile& profile);
    static UserProfile ReadProfileFromDevice();

    // The stored forms, on their own.
    static std::int64_t ToBinary(UserProfile::DateTime t);
    // None when the value is no date this game could have written.
    static std::optional<UserProfile::DateTime> FromBinary(std::int64_t value);
    static std::string ScoreToString(const UserProfile& profile);
    // Entries that cannot be read are skipped with a warning; the rest is kept.
    static void ScoreFromString(const std::string& text, UserProfile& profile);
    static std::string TipsToString(const UserProfile& profile);
    // Entries that are no id (empty, or of other characters than a-z, 0-9 and
    // "_") are skipped with one warning; ids this version does not know are
    // kept, so that a newer version's tips survive an older one's save.
    static void TipsFromString(const std::string& text, UserProfile& profile);
    static std::string BoostersToString(const UserProfile& profile);
    // Every booster the text does not give a readable count of has none;
    // unreadable entries and ids this version does not know are skipped with
    // one warning.
    static void BoostersFromString(const std::string& text, UserProfile& profile);
};

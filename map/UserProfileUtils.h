#pragma once
// The profile's three entries in the preferences store. Their formats are stored
// data: older saves must stay readable.
//
//   "Profile_current_level"  integer
//   "Profile_last_save"      text: ticks since 0001-01-01 with bit 62 set (a UTC time)
//   "Profile_score"          text: "level:best" entries joined by ";", e.g. "1:1250;2:980"

#include <cstdint>
#include <optional>
#include <string>

#include "map/UserProfile.h"

class UserProfileUtils {
  public:
    static constexpr const char* currentLevelKey = "Profile_current_level";
    static constexpr const char* lastSaveKey = "Profile_last_save";
    static constexpr const char* scoreKey = "Profile_score";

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
};

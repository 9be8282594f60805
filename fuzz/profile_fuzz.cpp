// The profile's stored texts and numbers as the store hands them back: the
// input is split at its first four newlines into the current level, the save
// time, the score text, the tips seen and the boosters (an input of fewer
// lines has no booster entry, as a save from before them), and the profile is
// read as at start-up.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/Log.h"
#include "engine/Prefs.h"
#include "map/UserProfileUtils.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = (engine::Log::SetEcho(false), true);
    (void)quiet;
    std::string_view in(reinterpret_cast<const char*>(data), size);
    std::string_view parts[5];
    bool boosters = false;
    for (int k = 0; k < 4; ++k) {
        auto cut = in.find('\n');
        parts[k] = in.substr(0, cut);
        if (k == 3) boosters = cut != std::string_view::npos;
        in = cut == std::string_view::npos ? std::string_view() : in.substr(cut + 1);
    }
    parts[4] = in;
    engine::Prefs& prefs = engine::Prefs::Shared();
    prefs.DeleteAll();
    prefs.SetString(UserProfileUtils::currentLevelKey, std::string(parts[0]));
    prefs.SetString(UserProfileUtils::lastSaveKey, std::string(parts[1]));
    prefs.SetString(UserProfileUtils::scoreKey, std::string(parts[2]));
    prefs.SetString(UserProfileUtils::tipsKey, std::string(parts[3]));
    if (boosters) prefs.SetString(UserProfileUtils::boostersKey, std::string(parts[4]));
    UserProfile profile = UserProfileUtils::ReadProfileFromDevice();
    (void)UserProfileUtils::ScoreToString(profile);
    (void)UserProfileUtils::TipsToString(profile);
    (void)UserProfileUtils::BoostersToString(profile);
    (void)profile.ToString();
    return 0;
}

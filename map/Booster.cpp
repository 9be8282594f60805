/*
 * Looks booster ids and names up in tables indexed by enum value, so entries must keep the enum's
 * order; an unknown id gives nullopt.
 */
#include "map/Booster.h"

namespace {
constexpr std::array<std::string_view, 3> kIds{"hammer", "swap", "moves"};
constexpr std::array<std::string_view, 3> kNames{"Hammer", "Free swap", "+5 moves"};
}  // namespace

std::string_view BoosterId(Booster b) {
    return kIds[BoosterIndex(b)];
}

std::optional<Booster> BoosterFromId(std::string_view id) {
    for (Booster b : kBoosters)
        if (kIds[BoosterIndex(b)] == id) return b;
    return std::nullopt;
}

std::string_view BoosterName(Booster b) {
    return kNames[BoosterIndex(b)];
}

#pragma once
// The three boosters a player earns and spends: the hammer breaks one chip or
// one layer of an obstacle, the free swap trades two neighbours without a
// match, and the extra moves let a lost level go on for five moves more. None
// of them uses a move.

#include <array>
#include <optional>
#include <string_view>

enum class Booster { Hammer, FreeSwap, ExtraMoves };

constexpr std::array<Booster, 3> kBoosters{Booster::Hammer, Booster::FreeSwap, Booster::ExtraMoves};
// What the extra moves booster gives.
constexpr int kExtraMoves = 5;

constexpr std::size_t BoosterIndex(Booster b) {
    return static_cast<std::size_t>(b);
}

// The stored id: "hammer", "swap", "moves". These are stored data.
std::string_view BoosterId(Booster b);
std::optional<Booster> BoosterFromId(std::string_view id);
// What the player reads: "Hammer", "Free swap", "+5 moves".
std::string_view BoosterName(Booster b);

/*
 * Turns a list of rated moves into the index of one of them, by the policy in the settings, and
 * translates policies to and from their names. Only the random and player policies draw from the
 * stream, one draw a call.
 */
#include "bot/BotPolicy.h"

#include <algorithm>
#include <cmath>

#include "engine/PortableMath.h"

namespace {

// In the order of the BotPolicy enum: parsing and naming cast between index and value.
constexpr std::string_view kNames[] = {"greedy", "random", "player"};

// Needs at least one move; of equal ratings the earliest wins.
int Best(const std::vector<Move>& moves) {
    int best = 0;
    for (int i = 1; i < static_cast<int>(moves.size()); ++i)
        if (moves[i].potencial > moves[best].potencial) best = i;
    return best;
}

}  // namespace

std::optional<BotPolicy> ParseBotPolicy(std::string_view name) {
    for (int i = 0; i < 3; ++i)
        if (name == kNames[i]) return static_cast<BotPolicy>(i);
    return std::nullopt;
}

std::string BotPolicyName(BotPolicy policy) {
    return std::string(kNames[static_cast<int>(policy)]);
}

std::string BotPolicyNames() {
    return "greedy, random, player";
}

int ChooseMove(const std::vector<Move>& moves, const BotSettings& settings,
               engine::RandomStream& random) {
    if (moves.empty()) return -1;
    const int count = static_cast<int>(moves.size());
    switch (settings.policy) {
        case BotPolicy::greedy:
            return Best(moves);
        case BotPolicy::random:
            return random.Range(0, count);
        case BotPolicy::player:
            break;
    }
    // Written as a negation so that a NaN temperature also ends here, as do zero and negative
    // ones, before the division below.
    if (!(settings.temperature > 0)) return Best(moves);
    // Weights relative to the best move, so that no rating overflows exp(); an exp
    // with the same bits in every build, so the browser draws the same moves.
    const double top = moves[Best(moves)].potencial;
    std::vector<double> weight(moves.size());
    double sum = 0;
    for (int i = 0; i < count; ++i) {
        weight[i] = engine::PortableExp((moves[i].potencial - top) / settings.temperature);
        sum += weight[i];
    }
    // Walks the weights until the draw falls inside one: at temperature 2, ratings 6 and 4 weigh 1
    // and about 0.37, so a draw below 1 out of 1.37 takes the first.
    double u = static_cast<double>(random.Value()) * sum;
    for (int i = 0; i < count; ++i) {
        if (u < weight[i]) return i;
        u -= weight[i];
    }
    // Rounding in the subtractions can carry the draw past the last weight; the last move then
    // takes it.
    return count - 1;
}

#pragma once
// How the bot that stands in for a player picks one of the moves the move
// search offers: `greedy` takes the best-rated move, `random` any useful move
// alike, and `player` draws from a softmax over the ratings, so that it
// usually, but not always, takes a strong move. The temperature says how often
// it settles for a weaker one: near 0 it plays like `greedy`, very high like
// `random`.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "bot/GoalAims.h"
#include "engine/Random.h"
#include "session/Move.h"

enum class BotPolicy { greedy, random, player };

struct BotSettings {
    static constexpr float kDefaultTemperature = 2.0f;
    BotPolicy policy = BotPolicy::player;
    // In rating points: a move rated this much lower is e times less likely.
    float temperature = kDefaultTemperature;
    // How much each goal's aim raises a move's rating.
    GoalAimWeights aims;
    // The bot holds boosters and uses them by the rules of bot/BoosterUse.h;
    // without, it plays as if there were none.
    bool boosters = false;
};

std::optional<BotPolicy> ParseBotPolicy(std::string_view name);
std::string BotPolicyName(BotPolicy policy);
// For messages: "greedy, random, player".
std::string BotPolicyNames();

// The index of the move to make, or -1 when there is none. Draws only from
// `random`, and only for the policies that choose by chance.
int ChooseMove(const std::vector<Move>& moves, const BotSettings& settings,
               engine::RandomStream& random);

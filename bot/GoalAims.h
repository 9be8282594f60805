#pragma once
// The bot's eye for what a level asks: AimAtGoals raises the search's ratings
// by every aim whose goal the level has (drops, jelly, crates, colour orders,
// moss),
// working out once per move which cells it empties. On a level with the score
// alone the ratings stay as the search gave them.

#include <string>
#include <string_view>
#include <vector>

#include "bot/CrateAim.h"
#include "bot/DropAim.h"
#include "bot/JellyAim.h"
#include "bot/MossAim.h"
#include "bot/OrderAim.h"
#include "session/Move.h"

struct GoalAimWeights {
    DropAimWeights drops;
    JellyAimWeights jelly;
    CrateAimWeights crates;
    OrderAimWeights orders;
    MossAimWeights moss;
};

void AimAtGoals(std::vector<Move>& moves, const GoalAimWeights& weights = {});

// Reads "crates=8,jelly=4" into `weights` (names as AimWeightNames lists,
// whole numbers from 0 to 1000), for measuring the weights; or says why not.
bool ParseAimWeights(std::string_view text, GoalAimWeights& weights, std::string& error);
std::string AimWeightNames();

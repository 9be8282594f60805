#pragma once
// What a level file may get wrong without breaking the game: cells that chips
// can never reach again once emptied, colour groups beyond the level's colours,
// a board without a generator. The level check prints them as warnings; they
// never make a level invalid.

#include <string>
#include <vector>

#include "board/LevelProfile.h"
#include "board/int2.h"
#include "content/LoadProblem.h"

// The cells a chip can come to under the gravity rules (straight falls from the
// generators, diagonal slides into cells in shadow), with the obstacles where
// they stand or, with `obstaclesBroken`, with every obstacle gone. In the
// order of the level's cell list.
std::vector<int2> RefillableCells(const LevelProfile& level, bool obstaclesBroken);

// One entry per finding, with the file's path; the reason says what to change.
std::vector<LoadProblem> LevelWarnings(const LevelProfile& level, const std::string& path);

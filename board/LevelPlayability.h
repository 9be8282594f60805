#pragma once
// Refusals of levels that could be read but cannot be played: no cell a chip
// can stand in, or no line of three (nor square) that a full board could ever
// match. The bounds below are those the level reader holds colorCount and limit
// to: too few colours and the board never settles, too many moves and the
// end-of-level bonus never finishes.

#include <string>
#include <vector>

#include "board/LevelProfile.h"
#include "content/LoadProblem.h"

// With fewer colours refills match again and again and the board never rests.
constexpr int kLeastColours = 3;
constexpr int kMostMoves = 500;

// Adds one problem per reason the level cannot be played; true when there is none.
// Asked of a level whose fields were all read within their bounds.
bool CheckPlayable(const LevelProfile& profile, const std::string& path,
                   std::vector<LoadProblem>& problems);

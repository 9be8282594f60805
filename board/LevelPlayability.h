#pragma once
// Refusals of levels that could be read but cannot be played or cannot end:
// too few colours for the board ever to settle, a move limit so high that the
// end-of-level bonus never finishes, no cell a chip can stand in, or no line of
// three (nor square) that a full board could ever match.

#include <string>
#include <vector>

#include "board/LevelProfile.h"
#include "content/LoadProblem.h"

// With fewer colours refills match again and again and the board never rests.
constexpr int kLeastColours = 3;
constexpr int kMostMoves = 500;

// Adds one problem per reason the level cannot be played; true when there is none.
bool CheckPlayable(const LevelProfile& profile, const std::string& path,
                   std::vector<LoadProblem>& problems);

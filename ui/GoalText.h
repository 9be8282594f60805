#pragma once
// The words for a level's goals: the sentence of the level's start page and
// what was left undone when a level is lost ("2 crates left").

#include <string>

struct LevelProfile;

namespace goaltext {

// Cells of the level that start with an obstacle.
int CrateCount(const LevelProfile& level);
// Coats of jelly the level starts with.
int JellyCount(const LevelProfile& level);
// Cells of moss the level starts with.
int MossCount(const LevelProfile& level);
// "Break all 6 crates, bring 3 drops down and reach 300 points. You have 20 moves."
std::string Sentence(const LevelProfile& level);
// "2 crates and 1 drop left"; empty when the board's goals were met.
std::string Left(int crates, int drops, int jelly = 0, int orders = 0, int moss = 0);

}  // namespace goaltext

#pragma once
// A level's board in a few characters a cell, for a report that shows what a
// level looks like beside its figures without the art.

#include <string>
#include <vector>

struct LevelProfile;

namespace sim {

// One text per row, the top row first: ' ' no cell, 'o' a cell, '^' a
// generator, '#' a crate, 'm' moss, 'e' a drops exit (on a drops level), '*' a chip
// the level places (a bomb, a stone, a chosen colour).
std::vector<std::string> LevelSketch(const LevelProfile& level);

}  // namespace sim

#include "board/LevelPlayability.h"

#include <unordered_set>

namespace {

// Cells a chip can stand in: every cell without an obstacle (an obstacle's cell
// only opens once a match next to it has broken it).
std::unordered_set<int2> ChipCells(const LevelProfile& p) {
    std::unordered_set<int2> cells;
    for (const SlotSettings& s : *p.slots)
        if (s.block_type.empty()) cells.insert(s.position);
    return cells;
}

// A line of three or a 2 by 2 square of such cells: what a full board needs to
// be able to match at all.
bool HasMatchShape(const std::unordered_set<int2>& cells) {
    auto has = [&](int x, int y) { return cells.count(int2(x, y)) != 0; };
    for (const int2& c : cells) {
        if (has(c.x + 1, c.y) && has(c.x + 2, c.y)) return true;
        if (has(c.x, c.y + 1) && has(c.x, c.y + 2)) return true;
        if (has(c.x + 1, c.y) && has(c.x, c.y + 1) && has(c.x + 1, c.y + 1)) return true;
    }
    return false;
}

}  // namespace

bool CheckPlayable(const LevelProfile& p, const std::string& path,
                   std::vector<LoadProblem>& problems) {
    const std::size_t before = problems.size();
    std::unordered_set<int2> cells = ChipCells(p);
    if (cells.empty())
        problems.push_back({path, "board", "has no cell a chip can stand in"});
    else if (!HasMatchShape(cells))
        problems.push_back(
            {path, "board",
             "has no line of three cells (nor a 2 by 2 square) without an obstacle, so no "
             "match can ever be made"});
    return problems.size() == before;
}

#include "board/LevelWarnings.h"

#include <map>
#include <unordered_map>
#include <unordered_set>

namespace {

struct Board {
    // Position -> whether an obstacle stands there (in the model at hand).
    std::unordered_map<int2, bool> cells;
    bool Has(int2 p) const { return cells.count(p) != 0; }
    // A chip can stand in or pass through the cell.
    bool Open(int2 p) const {
        auto it = cells.find(p);
        return it != cells.end() && !it->second;
    }
};

const std::vector<SlotSettings>& Records(const LevelProfile& level) {
    static const std::vector<SlotSettings> none;
    return level.slots ? *level.slots : none;
}

// "cell (1, 2)" or "cells (1, 2), (3, 4)".
std::string Cells(const std::vector<int2>& cells) {
    std::string out;
    for (const int2& c : cells) out += (out.empty() ? "" : ", ") + c.ToString();
    return (cells.size() > 1 ? "cells " : "cell ") + out;
}

// With downward gravity: a chip comes to `c` straight from above, or slides in
// from above left or above right when it can get round the corner (the cell
// below it or the cell beside `c` exists). A slide goes only into a cell in
// shadow, but a lit cell is reached straight from its generator anyway, so
// reaching is all that counts here.
bool Reached(const Board& board, const std::unordered_set<int2>& reached, int2 c) {
    const int2 up = c + int2::up;
    if (board.Open(up) && reached.count(up)) return true;
    for (int dx : {-1, 1}) {
        const int2 from(c.x + dx, c.y + 1);
        if (!board.Open(from) || !reached.count(from)) continue;
        if (board.Has(int2(from.x, c.y)) || board.Has(int2(c.x, from.y))) return true;
    }
    return false;
}

}  // namespace

std::vector<int2> RefillableCells(const LevelProfile& level, bool obstaclesBroken) {
    Board board;
    for (const SlotSettings& s : Records(level))
        board.cells.emplace(s.position, !obstaclesBroken && !s.block_type.empty());

    std::unordered_set<int2> reached;
    for (const SlotSettings& s : Records(level))
        if (s.generator && board.Open(s.position)) reached.insert(s.position);
    // Each pass takes at least one more cell or ends.
    for (bool grew = true; grew;) {
        grew = false;
        for (const auto& [position, blocked] : board.cells)
            if (!blocked && !reached.count(position) && Reached(board, reached, position)) {
                reached.insert(position);
                grew = true;
            }
    }

    std::vector<int2> out;
    std::unordered_set<int2> listed;
    for (const SlotSettings& s : Records(level))
        if (reached.count(s.position) && listed.insert(s.position).second)
            out.push_back(s.position);
    return out;
}

std::vector<LoadProblem> LevelWarnings(const LevelProfile& level, const std::string& path) {
    std::vector<LoadProblem> out;

    bool generator = false;
    for (const SlotSettings& s : Records(level)) generator = generator || s.generator;
    // A cell nothing refills sees one chip destroyed on it at most, the one it starts with.
    const auto uncleared = [&level](const std::unordered_set<int2>& reached) {
        std::vector<int2> cells;
        for (const SlotSettings& s : Records(level))
            if (s.jelly > 0 && !reached.count(s.position) &&
                s.jelly > (s.chip.empty() || !s.block_type.empty() ? 0 : 1))
                cells.push_back(s.position);
        return cells;
    };
    std::vector<int2> stuckJelly;
    if (!generator) {
        stuckJelly = uncleared({});
        out.push_back({path, "board",
                       "no generator cell: no new chip ever enters, so every match leaves "
                       "holes for good"});
    } else {
        const std::vector<int2> standing = RefillableCells(level, false);
        const std::vector<int2> broken = RefillableCells(level, true);
        const std::unordered_set<int2> reachedStanding(standing.begin(), standing.end());
        const std::unordered_set<int2> reachedBroken(broken.begin(), broken.end());
        stuckJelly = uncleared(reachedBroken);
        std::vector<int2> never, afterObstacles;
        std::unordered_set<int2> seen;
        for (const SlotSettings& s : Records(level)) {
            if (!seen.insert(s.position).second) continue;
            if (!reachedBroken.count(s.position))
                never.push_back(s.position);
            else if (s.block_type.empty() && !reachedStanding.count(s.position))
                afterObstacles.push_back(s.position);
        }
        if (!never.empty())
            out.push_back({path, "board",
                           "nothing can ever refill " + Cells(never) +
                               ", not even once every obstacle is broken"});
        if (!afterObstacles.empty())
            out.push_back({path, "board",
                           Cells(afterObstacles) + " can refill only once obstacles are broken"});
    }

    if (!stuckJelly.empty())
        out.push_back({path, "jelly",
                       "the jelly of " + Cells(stuckJelly) +
                           " can never be cleared: nothing refills it with chips to match"});

    std::map<int, std::vector<int2>> groups;
    for (const SlotSettings& s : Records(level))
        if (!s.chip.empty() && s.color_id > level.colorCount)
            groups[s.color_id].push_back(s.position);
    for (const auto& [group, cells] : groups)
        out.push_back({path, "colorCount",
                       "colour group " + std::to_string(group) + " (" + Cells(cells) +
                           ") is above the level's " + std::to_string(level.colorCount) +
                           " colours, so it shows a colour the level's new chips never have"});
    return out;
}

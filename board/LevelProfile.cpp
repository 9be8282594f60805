/*
 * Holds the selected level's storage and counts, by flood fill, the pieces a board falls into.
 */
#include "board/LevelProfile.h"

#include <set>
#include <utility>

std::shared_ptr<LevelProfile> LevelProfile::main;

int LevelProfile::Pieces() const {
    std::set<std::pair<int, int>> left;
    for (const SlotSettings& s : *slots) left.insert({s.position.x, s.position.y});
    int pieces = 0;
    while (!left.empty()) {
        ++pieces;
        std::vector<std::pair<int, int>> todo{*left.begin()};
        left.erase(left.begin());
        while (!todo.empty()) {
            const auto [x, y] = todo.back();
            todo.pop_back();
            // A cell leaves `left` as it is queued, so none is visited twice. Diagonal cells do
            // not join, and no cells give 0.
            for (const auto& next : {std::pair{x + 1, y}, std::pair{x - 1, y}, std::pair{x, y + 1},
                                     std::pair{x, y - 1}})
                if (left.erase(next)) todo.push_back(next);
        }
    }
    return pieces;
}

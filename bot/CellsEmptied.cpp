/*
 * Works out from a move's solution which cells its match would clear, and from such a set which
 * neighbouring cells it touches. The aims take the first result, one set per move, and hand it to
 * the second step.
 */
#include "bot/CellsEmptied.h"

#include <algorithm>
#include <vector>

#include "board/Slot.h"
#include "board/Utils.h"
#include "chips/Chip.h"

CellSet CellsEmptied(const Move& move) {
    CellSet out;
    if (!move.solution) return out;
    const Solution& s = *move.solution;
    if (const Slot* landing = Slot::GetSlot(s.x, s.y)) out.insert(landing);
    std::vector<Chip*> reach;
    // Starts at 1 because the first chip still stands on its old cell; the landing cell above
    // stands in for it.
    for (std::size_t i = 1; i < s.chips.size(); ++i)
        if (Chip* c = s.chips[i].get()) c->GetDangeredChips(reach);
    for (Chip* c : reach)
        if (c->slot && c->chipType != "Sugar") out.insert(c->slot.get());
    return out;
}

std::vector<CellSet> CellsEmptiedByEach(const std::vector<Move>& moves) {
    std::vector<CellSet> out;
    out.reserve(moves.size());
    for (const Move& m : moves) out.push_back(CellsEmptied(m));
    return out;
}

void CellsBeside(const CellSet& emptied, const std::function<bool(const Slot&)>& pick,
                 std::vector<const Slot*>& out) {
    out.clear();
    // A cell already listed is not offered to `pick` again, but a refused one may be, once for
    // each emptied neighbour.
    for (const Slot* cell : emptied)
        for (Side side : Utils::straightSides)
            if (const Slot* n = (*cell)[side];
                n && std::find(out.begin(), out.end(), n) == out.end() && pick(*n))
                out.push_back(n);
}

/*
 * Rates moves by where they leave the drops. Each drop is placed where it would stand after the
 * swap, its distance to the exit is compared before and after, and the emptied cells on its way
 * down are added as further fall. The way down follows each cell's own gravity direction, so it
 * need not be straight.
 */
#include "bot/DropAim.h"

#include <algorithm>

#include "board/LevelProfile.h"
#include "board/Slot.h"
#include "board/SlotGravity.h"
#include "bot/CellsEmptied.h"
#include "chips/Chip.h"

namespace {

// Null when the cell has no gravity, or when the next cell is missing or holds an obstacle; each
// of these ends a drop's way down.
Slot* Below(const Slot* cell) {
    if (!cell->slotGravity) return nullptr;
    Slot* next = (*cell)[cell->slotGravity->gravityDirection];
    return next && !next->block ? next : nullptr;
}

bool IsDrop(const Chip* c) {
    return c && c->chipType == "Sugar";
}

// How far the drop now on `from`, standing on `at` after the move, comes down.
int Progress(const Slot* from, const Slot* at, const CellSet& emptied, bool& out) {
    // With an exit in reach on both sides the difference counts: from 4 steps to 3 is a fall of 1.
    // Otherwise only a swap of one cell along the gravity counts, as 1 or -1.
    const int before = StepsToDropExit(from);
    const int after = StepsToDropExit(at);
    int fall = 0;
    if (before >= 0 && after >= 0)
        fall = before - after;
    else if (at == Below(from))
        fall = 1;
    else if (from == Below(at))
        fall = -1;
    // A drop moved away from its exit gets no credit for the cells emptied under it.
    if (fall < 0) return fall;
    // It drops into every emptied cell of its way down, no further than the exit.
    int open = 0;
    for (const Slot* s = at; !s->sugarDropSlot;) {
        s = Below(s);
        if (!s) break;
        if (emptied.count(s)) ++open;
    }
    fall += open;
    // The drop gets out only if every cell left down to the exit is emptied. Standing 3 above it
    // with 2 emptied it falls 2 and stays in, for 16 points by default; with all 3 it scores 3 * 8
    // + 16 = 40.
    out = fall > 0 && after >= 0 && open >= after;
    return fall;
}

}  // namespace

int StepsToDropExit(const Slot* cell) {
    int steps = 0;
    for (const Slot* s = cell; s; s = Below(s), ++steps)
        if (s->sugarDropSlot) return steps;
    return -1;
}

void AimAtDrops(std::vector<Move>& moves, const std::vector<CellSet>& emptied,
                const DropAimWeights& weights) {
    const LevelProfile* level = LevelProfile::main.get();
    if (!level || !level->HasGoal("drops")) return;
    std::vector<const Slot*> drops;
    for (Slot* s : Slot::AllLive())
        if (IsDrop(s->chip())) drops.push_back(s);
    if (drops.empty()) return;
    for (std::size_t m = 0; m < moves.size(); ++m) {
        Move& move = moves[m];
        const Slot* from = Slot::GetSlot(move.from);
        const Slot* to = Slot::GetSlot(move.to);
        int bonus = 0;
        for (const Slot* drop : drops) {
            // A drop on either swapped cell is judged from the other one; the rest stay where they
            // are.
            const Slot* at = drop == from ? to : drop == to ? from : drop;
            bool out = false;
            const int fall = Progress(drop, at, emptied[m], out);
            bonus += weights.perCell * fall + (out ? weights.out : 0);
        }
        // The sum over all drops is cut off at zero, so a drop carried upwards can cancel
        // another's gain but never lowers the rating.
        move.potencial += std::max(0, bonus);
    }
}

void AimAtDrops(std::vector<Move>& moves, const DropAimWeights& weights) {
    // Checked here as well, so that levels without drops skip the work of finding the emptied
    // cells.
    const LevelProfile* level = LevelProfile::main.get();
    if (!level || !level->HasGoal("drops")) return;
    AimAtDrops(moves, CellsEmptiedByEach(moves), weights);
}

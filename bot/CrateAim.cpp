/*
 * Counts, for each move, the crates beside the cells it empties and adds the weighted count to the
 * move's rating. The short overload works out the emptied cells itself.
 */
#include "bot/CrateAim.h"

#include "board/LevelProfile.h"
#include "board/Slot.h"
#include "session/SessionAssistant.h"

void AimAtCrates(std::vector<Move>& moves, const std::vector<CellSet>& emptied,
                 const CrateAimWeights& weights) {
    const LevelProfile* level = LevelProfile::main.get();
    if (!level || !level->HasGoal("crates")) return;
    const int left = SessionAssistant::CratesLeft();
    if (left == 0) return;
    // Moss is no crate.
    const std::function<bool(const Slot&)> isCrate = [](const Slot& s) {
        return s.block && !s.HasMoss() && s.block->CanBeCrushedByNearSlot();
    };
    std::vector<const Slot*> hit;
    // emptied[m] must belong to moves[m], so both lists need the same length and order.
    for (std::size_t m = 0; m < moves.size(); ++m) {
        CellsBeside(emptied[m], isCrate, hit);
        // A crate at level 0 or below counts as broken by this hit. With the default weights two
        // crates hit add 2 * 8 = 16, broken or not.
        int broken = 0;
        for (const Slot* crate : hit)
            if (crate->block->level <= 0) ++broken;
        int bonus = weights.perLayer * static_cast<int>(hit.size());
        if (left <= weights.lastCount) bonus += weights.last * broken;
        moves[m].potencial += bonus;
    }
}

void AimAtCrates(std::vector<Move>& moves, const CrateAimWeights& weights) {
    AimAtCrates(moves, CellsEmptiedByEach(moves), weights);
}

/*
 * Rates each move by the moss cells found beside those it empties, with a flat extra when there is
 * at least one.
 */
#include "bot/MossAim.h"

#include "board/LevelProfile.h"
#include "board/Slot.h"

void AimAtMoss(std::vector<Move>& moves, const std::vector<CellSet>& emptied,
               const MossAimWeights& weights) {
    const LevelProfile* level = LevelProfile::main.get();
    if (!level || !level->HasGoal("clear") || Slot::MossLeft() == 0) return;
    const std::function<bool(const Slot&)> isMoss = [](const Slot& s) { return s.HasMoss(); };
    std::vector<const Slot*> hit;
    for (std::size_t m = 0; m < moves.size(); ++m) {
        CellsBeside(emptied[m], isMoss, hit);
        // Without this skip a move that breaks no moss would still collect `stop`.
        if (hit.empty()) continue;
        moves[m].potencial += weights.perCell * static_cast<int>(hit.size()) + weights.stop;
    }
}

void AimAtMoss(std::vector<Move>& moves, const MossAimWeights& weights) {
    AimAtMoss(moves, CellsEmptiedByEach(moves), weights);
}

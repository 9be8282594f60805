#include "bot/CrateAim.h"

#include <algorithm>

#include "board/LevelProfile.h"
#include "board/Slot.h"
#include "board/Utils.h"
#include "session/SessionAssistant.h"

void AimAtCrates(std::vector<Move>& moves, const std::vector<CellSet>& emptied,
                 const CrateAimWeights& weights) {
    const LevelProfile* level = LevelProfile::main.get();
    if (!level || !level->HasGoal("crates")) return;
    const int left = SessionAssistant::CratesLeft();
    if (left == 0) return;
    std::vector<const Slot*> hit;
    for (std::size_t m = 0; m < moves.size(); ++m) {
        hit.clear();
        // A match hits each crate beside it once, however many of its cells touch it.
        for (const Slot* cell : emptied[m])
            for (Side side : Utils::straightSides)
                if (const Slot* n = (*cell)[side];
                    n && n->block && n->block->CanBeCrushedByNearSlot() &&
                    std::find(hit.begin(), hit.end(), n) == hit.end())
                    hit.push_back(n);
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

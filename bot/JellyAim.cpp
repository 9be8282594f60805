/*
 * Adds to each move's rating for the jellied cells it empties; the shorter overload first works
 * out those cells.
 */
#include "bot/JellyAim.h"

#include "board/LevelProfile.h"
#include "board/Slot.h"
#include "bot/CellsEmptied.h"

void AimAtJelly(std::vector<Move>& moves, const std::vector<CellSet>& emptied,
                const JellyAimWeights& weights) {
    const LevelProfile* level = LevelProfile::main.get();
    if (!level || !level->HasGoal("jelly") || Slot::JellyLeft() == 0) return;
    for (std::size_t m = 0; m < moves.size(); ++m) {
        // A cell counts once however high its `jelly`: two jellied cells add 16 at the default
        // weight.
        int coats = 0;
        for (const Slot* cell : emptied[m])
            if (cell->jelly > 0) ++coats;
        moves[m].potencial += weights.perCoat * coats;
    }
}

void AimAtJelly(std::vector<Move>& moves, const JellyAimWeights& weights) {
    AimAtJelly(moves, CellsEmptiedByEach(moves), weights);
}

#include "bot/JellyAim.h"

#include "board/LevelProfile.h"
#include "board/Slot.h"
#include "bot/CellsEmptied.h"

void AimAtJelly(std::vector<Move>& moves, const JellyAimWeights& weights) {
    const LevelProfile* level = LevelProfile::main.get();
    if (!level || !level->HasGoal("jelly") || Slot::JellyLeft() == 0) return;
    for (Move& move : moves) {
        int coats = 0;
        for (const Slot* cell : CellsEmptied(move))
            if (cell->jelly > 0) ++coats;
        move.potencial += weights.perCoat * coats;
    }
}

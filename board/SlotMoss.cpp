// Where the moss is and where it may grow, read from the cells as they stand:
// the session's spread, the goal, the counters and the bot all read it here.

#include <algorithm>
#include <vector>

#include "board/LevelProfile.h"
#include "board/Slot.h"
#include "board/Utils.h"
#include "chips/Chip.h"

bool Slot::HasMoss() const {
    const IBlock* b = block.get();
    return b && b->Spreads();
}

int Slot::MossLeft() {
    // Asked every frame by the goal counter: counted in place, with no list made.
    int n = 0;
    for (auto& [coord, ref] : all)
        if (Slot* s = ref.get(); s && s->HasMoss()) ++n;
    return n;
}

bool Slot::CanTakeMoss() const {
    if (block || generator) return false;
    // Moss on an exit would hold the drops back.
    if (sugarDropSlot && LevelProfile::main && LevelProfile::main->HasGoal("drops")) return false;
    const Chip* c = chip();
    return c && c->chipType == "SimpleChip" && !c->destroying && !c->busy();
}

std::vector<Slot*> Slot::MossSpreadTargets() {
    std::vector<Slot*> targets;
    for (Slot* s : AllLive()) {
        if (!s->HasMoss()) continue;
        for (Side side : Utils::straightSides)
            if (Slot* n = (*s)[side]; n && n->CanTakeMoss() &&
                                      std::find(targets.begin(), targets.end(), n) == targets.end())
                targets.push_back(n);
    }
    return targets;
}

bool Slot::BreakMoss() {
    if (!HasMoss()) return false;
    block->BlockCrush(true);
    return true;
}

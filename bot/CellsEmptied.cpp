#include "bot/CellsEmptied.h"

#include <vector>

#include "board/Slot.h"
#include "chips/Chip.h"

std::unordered_set<const Slot*> CellsEmptied(const Move& move) {
    std::unordered_set<const Slot*> out;
    if (!move.solution) return out;
    const Solution& s = *move.solution;
    if (const Slot* landing = Slot::GetSlot(s.x, s.y)) out.insert(landing);
    std::vector<Chip*> reach;
    for (std::size_t i = 1; i < s.chips.size(); ++i)
        if (Chip* c = s.chips[i].get()) c->GetDangeredChips(reach);
    for (Chip* c : reach)
        if (c->slot && c->chipType != "Sugar") out.insert(c->slot.get());
    return out;
}

/*
 * Rates each move by how many chips of still-ordered colours it would destroy. The open orders are
 * summed per colour once, then each move's chips are counted per colour and capped by that sum.
 */
#include "bot/OrderAim.h"

#include <algorithm>
#include <array>

#include "board/LevelProfile.h"
#include "board/Slot.h"
#include "chips/Chip.h"
#include "session/SessionAssistant.h"

void AimAtOrders(std::vector<Move>& moves, const std::vector<CellSet>& emptied,
                 const OrderAimWeights& weights) {
    const LevelProfile* level = LevelProfile::main.get();
    const SessionAssistant* session = SessionAssistant::main;
    if (!level || !session || !level->HasGoal("collect") || session->OrdersLeft() == 0) return;
    // Two orders for one colour add up here; a colour id outside the table is dropped, as it would
    // index past the array.
    std::array<int, Chip::colorCount> wanted{};
    for (std::size_t i = 0; i < level->orders.size(); ++i) {
        const int colour = level->orders[i].color;
        if (colour >= 0 && colour < Chip::colorCount)
            wanted[static_cast<std::size_t>(colour)] += session->OrderLeft(i);
    }
    for (std::size_t m = 0; m < moves.size(); ++m) {
        const Move& move = moves[m];
        if (!move.solution) continue;
        std::array<int, Chip::colorCount> got{};
        // The landing cell holds the other swapped chip until the move is made;
        // the chip that lands there has the match's colour.
        const Slot* landing = Slot::GetSlot(move.solution->x, move.solution->y);
        // Counted by the match's colour, which is why the loop below passes over the landing cell.
        // A universal match (id 10) has no entry in `got`.
        if (move.solution->id >= 0 && move.solution->id < Chip::colorCount)
            got[static_cast<std::size_t>(move.solution->id)] += 1;
        for (const Slot* cell : emptied[m])
            if (const Chip* c = cell->chip(); cell != landing && c && c->IsColored())
                got[static_cast<std::size_t>(c->id)] += 1;
        int chips = 0;
        // With 4 red chips destroyed and 3 still wanted, 3 count, which adds 18 at the default
        // weight.
        for (std::size_t k = 0; k < got.size(); ++k) chips += std::min(got[k], wanted[k]);
        moves[m].potencial += weights.perChip * chips;
    }
}

void AimAtOrders(std::vector<Move>& moves, const OrderAimWeights& weights) {
    AimAtOrders(moves, CellsEmptiedByEach(moves), weights);
}

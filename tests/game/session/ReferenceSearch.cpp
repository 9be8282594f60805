/*
 * Searches the board for matches and for swaps worth making by walking outward from one cell at a
 * time. MatchAnaliz follows straight lines and MatchSquareAnaliz checks the corners around a cell;
 * FindSolutions runs both on the board as it stands. FindMoves swaps two neighbours for a moment,
 * runs both searches on the two cells and swaps back. Chip ids and slot links are changed during a
 * search and restored before it returns, so nothing else may read the board meanwhile.
 */
#include "game/session/ReferenceSearch.h"

#include <algorithm>
#include <array>

#include "board/FieldAssistant.h"
#include "board/LevelProfile.h"
#include "board/Slot.h"
#include "board/Utils.h"
#include "chips/Chip.h"
#include "engine/GameObject.h"
#include "session/RuleTables.h"
#include "session/SessionAssistant.h"

namespace reference {
namespace {

Chip* ChipOn(const Slot* s) {
    return s ? s->chip() : nullptr;
}

// A chip of universal colour fits whatever id is asked for, so a line can run through it, but it
// has to be matchable like the others.
bool Matches(const Chip* c, std::int32_t id) {
    return c && (c->id == id || c->IsUniversalColor()) && c->IsMatcheble();
}

Solution Start(Slot* origin, Chip* originChip) {
    Solution s;
    s.chips.emplace_back(originChip);
    s.x = origin->x();
    s.y = origin->y();
    s.id = originChip->id;
    return s;
}

void Finish(Solution& s) {
    s.count = static_cast<std::int32_t>(s.chips.size());
    s.potential = 0;
    for (auto& c : s.chips)
        if (Chip* chip = c.get()) s.potential += chip->GetPotencial();
}

// Only a strictly higher potential replaces the best. On a tie the earlier candidate stays: the
// lower colour id, and within one colour the line before the square.
void KeepBest(std::optional<Solution>& best, std::optional<Solution> candidate) {
    if (candidate && (!best || candidate->potential > best->potential)) best = std::move(candidate);
}

std::optional<Solution> BestMatch(Slot* slot, int& potential) {
    std::optional<Solution> best = MatchAnaliz(slot);
    potential = best ? best->potential : 0;
    std::optional<Solution> square = MatchSquareAnaliz(slot);
    if (square && square->potential > potential) {
        potential = square->potential;
        best = std::move(square);
    }
    return best;
}

// Exchanges the links on both sides, slot to chip and chip to slot. It is its own inverse: a
// second call with the same move puts both chips back. If a slot or a chip is missing, nothing is
// changed.
void TrialSwap(const Move& move) {
    Slot* from = Slot::GetSlot(move.from);
    Slot* to = Slot::GetSlot(move.to);
    if (!from || !to) return;
    Chip* a = from->chip();
    Chip* b = to->chip();
    if (!a || !b) return;
    from->_chip = b;
    to->_chip = a;
    a->slot = to;
    b->slot = from;
}

}  // namespace

std::optional<Solution> MatchAnaliz(Slot* slot) {
    Chip* origin = slot ? slot->chip() : nullptr;
    if (!origin || !origin->IsMatcheble()) return std::nullopt;
    if (origin->IsUniversalColor()) {
        std::optional<Solution> best;
        for (std::int32_t c = 0; c < 6; ++c) {
            // The chip poses as one ordinary colour after another, which takes the nested call
            // past this branch. Start copies the posed id, so the solution carries the colour that
            // matched. Without the restore after the loop the chip would stay colour 5.
            origin->id = c;
            KeepBest(best, MatchAnaliz(slot));
            KeepBest(best, MatchSquareAnaliz(slot));
        }
        origin->id = Chip::universalColorId;
        return best;
    }
    std::array<std::vector<Chip*>, 4> lists;
    for (std::size_t i = 0; i < 4; ++i) {
        const Side side = Utils::straightSides[i];
        for (int d = 1;; ++d) {
            Chip* c = ChipOn(Slot::GetSlot(slot->coord + Utils::SideOffset(side) * d));
            if (!Matches(c, origin->id)) break;
            lists[i].push_back(c);
        }
    }
    // Lists 2 and 3 form the row, 0 and 1 the column, so the order of straightSides matters. With
    // 2 + 1 neighbours in the row and 1 in the column, h is 3 and v is 1: the solution holds four
    // chips and the column chip is left out.
    const std::size_t h = lists[2].size() + lists[3].size();
    const std::size_t v = lists[0].size() + lists[1].size();
    if (h < 2 && v < 2) return std::nullopt;
    Solution s = Start(slot, origin);
    if (h >= 2)
        for (std::size_t i : {2, 3})
            for (Chip* c : lists[i]) s.chips.emplace_back(c);
    if (v >= 2)
        for (std::size_t i : {0, 1})
            for (Chip* c : lists[i]) s.chips.emplace_back(c);
    s.h = h >= 2;
    s.v = v >= 2;
    Finish(s);
    return s;
}

std::optional<Solution> MatchSquareAnaliz(Slot* slot) {
    Chip* origin = slot ? slot->chip() : nullptr;
    if (!origin || !origin->IsMatcheble()) return std::nullopt;
    if (origin->IsUniversalColor()) {
        std::optional<Solution> best;
        for (std::int32_t c = 0; c < 6; ++c) {
            origin->id = c;
            KeepBest(best, MatchSquareAnaliz(slot));
        }
        origin->id = Chip::universalColorId;
        return best;
    }
    std::vector<Chip*> collected;
    for (Side s : Utils::straightSides) {
        std::vector<Chip*> corner;
        for (int turn = 0; turn < 3; ++turn) {
            Chip* c = ChipOn(Slot::GetSlot(slot->coord + Utils::RotateSide(s, turn)));
            if (!Matches(c, origin->id)) break;
            corner.push_back(c);
        }
        if (corner.size() < 3) continue;
        // Two full corners that share a chip give 3 + 2 = 5 collected chips, so the shared one is
        // not counted twice in the potential.
        for (Chip* c : corner)
            if (std::find(collected.begin(), collected.end(), c) == collected.end())
                collected.push_back(c);
    }
    if (collected.size() < 3) return std::nullopt;
    Solution s = Start(slot, origin);
    for (Chip* c : collected) s.chips.emplace_back(c);
    s.q = true;
    Finish(s);
    return s;
}

std::vector<Solution> FindSolutions() {
    std::vector<Solution> solutions;
    for (auto& [coord, ref] : Slot::all) {
        Slot* slot = ref.get();
        if (!slot) continue;
        if (auto s = MatchAnaliz(slot)) solutions.push_back(std::move(*s));
        if (auto s = MatchSquareAnaliz(slot)) solutions.push_back(std::move(*s));
    }
    return solutions;
}

std::vector<Move> FindMoves(SessionAssistant& /*session*/) {
    std::vector<Move> moves;
    FieldAssistant* field = FieldAssistant::main;
    if (!field || !field->gameObject()->activeInHierarchy() || !LevelProfile::main) return moves;
    // Looking only right and up meets each pair of neighbours once. All rightward pairs come
    // before the upward ones, which fixes the order of the result.
    for (Side side : {Side::Right, Side::Top}) {
        for (auto& [coord, ref] : Slot::all) {
            Slot* cell = ref.get();
            if (!cell) continue;
            Slot* n = Slot::GetSlot(cell->coord + side);
            if (!n || cell->block || n->block) continue;
            Chip* a = cell->chip();
            Chip* b = n->chip();
            if (!a || !b || a->id == b->id) continue;
            Move move;
            move.from = cell->coord;
            move.to = n->coord;
            TrialSwap(move);
            int pCell = 0;
            int pNear = 0;
            std::optional<Solution> bestCell = BestMatch(cell, pCell);
            std::optional<Solution> bestNear = BestMatch(n, pNear);
            // Both ends count towards the move, but one solution is kept. With 3 for the cell and
            // 4 for the neighbour, the potential is 7 and the solution is the neighbour's, which
            // also wins a tie.
            move.potencial = pCell + pNear;
            if (bestCell && bestNear)
                move.solution = pCell > pNear ? std::move(bestCell) : std::move(bestNear);
            else if (bestCell)
                move.solution = std::move(bestCell);
            else if (bestNear)
                move.solution = std::move(bestNear);
            TrialSwap(move);
            // A mix needs no match: with both potentials at 0 the move is still listed, with 100
            // and no solution set.
            if (Mix::ContainsThisMix(a->chipType, b->chipType)) move.potencial += 100;
            if (move.potencial > 0) moves.push_back(std::move(move));
        }
    }
    return moves;
}

}  // namespace reference

#include "board/SlotGravity.h"

#include <algorithm>
#include <array>
#include <vector>

#include "board/Slot.h"
#include "board/SlotGenerator.h"
#include "board/Utils.h"
#include "chips/Chip.h"
#include "engine/Random.h"
#include "session/SessionAssistant.h"

void SlotGravity::Awake() {
    slot = GetComponent<Slot>();
}

void SlotGravity::Update() {
    Slot* s = slot.get();
    if (!s) return;
    Chip* c = s->chip();
    if (c && !c->busy()) React(*s, *c);
}

void SlotGravity::GravityReaction() {
    Slot* s = slot.get();
    if (!s) return;
    if (Chip* c = s->chip()) React(*s, *c);
}

void SlotGravity::React(Slot& s, Chip& c) {
    if (!SessionAssistant::main || !SessionAssistant::main->isPlaying) return;
    if (!Chip::gravityBlockers.empty()) return;
    // Only a chip that has arrived at the centre moves on. A chip of this cell
    // with no offset is there exactly (every resting chip, every frame), which
    // spares the walk up both chains of parents.
    const engine::Transform& ct = c.transform();
    const bool atCentre = (ct.localPosition.x == 0 && ct.localPosition.y == 0 &&
                           ct.localPosition.z == 0 && c.gameObject()->parent() == s.gameObject()) ||
                          (ct.position() - s.transform().position()).magnitude() < 0.00001f;
    if (!atCentre) return;
    // A drop resting on an exit is leaving the board, not falling on.
    if (s.sugarDropSlot && c.chipType == "Sugar") return;

    Slot* next = s[gravityDirection];
    // On an obstacle, above a hole, or on a resting chip, the chip can only
    // slide off to one side; a chip still falling below is waited for.
    if (next && !next->block) {
        if (Chip* below = next->chip()) {
            if (below->busy()) return;
        } else {
            next->setChip(&c);
            return;
        }
    }
    SlideEitherWay(s);
}

namespace {

// Sides turned by -2..2 eighths, by side; every resting chip asks for them
// every frame.
struct Turns {
    std::array<std::array<Side, 5>, 9> table{};
    Turns() {
        for (int i = 0; i < 9; ++i)
            for (int k = -2; k <= 2; ++k)
                table[static_cast<std::size_t>(i)][static_cast<std::size_t>(k + 2)] =
                    Utils::RotateSide(static_cast<Side>(i), k);
    }
    Side operator()(Side side, int steps) const {
        return table[static_cast<std::size_t>(side_table::Index(side))]
                    [static_cast<std::size_t>(steps + 2)];
    }
};
const Turns kTurn;

bool OpenTarget(const Slot* target) {
    return target && !target->block && !target->chip();
}

}  // namespace

void SlotGravity::SlideEitherWay(const Slot& self) {
    // Once one slide has taken the chip, the other finds the cell empty.
    const bool leftFirst = engine::Random::Rules().Value() > 0.5f;
    // A chip resting among others asks every frame; with both diagonal cells
    // taken neither slide can move it, but the draw above is still made.
    if (!OpenTarget(self[kTurn(gravityDirection, 1)]) &&
        !OpenTarget(self[kTurn(gravityDirection, -1)]))
        return;
    if (leftFirst) {
        SlideLeft();
        SlideRight();
    } else {
        SlideRight();
        SlideLeft();
    }
}

void SlotGravity::SlideLeft() {
    Slide(kTurn(gravityDirection, 1), kTurn(gravityDirection, 2));
}

void SlotGravity::SlideRight() {
    Slide(kTurn(gravityDirection, -1), kTurn(gravityDirection, -2));
}

void SlotGravity::Slide(Side d, Side s) {
    Slot* self = slot.get();
    if (!self) return;
    Chip* c = self->chip();
    if (!c) return;
    Slot* target = (*self)[d];
    // An occupied target is the common case on a full board, so it is ruled
    // out first; the tests have no side effects, so their order is free.
    if (!target || target->block || target->chip()) return;
    // Reachable around the corner, on one side or the other.
    Slot* below = (*self)[gravityDirection];
    Slot* beside = (*self)[s];
    if (!((below && (*below)[s]) || (beside && (*beside)[gravityDirection]))) return;
    // A lit cell is left to the generator that feeds it by straight falling.
    if (!target->GetShadow()) return;
    target->setChip(c);
}

void SlotGravity::Reshading() {
    std::vector<Slot*> cells = Slot::AllLive();
    for (Slot* s : cells)
        if (s->slotGravity) s->slotGravity->shadow = true;

    std::vector<Slot*> visited;
    for (Slot* start : cells) {
        if (!start->GetComponent<SlotGenerator>()) continue;
        visited.clear();
        for (Slot* at = start; at;) {
            SlotGravity* g = at->slotGravity.get();
            if (!g || at->block || !g->shadow) break;
            if (std::find(visited.begin(), visited.end(), at) != visited.end()) break;
            g->shadow = false;
            visited.push_back(at);
            at = (*at)[g->gravityDirection];
        }
        // A generator's own cell counts as lit even under an obstacle.
        if (start->slotGravity) start->slotGravity->shadow = false;
    }
}

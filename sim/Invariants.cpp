/*
 * Checks the board after a frame and describes the first broken rule, or returns an empty string.
 * Check looks at the links between cells and chips, then jelly, moss, the busy and gravity lists,
 * and last the cells left empty. Rules about change compare the board with what the checker
 * remembered from the previous call, so one checker must follow one game frame by frame. A failed
 * check returns early and leaves later memories as they were, so checking should end there.
 */
#include "sim/Invariants.h"

#include <set>

#include "board/Slot.h"
#include "board/Utils.h"
#include "chips/Chip.h"
#include "engine/Scene.h"
#include "session/SessionAssistant.h"

namespace sim {

namespace {

std::string Cell(const Slot* s) {
    return "(" + std::to_string(s->x()) + "," + std::to_string(s->y()) + ")";
}

}  // namespace

// Compares moss with the last frame and replaces the memory only when all is well. On the first
// frame of a board the memory is empty, so no cell counts as grown.
std::string InvariantChecker::CheckMoss(const std::vector<Slot*>& slots) {
    std::map<std::pair<int, int>, bool> moss;
    std::vector<const Slot*> grown;
    for (const Slot* s : slots) {
        const auto key = std::make_pair(s->x(), s->y());
        const bool has = s->HasMoss();
        moss[key] = has;
        if (has && s->chip()) return "cell " + Cell(s) + " holds a chip under moss";
        // A cell seen for the first time is being built, not grown onto.
        if (auto old = moss_.find(key); has && old != moss_.end() && !old->second)
            grown.push_back(s);
    }
    if (!grown.empty()) {
        if (grown.size() > 1)
            return "moss grew onto " + std::to_string(grown.size()) + " cells at once";
        const Slot* g = grown.front();
        bool beside = false;
        // Neighbours are looked up in the last frame's moss, not in the new map, because the moss
        // that spread must have been there before the growth.
        for (Side side : Utils::straightSides)
            if (const Slot* n = (*g)[side])
                if (auto old = moss_.find({n->x(), n->y()}); old != moss_.end() && old->second)
                    beside = true;
        if (!beside) return "moss grew onto cell " + Cell(g) + ", beside no moss";
        const SessionAssistant* session = SessionAssistant::main;
        // Differing counters mean that moss was broken since the earlier count was taken, and such
        // a move must not let it grow.
        if (session && session->mossBroken != session->mossBrokenBefore)
            return "moss grew onto cell " + Cell(g) + " in a move that broke some";
    }
    moss_ = std::move(moss);
    return {};
}

std::string InvariantChecker::Check(const engine::Scene& scene, float dt) {
    const std::vector<Slot*> slots = Slot::AllLive();
    // Cells are checked against their chips here, and chips against their cells further down; both
    // directions are needed. A chip held by two cells can name only one of them, so the other
    // fails here.
    for (const Slot* s : slots) {
        const Chip* c = s->chip();
        if (!c) continue;
        if (c->slot.get() != s)
            return "the chip in cell " + Cell(s) + " names " +
                   (c->slot ? "cell " + Cell(c->slot.get()) : std::string("no cell"));
    }
    // Coats and moss remembered from another board would look like growth on this one, so they are
    // dropped when the links change.
    if (board_ != Slot::linksVersion) {
        jelly_.clear();
        moss_.clear();
    }
    board_ = Slot::linksVersion;
    std::map<std::pair<int, int>, int> jelly;
    for (const Slot* s : slots) {
        const auto key = std::make_pair(s->x(), s->y());
        if (s->jelly < 0 || s->jelly > 2)
            return "cell " + Cell(s) + " has " + std::to_string(s->jelly) + " coats of jelly";
        if ((s->jelly > 0) != static_cast<bool>(s->jellyArt))
            return "the jelly of cell " + Cell(s) +
                   (s->jelly > 0 ? " is not drawn" : " stays drawn");
        // Going from 2 coats to 1 passes, while 1 to 2 is reported; a cell not seen before has
        // nothing to compare with.
        if (auto old = jelly_.find(key); old != jelly_.end() && s->jelly > old->second)
            return "the jelly of cell " + Cell(s) + " grew from " + std::to_string(old->second) +
                   " to " + std::to_string(s->jelly) + " coats";
        jelly[key] = s->jelly;
    }
    jelly_ = std::move(jelly);
    if (std::string broken = CheckMoss(slots); !broken.empty()) return broken;

    const std::vector<Chip*> chips = scene.FindObjectsOfType<Chip>(true);
    for (const Chip* c : chips) {
        const Slot* s = c->slot.get();
        if (s && s->chip() != c)
            return "a chip names cell " + Cell(s) + ", which holds " +
                   (s->chip() ? "another chip" : std::string("none"));
    }

    // The lists are copied into sets so that each chip can be looked up quickly. The loops below
    // then test both ways: a listed chip must have the matching flag, and a flagged chip must be
    // listed.
    const std::vector<Chip*> busy = Chip::busyList.live();
    const std::vector<Chip*> blockers = Chip::gravityBlockers.live();
    const std::set<const Chip*> busySet(busy.begin(), busy.end());
    const std::set<const Chip*> blockerSet(blockers.begin(), blockers.end());
    for (const Chip* c : busy)
        if (!c->busy()) return "the busy list holds a chip that is not busy";
    for (const Chip* c : blockers)
        if (c->gravity()) return "the gravity list holds a chip whose gravity is on";
    for (const Chip* c : chips) {
        if (c->busy() && !busySet.count(c)) return "a busy chip is missing from the busy list";
        if (!c->gravity() && !blockerSet.count(c))
            return "a chip without gravity is missing from the gravity list";
    }

    // Ten seconds of a quiet board with an open cell still empty: nothing will fill it.
    const bool quiet = busy.empty() && blockers.empty();
    // Built anew each frame, so a cell that is filled or blocked drops out and starts from zero
    // when it next empties.
    std::map<std::pair<int, int>, float> next;
    for (const Slot* s : slots) {
        if (s->chip() || s->block) continue;
        const auto key = std::make_pair(s->x(), s->y());
        float& t = next[key];
        auto old = emptyFor_.find(key);
        // Any busy chip or gravity blocker resets the time to 0. With frames of 0.5 s, the
        // twentieth quiet one reaches 10 and passes; the twenty-first makes 10.5 and is reported.
        t = quiet ? (old != emptyFor_.end() ? old->second : 0) + dt : 0;
        if (t > kEmptyCellSeconds)
            return "cell " + Cell(s) + " stayed empty through " +
                   std::to_string(static_cast<int>(kEmptyCellSeconds)) + " s of a quiet board";
    }
    emptyFor_ = std::move(next);
    return {};
}

}  // namespace sim

// The moss's turn: after a move that broke none of it, once the board has come
// to rest, moss grows onto one neighbouring cell. Swaps wait for it, so each
// move has its turn and the draw falls on the same frame in every replay.

#include "board/Moss.h"
#include "board/Slot.h"
#include "board/Utils.h"
#include "chips/Chip.h"
#include "engine/Random.h"
#include "engine/Time.h"
#include "session/SessionAssistant.h"

namespace {
// The board must stay at rest this long: a generator may still be about to
// drop a chip into a cell a match emptied.
constexpr float kRestSeconds = 0.25f;
}  // namespace

void SessionAssistant::MoveMade() {
    if (Slot::MossLeft() > 0) spreadDue = true;
}

engine::FrameTask SessionAssistant::SpreadingRoutine() {
    for (;;) {
        co_await engine::WaitUntil([this] { return spreadDue; });
        for (float rested = 0; rested < kRestSeconds;) {
            co_await engine::NextFrame();
            const bool rests = isPlaying && !swaping && Chip::busyList.empty() &&
                               Chip::gravityBlockers.empty() && FindSolutions().empty();
            rested = rests ? rested + engine::Time::deltaTime() : 0;
        }
        // A won level has nothing more to grow for.
        if (mossBroken == mossBrokenBefore && !reachedTheTarget) SpreadMoss();
        spreadDue = false;
    }
}

Slot* SessionAssistant::SpreadMoss() {
    const std::vector<Slot*> targets = Slot::MossSpreadTargets();
    if (targets.empty()) return nullptr;
    Slot* cell = targets[static_cast<std::size_t>(
        engine::Random::Rules().Range(0, static_cast<int>(targets.size())))];
    // The moss it grows from: its first neighbour with moss.
    const Slot* from = nullptr;
    for (Side side : Utils::straightSides)
        if (const Slot* n = (*cell)[side]; !from && n && n->HasMoss()) from = n;
    if (!Moss::GrowOnto(cell, from)) return nullptr;
    // The board's moves have changed.
    eventCount += 1;
    return cell;
}

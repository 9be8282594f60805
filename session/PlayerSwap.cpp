// The player's swap of two neighbouring chips, the plain exchange, and bomb mixes.

#include <any>
#include <cmath>

#include "board/EasingFunctions.h"
#include "board/Slot.h"
#include "chips/Chip.h"
#include "content/AudioAssistant.h"
#include "content/ProjectParameters.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "session/BoardView.h"
#include "session/SessionAssistant.h"

namespace {

// Greatest sideways offset of a chip on its way, and the factor of its arc.
constexpr float kArcHeight = 0.2f;
constexpr float kArcFactor = 3.14f;
// Game time after a mix starts before its move is counted.
constexpr double kMixDelay = 0.3;

// Owns the session's `swaping` flag for one swap task. The task hands it back
// itself when it ends; when the task is stopped from outside (the session's
// tasks stopped by a new session or a quit) the coroutine frame is destroyed
// with this guard in it, and the flag goes with it instead of staying set.
class SwapingFlag {
  public:
    explicit SwapingFlag(SessionAssistant* session) : session_(session) {}
    SwapingFlag(const SwapingFlag&) = delete;
    SwapingFlag& operator=(const SwapingFlag&) = delete;
    ~SwapingFlag() { Set(false); }

    void Set(bool on) {
        if (on == held_) return;
        held_ = on;
        if (SessionAssistant* s = session_.get()) s->swaping = on;
    }

  private:
    engine::Ref<SessionAssistant> session_;
    bool held_ = false;
};

// Where a chip stands at eased progress e of its way from `from` to `to`,
// pushed sideways by `offset`.
engine::Vector3 OnTheWay(engine::Vector3 from, engine::Vector3 to, float e,
                         engine::Vector3 offset) {
    return engine::Vector3::Lerp(from, to, e) + offset;
}

// A chip that has just changed cells stands on its new cell's centre; this
// keeps rounding in the world placement from leaving it a hair off the centre,
// which would make it unmatchable while the board is busy.
void Settle(Chip* c) {
    c->transform().localPosition = engine::Vector3::zero();
}

int Count(const std::optional<Solution>& s) {
    return s ? s->count : 0;
}

// The chips of the line and of the square match at `cell`, the swap's two cells
// reading the board once.
int MatchedAt(BoardView& view, const Slot* cell) {
    const int i = view.IndexOf(cell);
    if (i == BoardView::kNone) return 0;
    return Count(MatchLine(view, static_cast<std::size_t>(i))) +
           Count(MatchSquare(view, static_cast<std::size_t>(i)));
}

}  // namespace

void Chip::Swap(Chip* chip, Side side) {
    // While the board is being built the session is switched off: a drag then
    // makes no move, and says nothing.
    if (!chip || !SessionAssistant::main || !SessionAssistant::main->isActiveAndEnabled()) return;
    Slot* cell = chip->slot.get();
    if (!cell) return;
    Slot* neighbour = (*cell)[side];
    if (!neighbour) return;
    SessionAssistant* session = SessionAssistant::main;
    if (session->selectedBooster == Booster::FreeSwap)
        session->FreeSwap(chip, neighbour->chip());
    else
        session->SwapByPlayer(chip, neighbour->chip(), false, false);
}

void SessionAssistant::SwapByPlayer(Chip* a, Chip* b, bool onlyForMatching, bool byAI) {
    StartTask(SwapByPlayerRoutine(a, b, onlyForMatching, byAI));
}

void SessionAssistant::SwapByPlayer(const Move& move, bool onlyForMatching, bool byAI) {
    Slot* from = Slot::GetSlot(move.from);
    Slot* to = Slot::GetSlot(move.to);
    Chip* a = from ? from->chip() : nullptr;
    Chip* b = to ? to->chip() : nullptr;
    if (a && b) SwapByPlayer(a, b, onlyForMatching, byAI);
}

engine::FrameTask SessionAssistant::SwapByPlayerRoutine(engine::Ref<Chip> a, engine::Ref<Chip> b,
                                                        bool onlyForMatching, bool byAI,
                                                        bool free) {
    if (!isPlaying) co_return;
    if (!iteraction && !byAI) co_return;
    if (onHold) co_return;
    if (swaping) co_return;
    if (spreadDue) co_return;
    if (!a || !b) co_return;
    if (a->destroying || b->destroying) co_return;
    if (!Chip::busyList.empty()) co_return;
    Slot* cellA = a->slot.get();
    Slot* cellB = b->slot.get();
    // A chip out of any cell has nowhere to be swapped from.
    if (!cellA || !cellB) co_return;
    if (cellA->block || cellB->block) co_return;
    if (movesCount <= 0) co_return;
    if (free && !CanUseBooster(Booster::FreeSwap)) co_return;
    if (guidedMove && !byAI) {
        const int2 from = guidedMove->from, to = guidedMove->to;
        const bool guided = (cellA->coord == from && cellB->coord == to) ||
                            (cellA->coord == to && cellB->coord == from);
        if (!guided) co_return;
    }
    // A move ends the hint at once.
    EndHint();
    chainStep = 0;
    mossBrokenBefore = mossBroken;
    if (free) SpendBooster(Booster::FreeSwap, cellA);

    std::optional<Mix> mix;
    if (const Mix* m = Mix::FindMix(a->chipType, b->chipType)) mix = *m;
    int move = 0;
    SwapingFlag flag(this);
    flag.Set(true);
    const engine::Vector3 posA = cellA->transform().position();
    const engine::Vector3 posB = cellB->transform().position();
    float progress = 0;
    const engine::Vector3 normal =
        cellA->x() == cellB->x() ? engine::Vector3(1, 0, 0) : engine::Vector3(0, 1, 0);
    a->setBusy(true);
    b->setBusy(true);
    const float duration = ProjectParameters::Current().swap_duration;

    auto release = [&] {
        for (Chip* c : {a.get(), b.get()})
            if (c && !c->destroying) c->setBusy(false);
        flag.Set(false);
    };
    auto arc = [&](float e) { return normal * (std::sin(e * kArcFactor) * kArcHeight); };

    while (progress < duration) {
        if (!a || !b) {
            release();
            co_return;
        }
        const float e = EasingFunctions::easeInOutQuad(progress / duration);
        a->transform().setPosition(OnTheWay(posA, posB, e, arc(e)));
        if (!mix) b->transform().setPosition(OnTheWay(posB, posA, e, -arc(e)));
        progress += engine::Time::deltaTime();
        co_await engine::NextFrame();
    }
    // A chip destroyed in the last frame of the way reads as gone only now.
    if (!a || !b) {
        release();
        co_return;
    }

    a->transform().setPosition(posB);
    if (!mix) b->transform().setPosition(posA);
    a->movementID = lastMovementId + 1;
    b->movementID = lastMovementId + 2;
    lastMovementId += 2;

    if (mix) {
        flag.Set(false);
        a->setBusy(false);
        b->setBusy(false);
        MixChips(a.get(), b.get());
        co_await engine::WaitSeconds(kMixDelay);
        // A free swap is no move: it uses none, and the moss has no turn after it.
        if (!free) {
            movesCount -= 1;
            MoveMade();
        }
        co_return;
    }

    engine::Ref<Slot> slotA = a->slot;
    engine::Ref<Slot> slotB = b->slot;
    if (!slotA || !slotB) {
        release();
        co_return;
    }
    slotB->setChip(a.get());
    slotA->setChip(b.get());
    Settle(a.get());
    Settle(b.get());
    move = 1;

    BoardView& view = SearchView();
    view.Read();
    const int total = MatchedAt(view, slotA.get()) + MatchedAt(view, slotB.get());

    if (total == 0 && !onlyForMatching && !free) {
        AudioAssistant::Shot("SwapFailed");
        // Back along the other side of the path.
        while (progress > 0) {
            if (!a || !b) {
                release();
                co_return;
            }
            const float e = EasingFunctions::easeInOutQuad(progress / duration);
            a->transform().setPosition(OnTheWay(posA, posB, e, -arc(e)));
            b->transform().setPosition(OnTheWay(posB, posA, e, arc(e)));
            progress -= engine::Time::deltaTime();
            co_await engine::NextFrame();
        }
        if (!a || !b || !slotA || !slotB) {
            release();
            co_return;
        }
        a->transform().setPosition(posA);
        b->transform().setPosition(posB);
        a->movementID = GetMovementID();
        b->movementID = GetMovementID();
        slotB->setChip(b.get());
        slotA->setChip(a.get());
        Settle(a.get());
        Settle(b.get());
        move = 0;
    } else {
        AudioAssistant::Shot("SwapSuccess");
    }

    if (!byAI && move && !free) {
        movesCount -= move;
        MoveMade();
    }
    eventCount += 1;
    a->setBusy(false);
    b->setBusy(false);
    flag.Set(false);
}

void SessionAssistant::Swap(Chip* a, Chip* b) {
    if (!a || !b || a == b) return;
    Slot* cellA = a->slot.get();
    Slot* cellB = b->slot.get();
    // Both chips must stand in cells to trade them.
    if (!cellA || !cellB) return;
    if (cellA->block || cellB->block) return;
    a->movementID = lastMovementId + 1;
    b->movementID = lastMovementId + 2;
    lastMovementId += 2;
    cellB->setChip(a);
    cellA->setChip(b);
}

void SessionAssistant::MixChips(Chip* a, Chip* b) {
    if (!a || !b) return;
    const Mix* mix = Mix::FindMix(a->chipType, b->chipType);
    if (!mix) return;
    const std::string function = mix->function;
    Chip* target = nullptr;
    if (b->chipType == mix->pair.a)
        target = b;
    else if (a->chipType == mix->pair.a)
        target = a;
    if (!target) {
        engine::Log::Error("It can't be mixed, because there is no target chip");
        return;
    }
    // Both bombs are used up where they stood, though neither is destroyed there.
    for (Chip* used : {a, b}) {
        if (Slot* cell = used->slot.get()) cell->PeelJelly();
        ChipCollected(*used);
    }
    if (Slot* cell = b->slot.get()) cell->setChip(target);
    Chip* other = target == a ? b : a;
    other->HideChip(false);
    target->gameObject()->SendMessage(function, std::any(other));
}

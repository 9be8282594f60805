/*
 * Holds a piece's state on the board, from set-up to removal, and rates it for the move search.
 * Changes of busy and gravity go through setters that keep the static lists in step with the
 * flags. A piece leaves either by DestroyChip, which lets its kind play out its destruction, or by
 * HideChip, which frees the cell and shrinks the piece away; `destroying` keeps the two from
 * overlapping.
 */
#include "chips/Chip.h"

#include <algorithm>

#include "board/Slot.h"
#include "board/Utils.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "session/SessionAssistant.h"

engine::RefList<Chip> Chip::busyList;
engine::RefList<Chip> Chip::gravityBlockers;
const std::array<std::string, Chip::colorCount> Chip::chipTypes{"Red",    "Green",  "Blue",
                                                                "Yellow", "Purple", "Orange"};

const std::string& Chip::ColorName(int id) {
    return chipTypes[static_cast<std::size_t>(std::clamp(id, 0, colorCount - 1))];
}

// The cell, the busy and gravity flags, `logic` and `anim` are left at their defaults. A copied
// busy flag would have no entry in busyList, and a copied `logic` would point at the original's
// component.
Chip::Chip(const Chip& o)
    : engine::ComponentOf<Chip>(o),
      IAnimateChip(o),
      chipType(o.chipType),
      id(o.id),
      powerId(o.powerId),
      move(o.move),
      destroyable(o.destroyable),
      movementID(o.movementID),
      impulse(o.impulse),
      velocity(o.velocity),
      destroying(o.destroying),
      lastPosition(o.lastPosition),
      zVector(o.zVector),
      onPress(o.onPress),
      onUnpress(o.onUnpress),
      clips_serialized(o.clips_serialized) {}

void Chip::Awake() {
    // Clips are registered before Play, which ignores a name the player does not hold.
    AnimationInitialize();
    SetUp();
    Play("Awake");
    StartTask(ChipPhysics());
}

void Chip::SetUp() {
    logic = GetComponent<IChipLogic>();
    if (!logic) {
        engine::Log::Error("chip \"" + gameObject()->name + "\" has no kind component");
        return;
    }
    chipType = logic->GetChipType();
}

void Chip::OnDestroy() {
    // Both calls take the chip off its static list, so a destroyed chip cannot hold up the board
    // or stop gravity.
    setBusy(false);
    setGravity(true);
}

void Chip::setBusy(bool value) {
    // Returning on an unchanged value keeps a chip from being listed twice.
    if (_busy == value) return;
    _busy = value;
    if (value)
        busyList.push_back(this);
    else
        busyList.remove(this);
}

void Chip::setGravity(bool value) {
    if (_gravity == value) return;
    _gravity = value;
    if (value)
        gravityBlockers.remove(this);
    else
        gravityBlockers.push_back(this);
}

bool Chip::RestsInItsCell() const {
    // Asked while something is moving: only such a chip can match then.
    Slot* s = slot.get();
    if (!s) return false;
    if (!(transform().position() == s->transform().position())) return false;
    for (Side side : Utils::straightSides) {
        Slot* n = (*s)[side];
        // A neighbour that is missing, blocked, shadowed or filled is passed over; a single open,
        // empty one means the chip is not at rest.
        if (!n || n->block || n->GetShadow() || n->chip()) continue;
        return false;
    }
    return true;
}

int Chip::GetPotencial() {
    int potencial = 1;
    // The searches ask this for every chip of every match they find: the list
    // is kept between calls (a call made while it is in use gets its own).
    static std::vector<Chip*> kept;
    static bool inUse = false;
    std::vector<Chip*> own;
    std::vector<Chip*>& stack = inUse ? own : kept;
    const bool usingKept = !inUse;
    inUse = true;
    stack.clear();
    GetDangeredChips(stack);
    const int weight = logic ? logic->GetPotencial() : 0;
    for (Chip* c : stack) {
        // With a kind weight of 2, two endangered chips and one blocked neighbour beside one of
        // them, the result is 1 + 2 + 2 + 10 = 15.
        potencial += weight;
        Slot* cell = c->slot.get();
        if (!cell) continue;
        for (Side side : Utils::straightSides) {
            Slot* n = Slot::GetSlot(cell->coord + side);
            if (n && n->block) potencial += 10;
        }
    }
    // Only the call that took the shared list releases it; a nested call doing so would let
    // another clear the list while the outer loop still reads it.
    if (usingKept) inUse = false;
    return potencial;
}

int Chip::GetPotencial(int /*i*/) {
    return logic ? logic->GetPotencial() : 0;
}

std::vector<Chip*>& Chip::GetDangeredChips(std::vector<Chip*>& stack) {
    // A chip already listed returns at once, which ends the walk when two chips endanger each
    // other.
    for (Chip* c : stack)
        if (c == this) return stack;
    if (!logic) {
        stack.push_back(this);
        return stack;
    }
    return logic->GetDangeredChips(stack);
}

void Chip::ParentRemove() {
    if (Slot* s = slot.get()) {
        s->setChip(nullptr);
        slot = nullptr;
    }
}

void Chip::DestroyChip() {
    if (!destroyable || destroying) return;
    // A block on the cell takes the hit and the chip stays, with `destroying` still false so that
    // a later hit can destroy it.
    if (Slot* s = slot.get(); s && s->block) {
        s->block->BlockCrush(false);
        return;
    }
    // Set before the task starts, so a second DestroyChip or HideChip during the destruction
    // returns at its guard.
    destroying = true;
    engine::Ref<Slot> at = slot;
    StartTask(DestroyChipRoutine());
    // A bomb that refuses in its birth event has cleared the flag by now; one
    // that goes off may already have left its cell, hence the cell noted first.
    if (!destroying) return;
    if (at) at->PeelJelly();
    if (SessionAssistant::main) SessionAssistant::main->ChipCollected(*this);
}

void Chip::HideChip(bool /*collection*/) {
    if (destroying) return;
    destroying = true;
    // The cell is freed before the shrinking starts, so it does not wait for the animation.
    ParentRemove();
    StartTask(HidingRoutine());
}

// Shrinks the chip but leaves the object and its cell link in place, unlike HideChip; Reset
// restores the size.
void Chip::Minimize() {
    StartTask(MinimizingRoutine());
}

void Chip::Reset() {
    transform().localScale = engine::Vector3::one();
    movementID = 0;
    impulse = engine::Vector3::zero();
    destroying = false;
    transform().localEulerAngles = engine::Vector3::zero();
}

engine::FrameTask Chip::DestroyChipRoutine() {
    if (logic) co_await logic->Destroying();
    // A bomb refusing destruction in its birth event has cleared the flag.
    if (destroying) gameObject()->scene().Destroy(gameObject());
}

engine::FrameTask Chip::HidingRoutine() {
    co_await MinimizingRoutine();
    gameObject()->scene().Destroy(gameObject());
}

engine::FrameTask Chip::MinimizingRoutine() {
    for (;;) {
        engine::Vector3& scale = transform().localScale;
        scale = engine::Vector3::MoveTowards(scale, engine::Vector3::zero(),
                                             6 * engine::Time::deltaTime());
        if (scale.x == 0) co_return;
        co_await engine::NextFrame();
    }
}

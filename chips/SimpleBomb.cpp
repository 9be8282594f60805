/*
 * Runs the area bomb's two endings as frame tasks. Destroying hits the cells around the bomb and
 * then frees its own cell, while SimpleMixRoutine clears a diamond and leaves by hiding. Both take
 * their centre from the chip's slot at the moment of the hit, so the chip must still be in its
 * cell then. Chips that are hit go through DestroyChip, which lets other bombs go off in turn.
 */
#include "chips/SimpleBomb.h"

#include <algorithm>
#include <cstdlib>

#include "board/FieldAssistant.h"
#include "board/LevelProfile.h"
#include "board/Slot.h"
#include "board/Utils.h"
#include "chips/AnimationAssistant.h"
#include "chips/Chip.h"
#include "content/AudioAssistant.h"
#include "content/ContentAssistant.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "session/SessionAssistant.h"

namespace {

void Explode(engine::Vector3 center, float radius, float force) {
    if (AnimationAssistant::main) AnimationAssistant::main->Explode(center, radius, force);
}

void HitBlock(int2 coord, bool force) {
    if (FieldAssistant::main) FieldAssistant::main->BlockCrush(coord, false, force);
}

}  // namespace

void SimpleBomb::Awake() {
    SetUp("CreateBomb");
}

std::vector<Chip*>& SimpleBomb::GetDangeredChips(std::vector<Chip*>& stack) {
    Chip* self = chip();
    if (!self) return stack;
    // Listed before the neighbours are asked, so that a neighbouring bomb leading back here finds
    // this chip in the stack and the recursion ends.
    if (std::find(stack.begin(), stack.end(), self) == stack.end()) stack.push_back(self);
    if (Slot* s = self->slot.get())
        for (Side side : Utils::allSides)
            if (Slot* n = (*s)[side]; n && n->chip()) n->chip()->GetDangeredChips(stack);
    return stack;
}

engine::FrameTask SimpleBomb::Destroying() {
    Chip* self = BeginDestroying();
    if (!self) co_return;
    co_await engine::WaitSeconds(0.1);

    self->Play("Destroying");
    AudioAssistant::Shot("BombCrush");
    co_await engine::WaitSeconds(0.05);

    Explode(self->transform().position(), 5, 10);
    co_await engine::NextFrame();

    // Must come before ParentRemove frees the cell, because the neighbours are found from the
    // chip's slot. The coordinate is copied first, so the loop does not depend on the slot while
    // chips are being destroyed.
    if (Slot* s = self->slot.get()) {
        const int2 origin = s->coord;
        for (Side side : Utils::allSides) NeighborMustDie(origin + Utils::SideOffset(side));
    }
    co_await engine::WaitSeconds(0.1);

    self->ParentRemove();
    // The chip is no longer busy once its cell is free, though its object stays until the clip has
    // played out.
    self->setBusy(false);
    while (self->IsPlaying("Destroying")) co_await engine::NextFrame();
    gameObject()->scene().Destroy(gameObject());
}

// Takes the chip first and the obstacle second, the reverse of Crush. Coordinates without a slot
// are skipped, which covers a bomb at the board's edge.
void SimpleBomb::NeighborMustDie(int2 coord) {
    Slot* s = Slot::GetSlot(coord);
    if (!s) return;
    if (Chip* c = s->chip()) {
        c->SetScore(0.3f);
        c->DestroyChip();
    }
    HitBlock(coord, false);
}

void SimpleBomb::Crush(int2 coord) {
    HitBlock(coord, true);
    if (Slot* s = Slot::GetSlot(coord))
        if (Chip* c = s->chip()) {
            c->SetScore(0.3f);
            c->DestroyChip();
        }
}

void SimpleBomb::SimpleMix(Chip* secondary) {
    StartTask(SimpleMixRoutine(secondary));
}

engine::FrameTask SimpleBomb::SimpleMixRoutine(engine::Ref<Chip> /*secondary*/) {
    Chip* self = chip();
    if (!self) co_return;
    self->setBusy(true);
    // Its own blast must not destroy it: it leaves by hiding at the end.
    self->destroyable = false;
    NextEvent();

    PlayEffect("SimpleMixEffect", *self);

    AudioAssistant::Shot("BombCrush");
    // Every bomb the mix reaches goes off, even one born earlier in this event.
    NextEvent();
    self->Minimize();
    NextEvent();

    if (Slot* s = self->slot.get()) {
        const int2 origin = s->coord;
        // Without a level profile both sizes are 0 and the loops hit nothing.
        const int width = LevelProfile::main ? LevelProfile::main->width : 0;
        const int height = LevelProfile::main ? LevelProfile::main->height : 0;
        // Cells are chosen by the sum of their column and row distances: an offset of (2, 1) gives
        // 3 and is hit, (2, 2) gives 4 and is not. The bomb's own cell is at distance 0 and is
        // included.
        for (int x = 0; x < width; ++x)
            for (int y = 0; y < height; ++y)
                if (std::abs(x - origin.x) + std::abs(y - origin.y) <= 3) Crush(int2(x, y));
    }
    Explode(self->transform().position(), 5, 30);
    co_await engine::WaitSeconds(0.6);

    self->setBusy(false);
    while (self->IsPlaying()) co_await engine::NextFrame();
    LeaveAfterMix(*self);
}

// Returns false for a name it does not know, so the caller can tell that nothing was run.
bool SimpleBomb::Invoke(std::string_view operation, const std::any& argument) {
    if (operation != "SimpleMix") return false;
    SimpleMix(MixPartner(argument));
    return true;
}

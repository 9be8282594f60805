/*
 * Checks each frame whether the drop has come to rest on an exit, then counts it and hides its
 * chip; destruction is left to the plain chip's routine.
 */
#include "chips/SugarDrop.h"

#include "board/Slot.h"
#include "chips/Chip.h"
#include "chips/SimpleChip.h"
#include "engine/GameObject.h"
#include "session/SessionAssistant.h"

Chip* SugarDrop::chip() {
    return _chip.Get(*this);
}

engine::FrameTask SugarDrop::Destroying() {
    return SimpleChip::PlainDestruction(chip());
}

std::vector<Chip*>& SugarDrop::GetDangeredChips(std::vector<Chip*>& stack) {
    // A bomb's reach passes over a drop without harming it.
    return stack;
}

void SugarDrop::Update() {
    SessionAssistant* session = SessionAssistant::main;
    Chip* c = chip();
    if (!session || !session->isPlaying || !c || c->destroying || c->busy()) return;
    Slot* s = c->slot.get();
    if (!s || !s->sugarDropSlot) return;
    // A falling drop may already belong to the exit's slot, so it is collected only when its
    // position matches the slot's.
    if ((c->transform().position() - s->transform().position()).magnitude() >= 0.00001f) return;
    session->SugarDropCollected();
    c->HideChip(false);
}

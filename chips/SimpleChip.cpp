/*
 * Carries out the plain destruction, which needs nothing but the chip and so can be lent to other
 * kinds.
 */
#include "chips/SimpleChip.h"

#include "chips/Chip.h"
#include "content/AudioAssistant.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"

Chip* SimpleChip::GetChip() {
    return _chip.Get(*this);
}

std::vector<Chip*>& SimpleChip::GetDangeredChips(std::vector<Chip*>& stack) {
    // Added without a search for duplicates: Chip::GetDangeredChips, through which the recursion
    // runs, stops at chips already listed.
    stack.push_back(GetChip());
    return stack;
}

engine::FrameTask SimpleChip::Destroying() {
    return PlainDestruction(GetChip());
}

engine::FrameTask SimpleChip::PlainDestruction(Chip* chip) {
    if (!chip) co_return;
    chip->setBusy(true);
    AudioAssistant::Shot("ChipCrush");
    co_await engine::WaitSeconds(0.1);
    // The cell is free from here on, before the clip has played.
    chip->ParentRemove();
    chip->setBusy(false);
    chip->Play("Destroying");
    while (chip->IsPlaying("Destroying")) co_await engine::NextFrame();
    // Comes last, since the loop above still asks the chip about its clip.
    chip->gameObject()->scene().Destroy(chip->gameObject());
}

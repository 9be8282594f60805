/*
 * Ends a plain chip in two stages: for 0.1 s it is busy and still holds its cell, then it leaves
 * the cell and only its clip and a burst are left to see before the object is destroyed.
 */
#include "chips/SimpleChip.h"

#include <algorithm>

#include "chips/Chip.h"
#include "chips/ParticleEffect.h"
#include "chips/ScoreBubble.h"
#include "content/AudioAssistant.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "session/SessionAssistant.h"

Chip* SimpleChip::GetChip() {
    return _chip.Get(*this);
}

std::vector<Chip*>& SimpleChip::GetDangeredChips(std::vector<Chip*>& stack) {
    stack.push_back(GetChip());
    return stack;
}

engine::FrameTask SimpleChip::Destroying() {
    return PlainDestruction(GetChip());
}

engine::FrameTask SimpleChip::PlainDestruction(Chip* chip) {
    if (!chip) co_return;
    chip->setBusy(true);
    // The match sound climbs a step with every round of a chain.
    const int step = SessionAssistant::main ? SessionAssistant::main->chainStep : 0;
    // Chain step 1 gives variant 0 and step 3 variant 2. Without the floor, step 0 would give -1,
    // which makes Shot pick a variant at random.
    AudioAssistant::Shot("ChipCrush", std::max(step - 1, 0));
    co_await engine::WaitSeconds(0.1);
    // The cell is free from here on, before the clip has played.
    chip->ParentRemove();
    chip->setBusy(false);
    chip->Play("Destroying");
    ParticleEffect::Burst("ClearBurst", chip->transform().position(),
                          chip->IsColored()
                              ? ScoreBubble::colors[static_cast<std::size_t>(chip->id)]
                              : engine::Color{0.85f, 0.85f, 0.9f, 1});
    while (chip->IsPlaying("Destroying")) co_await engine::NextFrame();
    chip->gameObject()->scene().Destroy(chip->gameObject());
}

/*
 * Common steps for bombs, from set-up at birth through going off to the end of a mix. SetUp gives
 * the chip its kind name and marks the birth event, which BeginDestroying checks through
 * RefusesAtBirth before it marks the chip busy.
 */
#include "chips/BombLogic.h"

#include "board/FieldAssistant.h"
#include "board/Slot.h"
#include "chips/Chip.h"
#include "content/AudioAssistant.h"
#include "content/ContentAssistant.h"
#include "engine/GameObject.h"
#include "engine/anim/AnimationPlayer.h"
#include "session/SessionAssistant.h"

void BombLogic::SetUp(const char* sound) {
    _chip = GetComponent<Chip>();
    if (Chip* c = _chip.get()) c->chipType = GetChipType();
    MarkBirth();
    AudioAssistant::Shot(sound);
}

Chip* BombLogic::BeginDestroying() {
    Chip* self = chip();
    if (!self || RefusesAtBirth(self)) return nullptr;
    self->setBusy(true);
    return self;
}

Chip* BombLogic::MixPartner(const std::any& argument) {
    // The pointer form of any_cast gives null for an empty or differently typed argument instead
    // of throwing; only an exact `Chip*` is accepted.
    const auto* c = std::any_cast<Chip*>(&argument);
    return c ? *c : nullptr;
}

void BombLogic::NextEvent() {
    if (SessionAssistant::main) SessionAssistant::main->EventCounter();
}

engine::GameObject* BombLogic::PlayEffect(const std::string& key, const Chip& at) {
    if (!ContentAssistant::main) return nullptr;
    engine::GameObject* effect = ContentAssistant::main->GetItem(key);
    if (!effect) return nullptr;
    if (engine::GameObject* folder = Slot::folder.get()) effect->SetParent(folder, true);
    effect->transform().setPosition(at.transform().position());
    if (auto* player = effect->GetComponent<engine::AnimationPlayer>()) player->Play();
    return effect;
}

void BombLogic::LeaveAfterMix(Chip& self) {
    // The hit comes before HideChip, which detaches the chip and so loses the cell's coordinates.
    if (Slot* s = self.slot.get())
        if (FieldAssistant::main) FieldAssistant::main->BlockCrush(s->coord, false, false);
    self.HideChip(false);
}

/*
 * Breaks and grows the moss obstacle. Either way the cell's state changes at once and the board's
 * shadow is worked out again, while a task plays the picture over the following frames.
 * Destruction ends by removing the object, Creeping by leaving it centred at full size.
 */
#include "board/Moss.h"

#include "board/FieldAssistant.h"
#include "board/Slot.h"
#include "board/SlotGravity.h"
#include "board/SlotSettings.h"
#include "chips/Chip.h"
#include "content/AudioAssistant.h"
#include "content/ContentAssistant.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "session/SessionAssistant.h"

namespace {
// How long the new moss takes to creep over from its neighbour.
constexpr float kCreepSeconds = 0.4f;
}  // namespace

void Moss::Initialize() {
    anim = GetComponent<engine::AnimationPlayer>();
}

void Moss::BlockCrush(bool /*force*/) {
    // The object outlives the hit while its animation plays, so a second hit must not count or
    // score again.
    if (destroying) return;
    destroying = true;
    if (SessionAssistant::main) SessionAssistant::main->mossBroken += 1;
    if (Slot* cell = slot.get()) {
        cell->SetScore(1);
        cell->block = nullptr;
    }
    // Reshading stops at a blocked cell, so the block has to be cleared first.
    SlotGravity::Reshading();
    StartTask(Destruction());
}

engine::FrameTask Moss::Destruction() {
    if (ContentAssistant::main && !crush_effect.empty())
        ContentAssistant::main->GetItem(crush_effect, transform().position());
    if (anim) anim->Play("MossDestroy");
    AudioAssistant::Shot("MossCrush");
    while (anim && anim->isPlaying()) co_await engine::NextFrame();
    gameObject()->scene().Destroy(gameObject());
}

Moss* Moss::GrowOnto(Slot* cell, const Slot* from) {
    if (!cell || cell->block) return nullptr;
    if (Chip* chip = cell->chip()) chip->HideChip();
    auto* moss = dynamic_cast<Moss*>(FieldAssistant::PlaceBlock(SlotSettings::kMoss, 0, cell));
    if (!moss) return nullptr;
    SlotGravity::Reshading();
    if (from)
        moss->StartTask(
            moss->Creeping(from->transform().position() - cell->transform().position()));
    AudioAssistant::Shot("MossSpread");
    return moss;
}

engine::FrameTask Moss::Creeping(engine::Vector3 offset) {
    // From a sliver at the edge it shares with its parent to the whole cell.
    engine::Transform& t = transform();
    for (float done = 0; done < kCreepSeconds; done += engine::Time::deltaTime()) {
        const float e = done / kCreepSeconds;
        // Fast at first, then slowing: e = 0.5 gives 0.75, which puts the picture at an eighth of
        // the offset and 0.8 of full size.
        const float grown = e * (2 - e);
        t.localPosition = offset * (0.5f * (1 - grown));
        t.localScale = engine::Vector3::one() * (0.2f + 0.8f * grown);
        co_await engine::NextFrame();
    }
    // The loop ends before drawing the final pose, so it is set exactly here.
    t.localPosition = engine::Vector3::zero();
    t.localScale = engine::Vector3::one();
}

/*
 * Counts hits on an obstacle against the session's event counter and turns the last one into its
 * removal. Initialize stores the current event, so an unforced hit counts only once the counter
 * has changed. The last hit detaches the obstacle from its cell first and leaves the object to a
 * task that ends with its destruction.
 */
#include "board/Block.h"

#include "board/Slot.h"
#include "board/SlotGravity.h"
#include "content/AudioAssistant.h"
#include "content/ContentAssistant.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "session/SessionAssistant.h"

namespace {
int CurrentEvent() {
    return SessionAssistant::main ? SessionAssistant::main->eventCount : 0;
}
}  // namespace

void Block::Initialize() {
    sr = GetComponent<engine::SpriteRenderer>();
    eventCountBorn = CurrentEvent();
    ShowLevel();
    anim = GetComponent<engine::AnimationPlayer>();
}

void Block::ShowLevel() {
    engine::SpriteRenderer* r = sr.get();
    if (r && level >= 0 && level < static_cast<int>(sprites.size()))
        r->sprite = sprites[static_cast<std::size_t>(level)];
}

void Block::BlockCrush(bool force) {
    if (destroying) return;
    if (eventCountBorn == CurrentEvent() && !force) return;  // this event has hit it already
    eventCountBorn = CurrentEvent();
    // Level 0 is still a standing obstacle: one at level 2 shows 1, then 0, and goes on the third
    // counted hit.
    level -= 1;
    if (level >= 0) {
        if (anim) anim->Play("BlockCrush");
        AudioAssistant::Shot("BlockHit");
        ShowLevel();
        return;
    }
    Slot* cell = slot.get();
    if (cell) {
        cell->SetScore(1);
        cell->block = nullptr;
    }
    SlotGravity::Reshading();
    StartTask(Destruction());
}

engine::FrameTask Block::Destruction() {
    destroying = true;
    if (ContentAssistant::main && !crush_effect.empty())
        ContentAssistant::main->GetItem(crush_effect, transform().position());
    if (anim) anim->Play("BlockDestroy");
    AudioAssistant::Shot("BlockCrush");
    while (anim && anim->isPlaying()) co_await engine::NextFrame();
    // Destroyed only after the animation has finished; with no animation there is no wait.
    gameObject()->scene().Destroy(gameObject());
}

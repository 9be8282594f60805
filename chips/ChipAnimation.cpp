#include <algorithm>
#include <cmath>

#include "chips/Chip.h"
#include "content/AudioAssistant.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "session/SessionAssistant.h"

// The chip's named clips, registered with the animation player on the chip
// object. Clip names come from the template; a name it does not supply is
// simply not played.

void Chip::AnimationInitialize() {
    anim = GetComponent<engine::AnimationPlayer>();
    // The player lists them by name, the first of two of a name kept.
    std::vector<const Clip*> listed;
    listed.reserve(clips_serialized.size());
    for (const Clip& c : clips_serialized)
        if (c.clip) listed.push_back(&c);
    std::stable_sort(listed.begin(), listed.end(),
                     [](const Clip* a, const Clip* b) { return a->name < b->name; });
    engine::AnimationPlayer* player = anim.get();
    for (std::size_t i = 0; i < listed.size(); ++i) {
        if (i > 0 && listed[i]->name == listed[i - 1]->name) {
            engine::Log::Warning("chip \"" + gameObject()->name + "\" lists the clip \"" +
                                 listed[i]->name + "\" twice; the first is kept");
            continue;
        }
        if (player) player->AddClip(listed[i]->clip, listed[i]->name);
    }
}

bool Chip::HasClip(const std::string& name) const {
    const engine::AnimationPlayer* player = anim.get();
    return player && player->HasClip(name);
}

void Chip::Play(const std::string& name) {
    if (HasClip(name)) anim->Play(name);
}

void Chip::Stop(const std::string& name) {
    if (HasClip(name)) anim->Stop(name);
}

bool Chip::IsPlaying(const std::string& name) const {
    return HasClip(name) && anim->IsPlaying(name);
}

bool Chip::IsPlaying() const {
    engine::AnimationPlayer* player = anim.get();
    return player && player->isPlaying();
}

void Chip::Complete(const std::string& name) {
    if (HasClip(name)) StartTask(CompleteRoutine(name));
}

engine::FrameTask Chip::CompleteRoutine(std::string name) {
    // Wait for the loop to come round near its start, so the clip stops on its
    // rest pose instead of freezing mid-cycle.
    for (;;) {
        engine::AnimationPlayer* player = anim.get();
        if (!player) co_return;
        float length = player->GetLength(name);
        if (length <= 0 || std::fmod(player->GetTime(name), length) <= 0.1f) break;
        co_await engine::NextFrame();
    }
    if (engine::AnimationPlayer* player = anim.get()) player->SetTime(name, 0);
    co_await engine::NextFrame();
    if (engine::AnimationPlayer* player = anim.get()) player->Stop(name);
}

void Chip::OnHit() {
    Play("Hit");
    AudioAssistant::Shot("ChipHit");
}

void Chip::Flashing(std::int32_t eventCount) {
    StartTask(FlashingUntil(eventCount));
}

engine::FrameTask Chip::FlashingUntil(std::int32_t eventCount) {
    Play("Flashing");
    while (SessionAssistant::main && SessionAssistant::main->eventCount == eventCount &&
           IsPlaying("Flashing"))
        co_await engine::NextFrame();
    // The task belongs to the chip, so reaching here means the chip still exists.
    if (IsPlaying("Flashing")) Complete("Flashing");
}

void Chip::StopFlashing() {
    if (!IsPlaying("Flashing")) return;
    engine::AnimationPlayer* player = anim.get();
    // Back on the rest pose in this frame, not when the loop comes round.
    player->SetTime("Flashing", 0);
    player->Sample();
    player->Stop("Flashing");
}

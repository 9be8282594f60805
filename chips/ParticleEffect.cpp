/*
 * Manages the short life of a particle object and makes coloured bursts on request. Start finds
 * the particle system first, because Kill, started right after, reads it to work out how long to
 * wait before destroying the object. Burst fetches a copy of a template, moves it under the slots'
 * folder if there is one, tints it and hands it back.
 */
#include "chips/ParticleEffect.h"

#include "board/Slot.h"
#include "content/ContentAssistant.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Scene.h"

void ParticleEffect::Start() {
    ps = GetComponent<engine::ParticleSystem>();
    if (engine::ParticleSystem* system = ps.get()) {
        system->sortingLayerName = sortingLayer;
        system->sortingOrder = sortingOrder;
    }
    if (killAfterLifetime) StartTask(Kill());
    // A parent given before this point is kept; only a loose object is moved under the board.
    if (!gameObject()->parent()) {
        if (engine::GameObject* slots = gameObject()->scene().FindByName("Slots"))
            gameObject()->SetParent(slots, true);
        else
            engine::Log::Warning("particle effect \"" + gameObject()->name +
                                 "\" has no parent and there is no board to attach it to");
    }
}

engine::FrameTask ParticleEffect::Kill() {
    engine::ParticleSystem* system = ps.get();
    // The longest a particle can live, so none is cut off.
    const double wait = system ? system->duration + system->startLifetime.max : 0.0;
    co_await engine::WaitSeconds(wait);
    gameObject()->scene().Destroy(gameObject());
}

engine::ParticleSystem* ParticleEffect::Burst(const std::string& key, engine::Vector3 position,
                                              engine::Color tint) {
    if (!ContentAssistant::main) return nullptr;
    auto* system = ContentAssistant::main->GetItem<engine::ParticleSystem>(key, position);
    if (!system) return nullptr;
    if (engine::GameObject* folder = Slot::folder.get())
        system->gameObject()->SetParent(folder, true);
    // From the tint to a paler one, so a burst sparkles rather than reads as one blot.
    system->startColor = tint;
    // Each channel goes halfway to 1: a tint of 0.3 gives 0.65, and a full channel stays 1.
    system->startColorMax = {tint.r + (1 - tint.r) * 0.5f, tint.g + (1 - tint.g) * 0.5f,
                             tint.b + (1 - tint.b) * 0.5f, 1};
    return system;
}

/*
 * Prepares a particle object once at its start: the drawing layer goes to the system, the removal
 * timer starts, and an object without a parent is hung under "Slots".
 */
#include "chips/ParticleEffect.h"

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
    if (!gameObject()->parent()) {
        if (engine::GameObject* slots = gameObject()->scene().FindByName("Slots"))
            gameObject()->SetParent(slots, true);
        else
            engine::Log::Warning("particle effect \"" + gameObject()->name +
                                 "\" has no parent and there is no board to attach it to");
    }
}

// The wait is worked out once: a duration of 1 s and a longest lifetime of 0.5 s give 1.5 s.
engine::FrameTask ParticleEffect::Kill() {
    engine::ParticleSystem* system = ps.get();
    // The longest a particle can live, so none is cut off.
    const double wait = system ? system->duration + system->startLifetime.max : 0.0;
    co_await engine::WaitSeconds(wait);
    gameObject()->scene().Destroy(gameObject());
}

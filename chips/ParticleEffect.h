#pragma once
// Sits on a particle-effect object: puts its particles on their drawing layer,
// removes the object once the particles are done, and attaches it to the board
// when nobody gave it a parent.

#include <cstdint>
#include <string>

#include "engine/Component.h"
#include "engine/FrameTask.h"
#include "engine/Ref.h"
#include "engine/render/ParticleSystem.h"

class ParticleEffect : public engine::ComponentOf<ParticleEffect> {
  public:
    engine::Ref<engine::ParticleSystem> ps;
    std::string sortingLayer = "Default";
    std::int32_t sortingOrder = 0;
    bool killAfterLifetime = true;

    void Start() override;
    // Waits the system's duration plus its particles' lifetime, then removes the object.
    engine::FrameTask Kill();

    // A copy of the effect template `key` on the board at `position`, its
    // particles tinted `tint`; null without the template.
    static engine::ParticleSystem* Burst(const std::string& key, engine::Vector3 position,
                                         engine::Color tint);
};

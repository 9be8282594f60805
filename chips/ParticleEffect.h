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
};

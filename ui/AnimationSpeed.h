#pragma once
// Plays its object's default clip from an offset into it, at a speed of its
// own, or by hand on real time so that it keeps moving while the game is paused.

#include <string>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/anim/AnimationPlayer.h"

class AnimationSpeed : public engine::ComponentOf<AnimationSpeed> {
  public:
    float speed = 1;
    // Where to start, as a fraction of the clip.
    float offset = 0;
    bool realTimeScale = false;
    engine::Ref<engine::AnimationPlayer> anim;
    std::string state;

    void Start() override;
    void Update() override;
};

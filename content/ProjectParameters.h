#pragma once
// The global tunables of play.

#include "engine/Component.h"

class ProjectParameters : public engine::ComponentOf<ProjectParameters> {
  public:
    static ProjectParameters* main;
    // main, or the start values below when there is none (tests that build no
    // parameters object): the one place the fallbacks live.
    static const ProjectParameters& Current();

    // Not read by the rules: 2 by 2 squares always match.
    bool square_combination = true;
    // World units per second squared, and the cap of the fall speed.
    float chip_acceleration = 20;
    float chip_max_velocity = 17;
    // Seconds a swap of two chips takes.
    float swap_duration = 0.2f;
    // Distance between neighbouring cell centres in world units.
    float slot_offset = 0.7f;
    // Music volume at a full music setting.
    float music_volume_max = 0.4f;
    // Bombs the end-of-level bonus places at most; the moves left after them
    // turn straight into points, so the bonus of a long level still ends.
    int bonus_bomb_limit = 30;

    void Awake() override { main = this; }
    void OnDestroy() override {
        if (main == this) main = nullptr;
    }
};

#pragma once
// Spins its object in the plane of the screen (about the viewing axis) at 100
// degrees per second of game time; it stands still while the game is paused.

#include "engine/Component.h"
#include "engine/Math.h"

class Rotate : public engine::ComponentOf<Rotate> {
  public:
    // World Euler angles, degrees.
    engine::Vector3 angle;

    void Start() override;
    void Update() override;
};

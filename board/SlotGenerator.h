#pragma once
// Makes new plain chips in its (empty) cell, at most one per `delay` seconds of
// game time, whenever the session manager is active.

#include "engine/Component.h"
#include "engine/Ref.h"

class Slot;
class Chip;

class SlotGenerator : public engine::ComponentOf<SlotGenerator> {
  public:
    engine::Ref<Slot> slot;
    // Declared; no operation uses it.
    engine::Ref<Chip> chip;
    // Game time of the last chip made; the first may come at once.
    float lastTime = -10;
    float delay = 0.15f;

    void Awake() override;
    void Update() override;
};

#pragma once
// Wobbles, pulses and sways its object by sine curves of real time, around the
// pose the object had when it was created (or at the last Recalculate).

#include "engine/Component.h"
#include "engine/Math.h"

class LinearAnimatior : public engine::ComponentOf<LinearAnimatior> {
  public:
    bool rotZ = false;
    float rotZampl = 0, rotZfreq = 0, rotZoffset = 1, rotZphase = 0, rotZvelocity = 0;
    bool sizeX = false;
    float sizeXampl = 0, sizeXfreq = 0, sizeXphase = 0, sizeXoffset = 1;
    bool sizeY = false;
    float sizeYampl = 0, sizeYfreq = 0, sizeYphase = 0, sizeYoffset = 1;
    bool posX = false;
    float posXampl = 0, posXfreq = 0, posXoffset = 1, posXvelocity = 0;
    bool posY = false;
    float posYampl = 0, posYfreq = 0, posYoffset = 1, posYvelocity = 0;
    engine::Vector3 z;

    // Centres the motion on the object's pose now.
    void Recalculate();

    void Awake() override;
    void Update() override;
};

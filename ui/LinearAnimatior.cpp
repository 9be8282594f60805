/*
 * Each frame sets the switched-on axes to a stored offset plus a sine of unscaled time, so errors
 * do not build up and the motion goes on while game time stands still. Awake takes the offsets
 * from the current pose.
 */
#include "ui/LinearAnimatior.h"

#include <cmath>

#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/Transform.h"

void LinearAnimatior::Awake() {
    Recalculate();
}

// Called in mid-swing, this makes the displaced pose the new centre.
void LinearAnimatior::Recalculate() {
    engine::Transform& t = transform();
    sizeXoffset = t.localScale.x;
    sizeYoffset = t.localScale.y;
    rotZoffset = t.localEulerAngles.z;
    posXoffset = t.localPosition.x;
    posYoffset = t.localPosition.y;
}

void LinearAnimatior::Update() {
    engine::Transform& tr = transform();
    const auto t = static_cast<float>(engine::Time::unscaledTime());
    // The rotation's phase is in seconds, as the frequency multiplies it; the scale phases below
    // are in radians.
    if (rotZ)
        tr.localEulerAngles = {
            0, 0, rotZoffset + std::sin(rotZfreq * (rotZphase + t)) * rotZampl + rotZvelocity * t};
    if (sizeX || sizeY) {
        z = tr.localScale;
        if (sizeX) z.x = sizeXoffset + std::sin(sizeXphase + sizeXfreq * t) * sizeXampl;
        if (sizeY) z.y = sizeYoffset + std::sin(sizeYphase + sizeYfreq * t) * sizeYampl;
        tr.localScale = z;
    }
    if (posX || posY) {
        z = tr.localPosition;
        if (posX) z.x = posXoffset + std::sin(posXfreq * t) * posXampl;
        if (posY) z.y = posYoffset + std::sin(posYfreq * t) * posYampl;
        tr.localPosition = z;
    }
}

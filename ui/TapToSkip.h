#pragma once
// "Tap to skip" over the board while a won level's end plays, until the tap.
// Sits on a holder and shows or hides its children, so it keeps running itself.

#include "engine/Component.h"

class TapToSkip : public engine::ComponentOf<TapToSkip> {
  public:
    void Update() override;
};

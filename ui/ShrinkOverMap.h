#pragma once
// The map's title bar at full size only while the map shows its bottom end;
// once the player moves up the road it shrinks towards the top edge, so it
// no longer covers the buttons and the castle at the end.

#include "engine/Component.h"

class ShrinkOverMap : public engine::ComponentOf<ShrinkOverMap> {
  public:
    // The size it shrinks to, and how far up the map (in map units) it gets there.
    float smallest = 0.55f;
    float over = 1.5f;

    void Update() override;
    // Its size with the map's camera that far above the bottom end.
    static float ScaleAt(float above, float smallest, float over);
};

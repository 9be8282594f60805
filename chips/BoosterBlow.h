#pragma once
// A booster's mark on the board where it was used (the hammer's swing, the
// free swap's sparkle): plays its one clip on game time and then goes.

#include "engine/Component.h"
#include "engine/FrameTask.h"

class BoosterBlow : public engine::ComponentOf<BoosterBlow> {
  public:
    void Start() override;

  private:
    engine::FrameTask Play();
};

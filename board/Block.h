#pragma once
// The game's obstacle: covers a cell, takes at most one unforced hit per board
// event (and every forced one), shows its level, and when used up scores, frees
// its cell, lets the shadows be worked out again and plays its end.

#include <string>
#include <vector>

#include "board/IBlock.h"
#include "engine/Ref.h"
#include "engine/anim/AnimationPlayer.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"

class Block : public engine::ComponentOf<Block, IBlock> {
  public:
    // The picture for each level: entry n is shown while `level` is n.
    std::vector<engine::Sprite> sprites;
    engine::Ref<engine::SpriteRenderer> sr;
    // The event of the last counted hit (at first, the event it was prepared in).
    int eventCountBorn = 0;
    engine::Ref<engine::AnimationPlayer> anim;
    bool destroying = false;
    // Template key of the effect shown where the obstacle is destroyed.
    std::string crush_effect;

    void BlockCrush(bool force) override;
    bool CanBeCrushedByNearSlot() override { return true; }
    void Initialize() override;
    bool CanItContainChip() override { return false; }
    int GetLevels() override { return 3; }

  private:
    void ShowLevel();
    engine::FrameTask Destruction();
};

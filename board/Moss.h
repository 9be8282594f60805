#pragma once
// Moss: it takes a whole cell, as a crate does, and one hit breaks it (a match
// beside it, a bomb's blast). Left alone it grows: after a move that broke none
// of it, the session has it creep onto one neighbouring cell
// (session/MossSpread.cpp), and the chip there shrinks away under it.

#include <string>

#include "board/IBlock.h"
#include "engine/FrameTask.h"
#include "engine/Math.h"
#include "engine/Ref.h"
#include "engine/anim/AnimationPlayer.h"

class Moss : public engine::ComponentOf<Moss, IBlock> {
  public:
    engine::Ref<engine::AnimationPlayer> anim;
    bool destroying = false;
    // Template key of the effect shown where the moss is broken.
    std::string crush_effect;

    void BlockCrush(bool force) override;
    bool CanBeCrushedByNearSlot() override { return true; }
    void Initialize() override;
    bool CanItContainChip() override { return false; }
    int GetLevels() override { return 1; }
    bool Spreads() const override { return !destroying; }

    // Covers `cell` with new moss grown from its neighbour `from`: the cell's
    // chip shrinks away at once and the moss is in place for the rules at
    // once; only its picture creeps over from `from`.
    static Moss* GrowOnto(Slot* cell, const Slot* from);

  private:
    engine::FrameTask Creeping(engine::Vector3 offset);
    engine::FrameTask Destruction();
};

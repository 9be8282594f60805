#pragma once
// The gravity data of a cell; every cell's object carries one (template "SlotEmpty").

#include "board/Side.h"
#include "engine/Component.h"
#include "engine/Ref.h"

class Chip;
class Slot;

class SlotGravity : public engine::ComponentOf<SlotGravity> {
  public:
    engine::Ref<Slot> slot;
    // The side towards which this cell's chip falls.
    Side gravityDirection = Side::Bottom;
    // The side from which this cell receives falling chips; set by Slot::Initialize.
    Side fallingDirection = Side::Null;
    // No generator can feed this cell by straight falling (computed by Reshading).
    bool shadow = false;

    void Awake() override;
    // Moves a resting chip of this cell on (GravityReaction).
    void Update() override;

    // Moves this cell's chip into the cell in the gravity direction if it is
    // free, or diagonally into a free cell in shadow when the way down is held
    // by a resting chip, an obstacle or a hole; also called by a moving chip as
    // it passes a cell centre.
    void GravityReaction();
    void SlideLeft();
    void SlideRight();
    // Marks in shadow every cell that no generator reaches by straight falling.
    static void Reshading();

  private:
    // The reaction for the cell and the chip it holds.
    void React(Slot& s, Chip& c);
    // Both diagonal slides, in a random order.
    void SlideEitherWay(const Slot& self);
    // Into the neighbour on `d`, around the corner by `s`.
    void Slide(Side d, Side s);
};

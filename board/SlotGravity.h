#pragma once
// The gravity data of a cell; every cell's object carries one (template "SlotEmpty").

#include "board/Side.h"
#include "engine/Component.h"
#include "engine/Ref.h"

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

    // The gravity rules. They are defined with the falling and sliding code, next
    // to the generators; nothing here calls them.
    void GravityReaction();
    void SlideLeft();
    void SlideRight();
    static void Reshading();
};

#pragma once
// What the bomb kinds share: the chip a bomb sits beside, its one clip, its
// setting up at birth, the start of its going off, the other chip of a mix and
// the effects a mix plays.

#include <any>
#include <string>
#include <vector>

#include "chips/IAnimateChip.h"
#include "chips/IBomb.h"
#include "chips/IChipLogic.h"
#include "engine/Ref.h"

class Chip;
namespace engine {
class GameObject;
}

class BombLogic : public IBomb, public IChipLogic, public IAnimateChip {
  public:
    engine::Ref<Chip> _chip;

    Chip* chip() override { return _chip.get(); }
    bool IsMatchable() override { return true; }
    std::vector<std::string> GetClipNames() override { return {"Destroying"}; }

  protected:
    // A bomb's Awake: finds its chip, notes the event of its birth and plays
    // `sound`.
    void SetUp(const char* sound);
    // The chip going off, busy from now on; none when there is no chip or the
    // request came in the event of the bomb's birth.
    Chip* BeginDestroying();
    // The other chip of a mix, as Invoke is given it; may be none.
    static Chip* MixPartner(const std::any& argument);
    // Moves the session to a later event, so the bombs reached from now on go
    // off even if they were born in the current one.
    static void NextEvent();
    // Plays the effect `key` on the board where `at` stands; returns it, or
    // none when there is no such effect.
    static engine::GameObject* PlayEffect(const std::string& key, const Chip& at);
    // The end of a mix: the bomb's own cell takes a hit and its chip hides.
    static void LeaveAfterMix(Chip& self);
};

#pragma once
// What differs between kinds of chip: one component implementing this sits next
// to every Chip.

#include <string>
#include <vector>

#include "engine/FrameTask.h"

class Chip;

class IChipLogic {
  public:
    virtual ~IChipLogic() = default;

    // Plays the kind's destruction: keeps the chip busy while it works, frees the
    // cell (ParentRemove) when it chooses, and ends by destroying the chip's object.
    virtual engine::FrameTask Destroying() = 0;
    // The kind name that becomes Chip::chipType.
    virtual std::string GetChipType() = 0;
    // Appends every chip this chip's destruction would destroy, itself first.
    // Recursion goes through Chip::GetDangeredChips, which stops at chips already listed.
    virtual std::vector<Chip*>& GetDangeredChips(std::vector<Chip*>& stack) = 0;
    virtual bool IsMatchable() = 0;
    // The kind's weight in move rating.
    virtual int GetPotencial() = 0;
    // The Chip on the same object.
    virtual Chip* chip() = 0;
};

#pragma once
// The plain coloured piece. Destroyed, it frees its cell after a short delay,
// plays its "Destroying" clip and disappears.

#include <string>
#include <vector>

#include "chips/IAnimateChip.h"
#include "chips/IChipLogic.h"
#include "engine/Component.h"
#include "engine/SameObject.h"

class Chip;

class SimpleChip : public engine::ComponentOf<SimpleChip>, public IChipLogic, public IAnimateChip {
  public:
    Chip* chip() override { return GetChip(); }
    // The chip on the same object, looked up once and kept.
    Chip* GetChip();

    engine::FrameTask Destroying() override;
    std::string GetChipType() override { return "SimpleChip"; }
    std::vector<Chip*>& GetDangeredChips(std::vector<Chip*>& stack) override;
    bool IsMatchable() override { return true; }
    int GetPotencial() override { return 1; }
    std::vector<std::string> GetClipNames() override { return {"Destroying"}; }

    // The plain destruction, shared with the content kinds: "ChipCrush", the
    // cell freed after 0.1 s, then the "Destroying" clip played out.
    static engine::FrameTask PlainDestruction(Chip* chip);

  private:
    engine::SameObject<Chip> _chip;
};

#pragma once
// The kind of the content chip "Stone" (drops have their own, SugarDrop): uncoloured pieces (their
// templates give them the uncoloured id, so they never match) that fall like
// any chip and are destroyed like a plain one when a bomb reaches them.

#include <string>
#include <vector>

#include "chips/IAnimateChip.h"
#include "chips/IChipLogic.h"
#include "engine/Component.h"
#include "engine/SameObject.h"

class Chip;

class ContentChip : public engine::ComponentOf<ContentChip>,
                    public IChipLogic,
                    public IAnimateChip {
  public:
    // The kind name, set by the template.
    std::string type = "Stone";

    Chip* chip() override;
    engine::FrameTask Destroying() override;
    std::string GetChipType() override { return type; }
    std::vector<Chip*>& GetDangeredChips(std::vector<Chip*>& stack) override;
    bool IsMatchable() override { return false; }
    int GetPotencial() override { return 1; }
    std::vector<std::string> GetClipNames() override { return {"Destroying"}; }

  private:
    engine::SameObject<Chip> _chip;
};

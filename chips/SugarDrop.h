#pragma once
// The kind of the drops ("Sugar"): uncoloured, never matched, and not
// destroyable (its template says so), so no bomb or match takes it; it falls
// like any chip and leaves the board once it rests on a drop exit, which
// counts for the level's "drops" goal.

#include <string>
#include <vector>

#include "chips/IAnimateChip.h"
#include "chips/IChipLogic.h"
#include "engine/Component.h"
#include "engine/SameObject.h"

class Chip;

class SugarDrop : public engine::ComponentOf<SugarDrop>, public IChipLogic, public IAnimateChip {
  public:
    Chip* chip() override;
    // Only the end of a session's board removes a drop; a destruction request
    // (which the template's non-destroyable chip never lets through) plays
    // the plain chip's end.
    engine::FrameTask Destroying() override;
    std::string GetChipType() override { return "Sugar"; }
    std::vector<Chip*>& GetDangeredChips(std::vector<Chip*>& stack) override;
    bool IsMatchable() override { return false; }
    int GetPotencial() override { return 1; }
    std::vector<std::string> GetClipNames() override { return {"Destroying"}; }

    // Leaves through the exit it rests on.
    void Update() override;

  private:
    // Asked every frame by Update: looked up once.
    engine::SameObject<Chip> _chip;
};

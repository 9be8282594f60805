#pragma once
// Minimal chip kinds and obstacle for tests, registered only under the keys the
// game's content does not provide yet. They follow the real kinds where tests can
// see it: a plain chip frees its cell 0.1 s after its destruction starts.

#include <string>
#include <vector>

#include "board/IBlock.h"
#include "chips/Chip.h"
#include "chips/IBomb.h"
#include "chips/IChipLogic.h"
#include "engine/Component.h"

class ContentAssistant;

class StandInChip : public engine::ComponentOf<StandInChip>, public IChipLogic {
  public:
    std::string type = "SimpleChip";
    engine::FrameTask Destroying() override;
    std::string GetChipType() override { return type; }
    std::vector<Chip*>& GetDangeredChips(std::vector<Chip*>& stack) override;
    bool IsMatchable() override { return true; }
    int GetPotencial() override { return 1; }
    Chip* chip() override { return GetComponent<Chip>(); }
};

// An area bomb: endangers its eight neighbours.
class StandInBomb : public engine::ComponentOf<StandInBomb, IBomb>, public IChipLogic {
  public:
    engine::FrameTask Destroying() override;
    std::string GetChipType() override { return "SimpleBomb"; }
    std::vector<Chip*>& GetDangeredChips(std::vector<Chip*>& stack) override;
    bool IsMatchable() override { return true; }
    int GetPotencial() override { return 7; }
    Chip* chip() override { return GetComponent<Chip>(); }
};

// A line bomb: endangers its row and column.
class StandInCrossBomb : public engine::ComponentOf<StandInCrossBomb, IBomb>, public IChipLogic {
  public:
    engine::FrameTask Destroying() override;
    std::string GetChipType() override { return "CrossBomb"; }
    std::vector<Chip*>& GetDangeredChips(std::vector<Chip*>& stack) override;
    bool IsMatchable() override { return true; }
    int GetPotencial() override;
    Chip* chip() override { return GetComponent<Chip>(); }
};

// An obstacle that loses a level per hit and frees its cell below level 0.
class StandInBlock : public engine::ComponentOf<StandInBlock, IBlock> {
  public:
    int hits = 0;
    void BlockCrush(bool force) override;
    bool CanBeCrushedByNearSlot() override { return true; }
    void Initialize() override {}
    bool CanItContainChip() override { return false; }
    int GetLevels() override { return 3; }
};

// Adds a stand-in template for every key below that `content` lacks:
// "SimpleChip"/"SimpleBomb"/"CrossBomb" + colour name, "Stone", "Sugar", "Block".
void AddStandInTemplates(ContentAssistant& content);

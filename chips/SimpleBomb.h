#pragma once
// The area bomb. Destroyed, it goes off: pushes the chips around it and
// destroys the eight cells around its own. Mixed with another bomb it clears a
// diamond of radius 3 instead. A bomb ignores destruction requests made in the
// event in which it was created.

#include <any>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "board/int2.h"
#include "chips/BombLogic.h"
#include "engine/Component.h"
#include "engine/Ref.h"

class Chip;

class SimpleBomb : public engine::ComponentOf<SimpleBomb, BombLogic> {
  public:
    engine::FrameTask Destroying() override;
    std::string GetChipType() override { return "SimpleBomb"; }
    std::vector<Chip*>& GetDangeredChips(std::vector<Chip*>& stack) override;
    int GetPotencial() override { return 7; }

    // One cell of a mix: a forced hit on its obstacle, then its chip scores and
    // is destroyed.
    static void Crush(int2 coord);
    // The mix with another bomb (already hidden; not used). Called by name.
    void SimpleMix(Chip* secondary);
    engine::FrameTask SimpleMixRoutine(engine::Ref<Chip> secondary);

    bool Invoke(std::string_view operation, const std::any& argument) override;
    void Awake() override;

  private:
    // One neighbour of a bomb going off: its chip scores and is destroyed, then
    // its obstacle takes an unforced hit.
    static void NeighborMustDie(int2 coord);
};

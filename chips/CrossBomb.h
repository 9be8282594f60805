#pragma once
// The line bomb. Destroyed, it centres itself in its cell, freezes the chips on
// its branches and sends a wave along each branch, one cell every 0.02 s, until
// every branch has left the board. A bomb ignores destruction requests made in
// the event in which it was created.

#include <any>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "board/LevelProfile.h"
#include "board/Side.h"
#include "board/int2.h"
#include "chips/BombLogic.h"
#include "engine/Component.h"
#include "engine/Ref.h"

class Chip;

class CrossBomb : public engine::ComponentOf<CrossBomb, BombLogic> {
  public:
    // The farthest a branch reaches, in cells: across the largest board.
    static constexpr int reach = LevelProfile::maxSize - 1;

    std::string type = "CrossBomb";
    // Branch directions; a template may keep fewer (a row bomb: Left, Right).
    std::vector<Side> sides{Side::Left, Side::Right, Side::Top, Side::Bottom};
    std::int32_t branchCount = 0;

    engine::FrameTask Destroying() override;
    std::string GetChipType() override { return type; }
    std::vector<Chip*>& GetDangeredChips(std::vector<Chip*>& stack) override;
    // The cells of a full cross through the board.
    int GetPotencial() override;

    // A forced hit on the cell's obstacle, then its chip scores, is destroyed and
    // pushes its surroundings. Whether the cell lies inside the level rectangle.
    static bool Crush(int2 coord);
    // Holds a resting chip of the cell in place until it is destroyed. Whether the
    // cell lies inside the level rectangle.
    static bool Freez(int2 coord);

    // The mixes, called by name with the other chip (already hidden; not used).
    void CrossSimpleMix(Chip* secondary);
    void CrossMix(Chip* secondary);
    // Becomes a full cross and goes off.
    void LineMix(Chip* secondary);
    engine::FrameTask CrossSimpleMixRoutine(engine::Ref<Chip> secondary);
    engine::FrameTask CrossMixRoutine(engine::Ref<Chip> secondary);

    bool Invoke(std::string_view operation, const std::any& argument) override;
    void Awake() override;

  private:
    bool HasSide(Side side) const;
};

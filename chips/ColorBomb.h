#pragma once
// The colour bomb: a chip of the universal colour, made by five or more chips
// in one straight line. Swapped with a chip it destroys every chip of that
// chip's colour; swapped with a line or area bomb it turns every plain chip of
// that bomb's colour into such a bomb and sets them all off; two colour bombs
// clear the board. Destroyed by a match or another bomb, it clears the colour
// most chips on the board have. Like every bomb it ignores destruction
// requests made in the event of its birth.

#include <any>
#include <string>
#include <string_view>
#include <vector>

#include "chips/BombLogic.h"
#include "engine/Component.h"
#include "engine/Ref.h"

class Chip;

class ColorBomb : public engine::ComponentOf<ColorBomb, BombLogic> {
  public:
    engine::FrameTask Destroying() override;
    std::string GetChipType() override { return "ColorBomb"; }
    // Itself and every chip of the colour it would clear.
    std::vector<Chip*>& GetDangeredChips(std::vector<Chip*>& stack) override;
    int GetPotencial() override { return 2; }

    // The colour most chips on the board have (the lowest id among equals),
    // -1 when no coloured chip is left.
    static int MostCommonColor();
    // The mix with the swapped chip `secondary` (already hidden, its colour and
    // kind still readable). Called by name.
    void ColorMix(Chip* secondary);
    engine::FrameTask ColorMixRoutine(int color, std::string kind);

    bool Invoke(std::string_view operation, const std::any& argument) override;
    void Awake() override;

  private:
    // Destroys every chip of `color` (every chip with -2), nearest first.
    engine::FrameTask ClearColor(int color);
};

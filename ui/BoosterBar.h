#pragma once
// The boosters on the play page: a button for each with the number in hand,
// the picked one ringed, and beside them the picked booster's icon, name and
// what to do with it. The back key lets a picked booster go before it
// could pause the level. Also where a booster used is seen and heard.

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "map/Booster.h"

class Slot;

class BoosterBar : public engine::ComponentOf<BoosterBar> {
  public:
    // One button of one layout (the page has a bar in each).
    struct Entry {
        Booster booster = Booster::Hammer;
        engine::Ref<engine::Text> count;
        engine::Ref<engine::Text> countShadow;
        engine::Ref<engine::GameObject> ring;
        engine::Ref<engine::Image> icon;
    };
    std::vector<Entry> entries;
    // Shown while a booster is picked (one in each layout): its icon and
    // name, and a line on its use.
    std::vector<engine::Ref<engine::GameObject>> selected;
    std::vector<engine::Ref<engine::Text>> instructions;

    // What to do with the picked booster, for the line under its name.
    static const char* Instruction(Booster b);

    void Awake() override;
    void OnEnable() override;
    void Update() override;

  private:
    void Show();
    // What the bar last showed: the counts, and the pick (-1 for none).
    std::array<int, 3> shownCounts_{-1, -1, -1};
    int shownPick_ = -2;
};

// Plays a booster's effect and sound where it was used.
void ShowBoosterUsed(Booster b, Slot* cell);

#pragma once
// Shows the icon whose name matches the value of the word
// "BoosterSelectedName", the booster the player has picked; a name without
// an icon (none picked) leaves the image as it was.

#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"

class SelectedBoosterIcon : public engine::ComponentOf<SelectedBoosterIcon> {
  public:
    engine::Ref<engine::Image> image;
    // Parallel lists: icons[i] is shown for names[i].
    std::vector<engine::Sprite> icons;
    std::vector<std::string> names;

    void Refresh();

    void Awake() override;
    void OnEnable() override;
};

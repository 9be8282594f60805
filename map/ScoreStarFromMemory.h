#pragma once
// Shows 0 to 3 stars for a level from the best score the profile holds.

#include <vector>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Image.h"

class ScoreStarFromMemory : public engine::ComponentOf<ScoreStarFromMemory> {
  public:
    engine::Ref<engine::Image> image;
    engine::Ref<engine::SpriteRenderer> srenderer;
    engine::Sprite oneStar;
    engine::Sprite twoStar;
    engine::Sprite threeStar;
    int level = 0;
    // A row of star pictures (the children's sprite renderers): the first
    // ones show the earned sprite, the rest `emptyStar`.
    std::vector<engine::Ref<engine::SpriteRenderer>> row;
    engine::Sprite emptyStar = "star_empty";

    // Stars a best score earns: only a score above a threshold earns its star.
    static int HowManyStars(int level);
    int HowManyStars() const { return HowManyStars(level); }
    void Resresh();

    void Awake() override;
    void OnEnable() override;
};

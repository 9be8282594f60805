#pragma once
// A star picture that fills once its star is earned: by the game just ended,
// or by the stored best of the selected level. Checked at most twice a second
// of real time; once filled it stays so until it shows again.

#include <string>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/anim/AnimationPlayer.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "ui/StarType.h"

class ScoreStar : public engine::ComponentOf<ScoreStar> {
  public:
    engine::Ref<engine::Image> image;
    engine::Ref<engine::AnimationPlayer> anim;
    float lastUpdate = 0;
    bool filled = false;
    engine::Sprite fullStar;
    engine::Sprite emptyStar;
    StarType starType = StarType::First;
    bool fromCurrentScore = true;
    // A result page's stars come one by one: not before this many seconds of
    // real time since it showed, then with a pop and `sound` (none if empty).
    float revealAfter = 0;
    std::string sound;
    float shownAt = 0;
    bool revealed = false;

    void Awake() override;
    void OnEnable() override;
    void Update() override;
};

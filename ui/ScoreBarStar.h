#pragma once
// A star on the score bar: lit from the session's star count when it shows,
// and lit with its clip when the bar awards its star while it is on screen;
// put out again when a new session (a restart) starts without it.

#include <string>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/anim/AnimationPlayer.h"
#include "engine/ui/Image.h"
#include "ui/StarType.h"

class ScoreBarStar : public engine::ComponentOf<ScoreBarStar> {
  public:
    bool filled = false;
    StarType starType = StarType::First;
    engine::Ref<engine::AnimationPlayer> anim;
    engine::Ref<engine::Image> image;
    // The animation player's default clip.
    std::string state;

    void Refresh();
    void OnStarGet(StarType star);

    void Awake() override;
    void OnEnable() override;
    void Update() override;
};

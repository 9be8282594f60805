#pragma once
// A mark on the score bar at a star's threshold, placed each time it shows.

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/ui/RectTransform.h"
#include "ui/StarType.h"

class ScoreBarNotch : public engine::ComponentOf<ScoreBarNotch> {
  public:
    engine::Ref<engine::RectTransform> rect;
    StarType star = StarType::First;

    void Awake() override;
    void OnEnable() override;
};

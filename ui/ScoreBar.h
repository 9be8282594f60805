#pragma once
// The progress bar of the running session: fills towards the third-star score
// at a limited speed of real time, and awards the session's stars as its shown
// value passes each threshold (announced through `onStarGet`).

#include "engine/Callback.h"
#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/ui/Slider.h"
#include "ui/StarType.h"

class ScoreBar : public engine::ComponentOf<ScoreBar> {
  public:
    static engine::CallbackList<StarType> onStarGet;

    engine::Ref<engine::Slider> slider;
    float target = 0;
    // The score the bar shows.
    float current = 0;

    void Awake() override;
    void OnEnable() override;
    void Update() override;
};

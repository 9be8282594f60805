#pragma once
// Shows its children only while the screen has the chosen orientation.

#include "engine/Component.h"

class ScreenOrientationMask : public engine::ComponentOf<ScreenOrientationMask> {
  public:
    enum class ScreenOrientation { Portrait = 0, Landscape = 1 };

    ScreenOrientation screenOrientation = ScreenOrientation::Portrait;

    void UpdateContent();

    void Awake() override;
    void OnEnable() override;
};

#pragma once
// Puts a volume slider at the value stored under `key` ("Music Volume" or
// "SFX Volume") each time the slider shows.

#include <string>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/ui/Slider.h"

class SliderValueFromMemory : public engine::ComponentOf<SliderValueFromMemory> {
  public:
    std::string key;
    engine::Ref<engine::Slider> slider;

    void Awake() override;
    void OnEnable() override;
};

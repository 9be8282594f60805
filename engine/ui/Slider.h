#pragma once
// A horizontal value control. Setting the value clamps it, lays out the fill
// and the handle (children found by path: their anchors follow the value) and
// tells the listeners: persistent ones get the value as a float argument.

#include <string>
#include <vector>

#include "engine/Callback.h"
#include "engine/Component.h"
#include "engine/ui/PersistentCall.h"

namespace engine {

class Slider : public ComponentOf<Slider> {
  public:
    float minValue = 0;
    float maxValue = 1;
    bool wholeNumbers = false;
    bool interactable = true;
    CallbackList<float> onValueChanged;
    std::vector<PersistentCall> persistentCalls;
    std::string fillPath = "Fill Area/Fill";
    std::string handlePath = "Handle Slide Area/Handle";

    Slider() = default;
    Slider(const Slider& o);

    float value() const { return value_; }
    void setValue(float v);
    void SetValueWithoutNotify(float v);
    float normalizedValue() const;
    void setNormalizedValue(float t);

    void AddPersistentListener(GameObject* target, std::string operation);
    void AddPersistentListener(std::string targetName, std::string operation);
    bool IsInteractable() const;
    // Places the fill and the handle for the current value.
    void UpdateVisuals();

    void Awake() override { UpdateVisuals(); }
    void OnEnable() override { UpdateVisuals(); }

  private:
    float Clamp(float v) const;
    float value_ = 0;
};

}  // namespace engine

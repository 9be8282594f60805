#include "content/SliderValueFromMemory.h"

#include "engine/GameObject.h"
#include "engine/Prefs.h"

void SliderValueFromMemory::Awake() {
    slider = GetComponent<engine::Slider>();
}

void SliderValueFromMemory::OnEnable() {
    if (!slider) return;
    // The stored value is already applied; telling the slider's listeners again
    // would only write it back (or, before any value exists, store a 0).
    slider->SetValueWithoutNotify(engine::Prefs::Shared().GetFloat(key, 0));
}

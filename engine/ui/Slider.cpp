/*
 * Keeps a clamped value and mirrors it in the fill and handle anchors. A drag arrives through
 * setNormalizedValue, which goes on to setValue; that stores the value, updates the visuals and
 * only then calls listeners, so they see the finished state.
 */
#include "engine/ui/Slider.h"

#include <cmath>

#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"

namespace engine {

// onValueChanged is left out, so a copy starts without the source's callbacks. A new field has to
// be added to this list to be copied.
Slider::Slider(const Slider& o)
    : ComponentOf<Slider>(o),
      minValue(o.minValue),
      maxValue(o.maxValue),
      wholeNumbers(o.wholeNumbers),
      interactable(o.interactable),
      persistentCalls(o.persistentCalls),
      fillPath(o.fillPath),
      handlePath(o.handlePath),
      value_(o.value_) {}

float Slider::Clamp(float v) const {
    // Accepts a reversed range, where minValue is the larger.
    float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    v = Mathf::Clamp(v, lo, hi);
    return wholeNumbers ? std::round(v) : v;
}

void Slider::SetValueWithoutNotify(float v) {
    value_ = Clamp(v);
    UpdateVisuals();
}

void Slider::setValue(float v) {
    float nv = Clamp(v);
    // An unchanged value stays silent, which also ends the loop when a listener sets the same
    // value again.
    if (nv == value_) return;
    value_ = nv;
    UpdateVisuals();
    // A persistent listener may destroy this slider, so the reference is checked before the member
    // is touched again.
    Ref<Slider> self(this);
    InvokeAll(persistentCalls, gameObject(), std::any(nv));
    if (self) onValueChanged(nv);
}

float Slider::normalizedValue() const {
    if (maxValue == minValue) return 0;
    // A reversed range works too: from 10 to 0, a value of 2.5 gives -7.5 / -10 = 0.75.
    return Mathf::Clamp01((value_ - minValue) / (maxValue - minValue));
}

void Slider::setNormalizedValue(float t) {
    setValue(minValue + (maxValue - minValue) * Mathf::Clamp01(t));
}

void Slider::AddPersistentListener(GameObject* target, std::string operation) {
    PersistentCall c;
    c.target = target;
    c.operation = std::move(operation);
    c.passValue = true;
    persistentCalls.push_back(std::move(c));
}

void Slider::AddPersistentListener(std::string targetName, std::string operation) {
    PersistentCall c;
    c.targetName = std::move(targetName);
    c.operation = std::move(operation);
    c.passValue = true;
    persistentCalls.push_back(std::move(c));
}

bool Slider::IsInteractable() const {
    return interactable && CanvasGroup::EffectiveInteractable(gameObject());
}

void Slider::UpdateVisuals() {
    GameObject* o = gameObject();
    if (!o) return;
    float t = normalizedValue();
    if (GameObject* f = fillPath.empty() ? nullptr : o->Find(fillPath))
        if (auto* rt = f->GetComponent<RectTransform>()) {
            rt->anchorMin.x = 0;
            // The fill spans 0 to t of its parent's width.
            rt->anchorMax.x = t;
        }
    if (GameObject* h = handlePath.empty() ? nullptr : o->Find(handlePath))
        if (auto* rt = h->GetComponent<RectTransform>()) rt->anchorMin.x = rt->anchorMax.x = t;
}

}  // namespace engine

/*
 * Samples key-framed curves and builds the clips that hold them. SetCurve and AddEvent keep keys
 * and events sorted by time; Evaluate's binary search depends on that order. Both also refresh
 * lastKeyOrEvent_, which length() returns unless a length was set.
 */
#include "engine/anim/AnimationClip.h"

#include <algorithm>

namespace engine {

float AnimationCurve::Evaluate(float t) const {
    if (keys.empty()) return 0;
    if (t <= keys.front().time) return keys.front().value;
    if (t >= keys.back().time) return keys.back().value;
    // The two clamps above leave t strictly inside the keys, so both `it` and `it - 1` exist.
    auto it = std::upper_bound(keys.begin(), keys.end(), t,
                               [](float v, const Keyframe& k) { return v < k.time; });
    const Keyframe& b = *it;
    const Keyframe& a = *(it - 1);
    float span = b.time - a.time;
    float u = span > 0 ? (t - a.time) / span : 1.0f;
    switch (interpolation) {
        case Interpolation::Constant:
            return a.value;
        case Interpolation::Smooth:
            // Eases in and out: a quarter of the way, u = 0.25 becomes 0.15625.
            u = u * u * (3 - 2 * u);
            break;
        case Interpolation::Linear:
            break;
    }
    return a.value + (b.value - a.value) * u;
}

AnimationClip& AnimationClip::SetCurve(const std::string& path, AnimProperty property,
                                       std::vector<Keyframe> keys, Interpolation interpolation) {
    // Stable, so two keys at one time keep their given order and make a jump to the second's
    // value.
    std::stable_sort(keys.begin(), keys.end(),
                     [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
    bool replaced = false;
    for (auto& c : curves)
        if (c.path == path && c.property == property) {
            c.keys = std::move(keys);
            c.interpolation = interpolation;
            replaced = true;
            break;
        }
    if (!replaced) curves.push_back({path, property, interpolation, std::move(keys)});
    // A replaced curve may have ended later than the new one.
    float l = 0;
    for (auto& c : curves)
        if (!c.keys.empty()) l = std::max(l, c.keys.back().time);
    for (auto& e : events) l = std::max(l, e.time);
    lastKeyOrEvent_ = l;
    return *this;
}

AnimationClip& AnimationClip::AddEvent(float time, std::string functionName,
                                       std::string parameter) {
    AnimationEvent e{time, std::move(functionName), std::move(parameter)};
    // Lands after events of equal time, which therefore stay in the order added.
    auto it = std::upper_bound(events.begin(), events.end(), time,
                               [](float v, const AnimationEvent& x) { return v < x.time; });
    events.insert(it, std::move(e));
    // Adding can only lengthen, so no rescan is needed.
    lastKeyOrEvent_ = std::max(lastKeyOrEvent_, time);
    return *this;
}

}  // namespace engine

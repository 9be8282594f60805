#pragma once
// A named clip: key-framed curves of the placement, colour and alpha of an
// object or of its named children, plus events that call an operation by name
// at a given time. Curves hold absolute values; a clip is shared between the
// players (and template copies) that use it.

#include <memory>
#include <string>
#include <vector>

#include "engine/Math.h"

namespace engine {

enum class WrapMode { Once, Loop, PingPong, ClampForever };

enum class AnimProperty {
    PositionX,
    PositionY,
    PositionZ,
    RotationZ,  // degrees
    ScaleX,
    ScaleY,
    Scale,  // both x and y
    ColorR,
    ColorG,
    ColorB,
    Alpha,       // of the object's sprite, graphic or text
    GroupAlpha,  // of its canvas group
};

enum class Interpolation { Linear, Smooth, Constant };

struct Keyframe {
    float time = 0;
    float value = 0;
};

struct AnimationCurve {
    std::string path;  // child path from the player's object; empty for the object itself
    AnimProperty property = AnimProperty::PositionX;
    Interpolation interpolation = Interpolation::Linear;
    std::vector<Keyframe> keys;  // sorted by time

    float Evaluate(float time) const;
};

struct AnimationEvent {
    float time = 0;
    std::string functionName;
    std::string stringParameter;
};

class AnimationClip {
  public:
    std::string name;
    WrapMode wrapMode = WrapMode::Once;
    // Read only: changed through SetCurve and AddEvent, which keep the length.
    std::vector<AnimationCurve> curves;
    std::vector<AnimationEvent> events;  // kept sorted by time

    AnimationClip() = default;
    explicit AnimationClip(std::string n, WrapMode w = WrapMode::Once)
        : name(std::move(n)), wrapMode(w) {}

    // Adds (or replaces) a curve; keys are sorted by time.
    AnimationClip& SetCurve(const std::string& path, AnimProperty property,
                            std::vector<Keyframe> keys,
                            Interpolation interpolation = Interpolation::Linear);
    AnimationClip& AddEvent(float time, std::string functionName, std::string parameter = "");
    // The end of the last key or event, unless set explicitly. Asked several
    // times a frame by every player of the clip, so kept as keys are added.
    float length() const { return length_ >= 0 ? length_ : lastKeyOrEvent_; }
    void setLength(float seconds) { length_ = seconds; }

  private:
    float length_ = -1;
    float lastKeyOrEvent_ = 0;
};

using ClipPtr = std::shared_ptr<const AnimationClip>;

}  // namespace engine

#pragma once
// Plays named clips on its object. Each clip has a state (play position,
// speed, weight, enabled); every frame the enabled states advance by the
// frame's game time (or real time with `useUnscaledTime`), fire the events
// they pass, and the pose is applied: values of clips playing together are
// blended by weight. A clip that plays Once stops at its end, leaving its last
// pose; Loop and PingPong go on; ClampForever holds the last pose and keeps
// playing.
//
// Events call an operation by name on the player's object (SendMessage), with
// the event's string as the argument.

#include <memory>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/anim/AnimationClip.h"

namespace engine {

class GameObject;
class Graphic;
class SpriteRenderer;
class TextMesh;

class AnimationState {
  public:
    std::string name;
    ClipPtr clip;
    float time = 0;  // seconds; keeps growing on a looping clip
    float speed = 1;
    float weight = 1;
    bool enabled = false;  // playing
    WrapMode wrapMode = WrapMode::Once;

    float length() const { return clip ? clip->length() : 0.0f; }
    float normalizedTime() const {
        float l = length();
        return l > 0 ? time / l : 0.0f;
    }
    void setNormalizedTime(float t) { time = t * length(); }

  private:
    friend class AnimationPlayer;
    float targetWeight = 1;
    float fadeRate = 0;  // weight per second towards targetWeight; 0 = none
    bool fresh = true;   // events at the start time have not been fired yet
};

class AnimationPlayer : public ComponentOf<AnimationPlayer> {
  public:
    std::string defaultClip;         // the first clip added, unless set
    bool playAutomatically = false;  // play the default clip each time it is enabled
    bool useUnscaledTime = false;
    float speed = 1;

    AnimationPlayer() = default;
    AnimationPlayer(const AnimationPlayer& o);

    void AddClip(ClipPtr clip, const std::string& name = "");
    void AddClip(const AnimationClip& clip, const std::string& name = "");
    void RemoveClip(const std::string& name);
    bool HasClip(const std::string& name) const { return GetState(name) != nullptr; }
    ClipPtr GetClip(const std::string& name) const;
    int clipCount() const { return static_cast<int>(states_.size()); }
    AnimationState* GetState(const std::string& name) const;
    AnimationState* operator[](const std::string& name) const { return GetState(name); }

    // Plays the default clip / the named one, stopping the others. A clip
    // already playing goes on from where it is; a stopped one starts at 0.
    bool Play();
    bool Play(const std::string& name);
    void Stop();
    void Stop(const std::string& name);
    // Fades the named clip in and every other playing clip out over `seconds`.
    void CrossFade(const std::string& name, float seconds = 0.3f);
    bool IsPlaying(const std::string& name) const;
    bool isPlaying() const;
    void Rewind(const std::string& name);

    float GetTime(const std::string& name) const;
    void SetTime(const std::string& name, float seconds);
    float GetLength(const std::string& name) const;

    // Applies the pose of the enabled states at their positions, without
    // advancing or firing events.
    void Sample();
    // Moves the enabled states on by `seconds` (already scaled), fires their
    // events and applies the pose; what Update does with the frame's time.
    void Advance(float seconds);

    void OnEnable() override;
    void Update() override;

  private:
    void Apply();
    void FireEvents(AnimationState& s, float from, float to);
    std::vector<std::unique_ptr<AnimationState>> states_;

    // Reused every frame so that playing clips allocates nothing.
    struct Blend {
        const std::string* path;
        AnimProperty property;
        float sum, weight;
    };
    std::vector<Blend> blend_;
    std::vector<AnimationState*> advancing_;
    std::vector<std::string> advancingNames_;
    bool walking_ = false, walkByName_ = false;
    std::vector<AnimationState*> finished_;

  public:
    // The components a colour curve writes on one target, kept while the
    // target's components stay as they are: looking them up was most of what
    // a fading score cost each frame.
    struct ColourTargets {
        Ref<GameObject> object;
        std::uint32_t version = 0;
        SpriteRenderer* sprite = nullptr;
        Graphic* graphic = nullptr;
        TextMesh* mesh = nullptr;
    };
    const ColourTargets& ColourTargetsOf(GameObject* object);

  private:
    std::vector<ColourTargets> colourTargets_;
    std::size_t nextColourTarget_ = 0;
};

}  // namespace engine

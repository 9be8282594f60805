/*
 * Keeps a list of named clip states and writes their blended curve values to the player's object
 * and to objects it finds by path. Play and CrossFade only change the states; the pose follows at
 * the next Advance or Sample. Update calls Advance, which moves fades and time on, fires the
 * events passed, applies the pose and then switches off what has finished. Event handlers run in
 * the middle of that walk and may remove clips or destroy the player, which is why RemoveClip
 * cooperates with Advance and a Ref is checked after each event.
 */
#include "engine/anim/AnimationPlayer.h"

#include <algorithm>
#include <cmath>

#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/Time.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"

namespace engine {

namespace {

// Position inside the clip for sampling.
float WrappedTime(const AnimationState& s) {
    float l = s.length();
    if (l <= 0) return 0;
    switch (s.wrapMode) {
        case WrapMode::Loop: {
            // fmod keeps the sign of the time, so a clip run backwards needs the shift: at length
            // 2, time -0.5 becomes 1.5.
            float t = std::fmod(s.time, l);
            return t < 0 ? t + l : t;
        }
        case WrapMode::PingPong: {
            // A full swing is twice the length. At length 2, time 3 lies on the way back and reads
            // the clip at 4 - 3 = 1.
            float t = std::fmod(s.time, 2 * l);
            if (t < 0) t += 2 * l;
            return t > l ? 2 * l - t : t;
        }
        default:
            // The other modes stay at the clip's end once time has passed it; the final pose of a
            // Once clip depends on this.
            return Mathf::Clamp(s.time, 0.0f, l);
    }
}

// Writes one channel and leaves the other three, so an alpha curve does not disturb the tint.
void SetColorChannel(Color& c, AnimProperty p, float v) {
    switch (p) {
        case AnimProperty::ColorR:
            c.r = v;
            break;
        case AnimProperty::ColorG:
            c.g = v;
            break;
        case AnimProperty::ColorB:
            c.b = v;
            break;
        case AnimProperty::Alpha:
            c.a = v;
            break;
        default:
            break;
    }
}

// What one target of the pose is written to; its colour components are looked
// up once per target and frame at most, and kept by the player between frames.
struct ApplyTarget {
    GameObject* object = nullptr;
    const AnimationPlayer::ColourTargets* colour = nullptr;
};

}  // namespace

// The result points into colourTargets_, where a later call may move or overwrite it. Apply drops
// its pointer whenever it turns to another path.
const AnimationPlayer::ColourTargets& AnimationPlayer::ColourTargetsOf(GameObject* object) {
    // The raw component pointers of an entry are used only while the object's component version is
    // the one they were looked up at.
    for (const ColourTargets& t : colourTargets_)
        if (t.object.MadeFrom(object) && t.version == object->componentsVersion()) return t;
    ColourTargets found;
    found.object = object;
    found.version = object->componentsVersion();
    found.sprite = object->GetComponent<SpriteRenderer>();
    found.graphic = object->GetComponent<Graphic>();
    found.mesh = object->GetComponent<TextMesh>();
    // An outdated entry is refilled in place, so one object does not take up two slots.
    for (ColourTargets& t : colourTargets_)
        if (t.object.MadeFrom(object)) return t = found;
    // A player writes colours on a few objects; past that the oldest goes.
    constexpr std::size_t kKept = 8;
    if (colourTargets_.size() < kKept) {
        colourTargets_.push_back(found);
        return colourTargets_.back();
    }
    // The counter steps through slots 0 to 7 and then starts over.
    ColourTargets& slot = colourTargets_[nextColourTarget_++ % kKept];
    return slot = found;
}

namespace {

void ApplyValue(AnimationPlayer& player, ApplyTarget& targets, AnimProperty p, float v) {
    GameObject* o = targets.object;
    Transform& t = o->transform();
    switch (p) {
        case AnimProperty::PositionX:
            t.localPosition.x = v;
            break;
        case AnimProperty::PositionY:
            t.localPosition.y = v;
            break;
        case AnimProperty::PositionZ:
            t.localPosition.z = v;
            break;
        case AnimProperty::RotationZ:
            t.localEulerAngles.z = v;
            break;
        case AnimProperty::ScaleX:
            t.localScale.x = v;
            break;
        case AnimProperty::ScaleY:
            t.localScale.y = v;
            break;
        case AnimProperty::Scale:
            t.localScale.x = t.localScale.y = v;
            break;
        case AnimProperty::GroupAlpha:
            if (auto* g = o->GetComponent<CanvasGroup>()) g->alpha = v;
            break;
        case AnimProperty::ColorR:
        case AnimProperty::ColorG:
        case AnimProperty::ColorB:
        case AnimProperty::Alpha:
            // Looked up only when a colour curve needs it, then shared by the target's other
            // channels. Each of the three components that exists gets the value.
            if (!targets.colour) targets.colour = &player.ColourTargetsOf(o);
            if (auto* s = targets.colour->sprite) SetColorChannel(s->color, p, v);
            if (auto* g = targets.colour->graphic) SetColorChannel(g->color, p, v);
            if (auto* m = targets.colour->mesh) SetColorChannel(m->color, p, v);
            break;
    }
}

}  // namespace

AnimationPlayer::AnimationPlayer(const AnimationPlayer& o)
    : ComponentOf<AnimationPlayer>(o),
      defaultClip(o.defaultClip),
      playAutomatically(o.playAutomatically),
      useUnscaledTime(o.useUnscaledTime),
      speed(o.speed) {
    // Each state is copied with its position and enabled flag, so the copy plays independently.
    // The scratch lists stay empty, since their pointers would lead into the other player's
    // states.
    for (auto& s : o.states_) states_.push_back(std::make_unique<AnimationState>(*s));
}

void AnimationPlayer::AddClip(ClipPtr clip, const std::string& name) {
    if (!clip) return;
    std::string n = name.empty() ? clip->name : name;
    // A known name gets the new clip and its wrap mode but keeps its position, weight and enabled
    // flag.
    if (AnimationState* s = GetState(n)) {
        s->clip = clip;
        s->wrapMode = clip->wrapMode;
        return;
    }
    auto s = std::make_unique<AnimationState>();
    s->name = n;
    s->clip = clip;
    s->wrapMode = clip->wrapMode;
    states_.push_back(std::move(s));
    if (defaultClip.empty()) defaultClip = n;
}

void AnimationPlayer::AddClip(const AnimationClip& clip, const std::string& name) {
    AddClip(std::make_shared<const AnimationClip>(clip), name);
}

void AnimationPlayer::RemoveClip(const std::string& name) {
    // Called from an event, this would leave freed pointers in advancing_, so the walk goes on by
    // name. The names must be taken before the erase, and only once: at a second removal some of
    // those pointers are already dead.
    if (walking_ && !walkByName_) {
        for (AnimationState* s : advancing_) advancingNames_.push_back(s->name);
        walkByName_ = true;
    }
    std::erase_if(states_,
                  [&](const std::unique_ptr<AnimationState>& s) { return s->name == name; });
}

ClipPtr AnimationPlayer::GetClip(const std::string& name) const {
    AnimationState* s = GetState(name);
    return s ? s->clip : nullptr;
}

// The pointer stays good while other clips are added, because each state has its own allocation;
// removing the clip ends it.
AnimationState* AnimationPlayer::GetState(const std::string& name) const {
    for (auto& s : states_)
        if (s->name == name) return s.get();
    return nullptr;
}

bool AnimationPlayer::Play() {
    return Play(defaultClip);
}

bool AnimationPlayer::Play(const std::string& name) {
    AnimationState* target = GetState(name);
    if (!target) return false;
    for (auto& s : states_)
        if (s.get() != target && s->enabled) {
            s->enabled = false;
            s->time = 0;
        }
    // Only a stopped clip starts over. Marking it fresh lets events at time 0 fire, which the
    // range test would otherwise leave out.
    if (!target->enabled) {
        target->time = 0;
        target->fresh = true;
    }
    target->enabled = true;
    // Full weight at once, which also ends a fade still under way.
    target->weight = target->targetWeight = 1;
    target->fadeRate = 0;
    SetIdle(false);
    return true;
}

// The objects keep the pose they have. The player goes idle at the next Advance, which finds
// nothing enabled.
void AnimationPlayer::Stop() {
    for (auto& s : states_) {
        s->enabled = false;
        s->time = 0;
        s->fadeRate = 0;
    }
}

void AnimationPlayer::Stop(const std::string& name) {
    if (AnimationState* s = GetState(name)) {
        s->enabled = false;
        s->time = 0;
        s->fadeRate = 0;
    }
}

void AnimationPlayer::CrossFade(const std::string& name, float seconds) {
    AnimationState* target = GetState(name);
    if (!target) return;
    // Without a duration there is no rate to divide out, so the change is immediate.
    if (seconds <= 0) {
        Play(name);
        return;
    }
    float rate = 1.0f / seconds;
    for (auto& s : states_) {
        if (s.get() == target || !s->enabled) continue;
        // The others keep playing while they fade; Advance disables them when their weight reaches
        // 0.
        s->targetWeight = 0;
        s->fadeRate = rate;
    }
    // A target that is already playing keeps its time and rises from its present weight.
    if (!target->enabled) {
        target->time = 0;
        target->fresh = true;
        target->weight = 0;
        target->enabled = true;
    }
    target->targetWeight = 1;
    target->fadeRate = rate;
    SetIdle(false);
}

bool AnimationPlayer::IsPlaying(const std::string& name) const {
    AnimationState* s = GetState(name);
    return s && s->enabled;
}

bool AnimationPlayer::isPlaying() const {
    return std::any_of(states_.begin(), states_.end(),
                       [](const std::unique_ptr<AnimationState>& s) { return s->enabled; });
}

void AnimationPlayer::Rewind(const std::string& name) {
    if (AnimationState* s = GetState(name)) s->time = 0;
}

float AnimationPlayer::GetTime(const std::string& name) const {
    AnimationState* s = GetState(name);
    return s ? s->time : 0.0f;
}

// Events between the old and new position do not fire, as the next Advance measures its range from
// here.
void AnimationPlayer::SetTime(const std::string& name, float seconds) {
    if (AnimationState* s = GetState(name)) s->time = seconds;
}

float AnimationPlayer::GetLength(const std::string& name) const {
    AnimationState* s = GetState(name);
    return s ? s->length() : 0.0f;
}

void AnimationPlayer::Sample() {
    // States enabled by hand keep the player from resting.
    if (isPlaying()) SetIdle(false);
    Apply();
}

void AnimationPlayer::Apply() {
    GameObject* self = gameObject();
    if (!self) return;
    blend_.clear();
    for (auto& s : states_) {
        if (!s->enabled || !s->clip || s->weight <= 0) continue;
        float t = WrappedTime(*s);
        for (auto& c : s->clip->curves) {
            if (c.keys.empty()) continue;
            auto it = std::find_if(blend_.begin(), blend_.end(), [&c](const Blend& b) {
                return b.property == c.property && *b.path == c.path;
            });
            if (it == blend_.end()) {
                // Borrows the path string from the clip, so the entries are good only within this
                // call.
                blend_.push_back({&c.path, c.property, 0, 0});
                it = blend_.end() - 1;
            }
            // Dividing by the summed weight later gives an average: 10 at weight 0.5 and 20 at
            // weight 1 make 25 / 1.5, about 16.7. A property that a single clip animates gets its
            // full value even halfway through a fade.
            it->sum += c.Evaluate(t) * s->weight;
            it->weight += s->weight;
        }
    }
    const std::string* lastPath = nullptr;
    ApplyTarget target;
    for (const Blend& b : blend_) {
        // Neighbouring entries with the same path share one Find and one colour lookup.
        if (!lastPath || *lastPath != *b.path) {
            lastPath = b.path;
            target = {};
            target.object = b.path->empty() ? self : self->Find(*b.path);
        }
        if (target.object && b.weight > 0) ApplyValue(*this, target, b.property, b.sum / b.weight);
    }
}

void AnimationPlayer::FireEvents(AnimationState& s, float from, float to) {
    // Time running backwards fires nothing.
    if (!s.clip || s.clip->events.empty() || to < from) return;
    const bool includeStart = s.fresh;
    s.fresh = false;
    float l = s.length();
    auto fire = [&](float a, float b, bool inclusiveStart) {
        for (auto& e : s.clip->events)
            if ((e.time > a || (inclusiveStart && e.time >= a)) && e.time <= b) {
                Ref<AnimationPlayer> alive(this);
                gameObject()->SendMessage(e.functionName, std::any(e.stringParameter));
                if (!alive) return false;
            }
        return true;
    };
    Ref<AnimationPlayer> alive(this);
    if (s.wrapMode == WrapMode::Loop || s.wrapMode == WrapMode::PingPong) {
        if (l <= 0) return;
        long first = static_cast<long>(std::floor(from / l));
        long last = static_cast<long>(std::floor(to / l));
        // Walks every cycle the step touched, at most 1000 of them, so a huge step on a tiny clip
        // stays bounded.
        for (long k = first; k <= last && k - first < 1000; ++k) {
            // The step is cut into ranges within each cycle. At length 2, going from 1.5 to 2.5
            // gives 1.5 to just under 2 for cycle 0, then 0 to 0.5 for cycle 1, with 0 included
            // because the step crossed into it.
            float a = std::max(from - k * l, 0.0f), b = std::min(to - k * l, l);
            bool crossed = from < k * l;
            // The end of one cycle is the start of the next: fire it once.
            if (b >= l && k < last) b = l - 1e-6f;
            if (!fire(a, b, includeStart || crossed)) return;
            if (!alive) return;
        }
    } else {
        // Once time is beyond the length the range is empty, so a clamped clip does not repeat its
        // last events.
        fire(from, std::min(to, l), includeStart);
    }
}

void AnimationPlayer::Advance(float seconds) {
    // Most players rest most of the time (every chip of a quiet board): the
    // frame passes them by until a clip plays again.
    if (!isPlaying()) {
        SetIdle(true);
        return;
    }
    Ref<AnimationPlayer> alive(this);
    // An event may add or remove clips: states stay where they are when one is
    // added, and a removal turns the rest of the walk into one by name.
    advancing_.clear();
    advancingNames_.clear();
    // Only states enabled now take part; one that an event starts begins to move at the next
    // Advance.
    for (auto& s : states_)
        if (s->enabled) advancing_.push_back(s.get());
    walkByName_ = false;
    walking_ = true;
    for (std::size_t i = 0; i < advancing_.size(); ++i) {
        AnimationState* s = walkByName_ ? GetState(advancingNames_[i]) : advancing_[i];
        // An earlier event in this walk may have removed or stopped the state.
        if (!s || !s->enabled) continue;
        if (s->fadeRate > 0) {
            // A fade follows the given seconds, not the playback speeds: fading over 0.5 s gives
            // rate 2, so a 0.1 s frame moves the weight by 0.2.
            float step = s->fadeRate * seconds;
            s->weight = Mathf::MoveTowards(s->weight, s->targetWeight, step);
            if (s->weight == s->targetWeight) s->fadeRate = 0;
        }
        float from = s->time;
        s->time += seconds * speed * s->speed;
        FireEvents(*s, from, s->time);
        // The player is gone, so no member may be touched from here on.
        if (!alive) return;
    }
    walking_ = false;
    std::vector<AnimationState*>& finished = finished_;
    finished.clear();
    // Gathered after the events, since a handler could have removed a state listed earlier. A
    // state may be listed twice; resetting it again changes nothing.
    for (auto& s : states_) {
        if (!s->enabled) continue;
        if (s->targetWeight == 0 && s->weight <= 0 && s->fadeRate == 0) finished.push_back(s.get());
        if (s->wrapMode == WrapMode::Once && s->time >= s->length()) finished.push_back(s.get());
    }
    // Must come before the states are disabled, because Apply skips disabled ones and a Once clip
    // would lose its last pose.
    Apply();
    for (AnimationState* s : finished) {
        s->enabled = false;
        s->time = 0;
        // Left at 0, the weights would make a state that is later enabled by hand count as faded
        // out at once.
        s->weight = s->targetWeight = 1;
        s->fadeRate = 0;
    }
}

void AnimationPlayer::OnEnable() {
    // Wakes a player that went idle earlier, so that Update looks at its states again.
    SetIdle(false);
    if (playAutomatically && !defaultClip.empty()) Play();
}

void AnimationPlayer::Update() {
    Advance(useUnscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime());
}

}  // namespace engine

/*
 * Shows and hides a panel by running its clip as a frame task that moves the clip by hand.
 * SetVisible activates the object before a show clip starts, while a hide clip deactivates it only
 * at its end. The start and end of a clip go through setIsPlaying, which keeps the shared
 * uiAnimation count in step with the panel's own flag.
 */
#include "ui/CPanel.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Time.h"

int CPanel::uiAnimation = 0;

void CPanel::setIsPlaying(bool value) {
    // Only a real change moves the shared count, so a repeated call, such as OnDisable after a
    // finished hide clip, cannot lower it twice.
    if (_isPlaying == value) return;
    _isPlaying = value;
    uiAnimation += value ? 1 : -1;
}

void CPanel::Awake() {
    anim = GetComponent<engine::AnimationPlayer>();
}

void CPanel::OnEnable() {
    engine::Log::Message("Name of object : " + gameObject()->name);
    if (exitLvlMapBtn) exitLvlMapBtn->SetActive(gameObject()->name == "LevelList");
    freez = false;
}

// Deactivation ends the clip task where it waits, before it could lower the
// count; the panel stops counting here instead, so it never blocks page switches.
void CPanel::OnDisable() {
    setIsPlaying(false);
}

void CPanel::OnDestroy() {
    setIsPlaying(false);
}

engine::AnimationPlayer* CPanel::Player() {
    if (!anim) anim = GetComponent<engine::AnimationPlayer>();
    return anim.get();
}

void CPanel::SetVisible(bool visible, bool immediate) {
    engine::GameObject* o = gameObject();
    if (o->activeSelf() == visible) return;
    currentClip.clear();
    std::string clip;
    if (visible) {
        o->SetActive(true);
        if (show.empty()) return;
        clip = show;
    } else {
        if (hide.empty()) {
            o->SetActive(false);
            return;
        }
        clip = hide;
    }
    currentClip = clip;
    if (immediate) {
        if (auto* a = Player()) a->SetTime(clip, a->GetLength(clip));
        return;
    }
    Play(clip);
}

void CPanel::PlayClip(const std::string& clip) {
    if (isPlaying()) return;
    Play(clip);
}

void CPanel::Play(const std::string& clip) {
    StartTask(PlayClipRoutine(clip));
}

engine::FrameTask CPanel::PlayClipRoutine(std::string clip) {
    setIsPlaying(true);
    engine::Ref<engine::AnimationPlayer> a = Player();
    if (a) {
        a->Play(clip);
        a->SetTime(clip, 0);
    }
    while (true) {
        engine::AnimationState* state = a ? a->GetState(clip) : nullptr;
        // A missing player or clip state counts as finished, so a hide still deactivates the
        // object and the count is released.
        if (!state || state->time >= state->length()) {
            setIsPlaying(false);
            if (clip == hide) gameObject()->SetActive(false);
            co_return;
        }
        // Advanced by hand on real time, so panels move on a paused page too.
        state->enabled = true;
        // The step is capped, so a long frame does not skip the clip ahead: with a maximum of 0.1,
        // a 0.5 second frame adds 0.1.
        state->time +=
            std::min(engine::Time::unscaledDeltaTime(), engine::Time::maximumDeltaTime());
        a->Sample();
        state->enabled = false;
        co_await engine::NextFrame();
    }
}

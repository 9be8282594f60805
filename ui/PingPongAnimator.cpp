/*
 * Keeps the current way in `to` and moves that way's clip forward in Update until it ends. It
 * starts as if "pong" had just finished, so the first Hit plays `ping`. A Hit while a clip is
 * still running is ignored, not queued.
 */
#include "ui/PingPongAnimator.h"

#include "engine/GameObject.h"
#include "engine/Time.h"

void PingPongAnimator::Awake() {
    anim = GetComponent<engine::AnimationPlayer>();
    to = "pong";
    if (!anim) return;
    anim->Play(pong);
    // Jumps to the last frame, which the Sample below puts on the object at once.
    anim->SetTime(pong, anim->GetLength(pong));
    // The clips advance by hand on real time; the player must not move them on game time.
    anim->setEnabled(false);
    anim->Sample();
}

bool PingPongAnimator::Finished(const std::string& clip) const {
    engine::AnimationState* s = anim ? anim->GetState(clip) : nullptr;
    // A missing clip counts as finished, so Update does not call Step for it and Step can use the
    // state without a null check.
    return !s || s->time >= s->length();
}

void PingPongAnimator::Step(const std::string& clip) {
    engine::AnimationState* s = anim->GetState(clip);
    s->enabled = true;
    s->time += engine::Time::unscaledDeltaTime();
    anim->Sample();
}

void PingPongAnimator::Update() {
    if (!anim) return;
    if (to == "pong" && !Finished(pong)) {
        Step(pong);
    } else if (to == "ping" && !Finished(ping)) {
        Step(ping);
    } else if (anim->isPlaying()) {
        // Stopped where it ended: rewinding would make the finished clip run again.
        for (const std::string& clip : {ping, pong})
            if (engine::AnimationState* s = anim->GetState(clip)) s->enabled = false;
    }
}

void PingPongAnimator::Hit() {
    if (!anim) return;
    if (to == "pong" && Finished(pong)) {
        to = "ping";
        anim->Play(ping);
        anim->SetTime(ping, 0);
    } else if (to == "ping" && Finished(ping)) {
        to = "pong";
        anim->Play(pong);
        anim->SetTime(pong, 0);
    }
}

// False tells the caller that the operation is not known here.
bool PingPongAnimator::Invoke(std::string_view operation, const std::any&) {
    if (operation != "Hit") return false;
    Hit();
    return true;
}

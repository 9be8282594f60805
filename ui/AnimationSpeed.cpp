#include "ui/AnimationSpeed.h"

#include "engine/GameObject.h"
#include "engine/Time.h"

void AnimationSpeed::Start() {
    anim = GetComponent<engine::AnimationPlayer>();
    if (!anim) return;
    state = anim->defaultClip;
    engine::AnimationState* s = anim->GetState(state);
    if (!s) return;
    if (!s->enabled) anim->Play(state);
    s->speed = speed;
    s->time = offset * s->length();
}

void AnimationSpeed::Update() {
    if (!realTimeScale || !anim) return;
    engine::AnimationState* s = anim->GetState(state);
    if (!s) return;
    // Kept off so that the player does not also move the clip on game time.
    if (anim->enabled()) anim->setEnabled(false);
    s->time += engine::Time::unscaledDeltaTime();
    anim->Sample();
}

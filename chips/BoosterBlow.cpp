/*
 * Plays the object's clip and destroys the object when it stops; with no animation player the
 * object goes after one frame.
 */
#include "chips/BoosterBlow.h"

#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/anim/AnimationPlayer.h"

void BoosterBlow::Start() {
    StartTask(Play());
}

engine::FrameTask BoosterBlow::Play() {
    engine::AnimationPlayer* anim = GetComponent<engine::AnimationPlayer>();
    if (anim) anim->Play();
    co_await engine::NextFrame();
    while (anim && anim->isPlaying()) co_await engine::NextFrame();
    gameObject()->scene().Destroy(gameObject());
}

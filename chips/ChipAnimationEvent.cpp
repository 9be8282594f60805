/*
 * Turns an operation name and an untyped argument, as a clip event supplies them, into a call on
 * the object playing the clip. Invoke picks the operation and unpacks the string it needs; a name
 * it does not know returns false and changes nothing.
 */
#include "chips/ChipAnimationEvent.h"

#include "content/AudioAssistant.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/anim/AnimationPlayer.h"

namespace {

// Clip events pass their string; callers by hand may pass a C string.
std::string StringArgument(const std::any& argument) {
    if (const auto* s = std::any_cast<std::string>(&argument)) return *s;
    if (const auto* c = std::any_cast<const char*>(&argument)) return *c ? *c : "";
    // An empty argument or one of another type, std::string_view included, becomes an empty name
    // instead of throwing.
    return {};
}

}  // namespace

void ChipAnimationEvent::PlayAnimation(const std::string& name) {
    if (auto* player = GetComponent<engine::AnimationPlayer>()) player->CrossFade(name, 0.2f);
}

void ChipAnimationEvent::DestroySelf() {
    gameObject()->scene().Destroy(gameObject());
}

void ChipAnimationEvent::SoundShot(const std::string& sound_name) {
    AudioAssistant::Shot(sound_name);
}

bool ChipAnimationEvent::Invoke(std::string_view operation, const std::any& argument) {
    if (operation == "PlayAnimation") {
        PlayAnimation(StringArgument(argument));
    } else if (operation == "DestroySelf") {
        DestroySelf();
    } else if (operation == "SoundShot") {
        SoundShot(StringArgument(argument));
    } else {
        return false;
    }
    return true;
}

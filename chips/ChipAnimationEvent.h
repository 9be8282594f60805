#pragma once
// Operations that events inside clips call by name on the object playing them:
// "PlayAnimation" (a clip name), "DestroySelf" and "SoundShot" (a sound name).

#include <any>
#include <string>
#include <string_view>

#include "engine/Component.h"

class ChipAnimationEvent : public engine::ComponentOf<ChipAnimationEvent> {
  public:
    // Cross-fades the object's animation player to the clip over 0.2 s.
    void PlayAnimation(const std::string& name);
    void DestroySelf();
    void SoundShot(const std::string& sound_name);

    bool Invoke(std::string_view operation, const std::any& argument) override;
};

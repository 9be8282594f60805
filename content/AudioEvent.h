#pragma once
// Lets animation clips play sounds: a clip event "SoundShot" with the sound's name.

#include <any>
#include <string>
#include <string_view>

#include "engine/Component.h"

class AudioEvent : public engine::ComponentOf<AudioEvent> {
  public:
    void SoundShot(const std::string& clip);
    bool Invoke(std::string_view operation, const std::any& argument) override;
};

#include "chips/Chip.h"

// The chip's named clips. They are registered with and played by the animation
// player on the chip object; until that is wired here, no clip exists, so playing
// does nothing and nothing is reported as playing.

void Chip::AnimationInitialize() {}
void Chip::Play(const std::string& /*name*/) {}
void Chip::Stop(const std::string& /*name*/) {}
bool Chip::IsPlaying(const std::string& /*name*/) const {
    return false;
}
bool Chip::IsPlaying() const {
    return false;
}

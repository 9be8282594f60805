/*
 * Passes a string argument on to AudioAssistant::Shot; a SoundShot carrying another type counts as
 * handled but plays nothing.
 */
#include "content/AudioEvent.h"

#include "content/AudioAssistant.h"

void AudioEvent::SoundShot(const std::string& clip) {
    AudioAssistant::Shot(clip);
}

bool AudioEvent::Invoke(std::string_view operation, const std::any& argument) {
    if (operation != "SoundShot") return false;
    if (auto* s = std::any_cast<std::string>(&argument)) SoundShot(*s);
    return true;
}

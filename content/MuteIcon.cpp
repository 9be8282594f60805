#include "content/MuteIcon.h"

#include "content/AudioAssistant.h"
#include "engine/GameObject.h"

void MuteIcon::UpdateIcon() {
    if (!image) image = GetComponent<engine::Image>();
    if (!image) return;
    AudioAssistant* audio = AudioAssistant::main;
    bool muted = audio && (effects ? audio->sfxMute : audio->mute);
    image->sprite = muted ? off : on;
}

// The stored mute may already be on when the button first shows.
void MuteIcon::OnEnable() {
    UpdateIcon();
}

bool MuteIcon::Invoke(std::string_view operation, const std::any&) {
    if (operation != "UpdateIcon") return false;
    UpdateIcon();
    return true;
}

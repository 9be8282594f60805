#pragma once
// Shows on a mute button whether the music (or, with `effects`, the sound
// effects) is muted: `off` while muted, `on` otherwise. Bound to the button
// after AudioAssistant's MuteButton or SFXMuteButton.

#include <any>
#include <string_view>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"

class MuteIcon : public engine::ComponentOf<MuteIcon> {
  public:
    engine::Ref<engine::Image> image;
    engine::Sprite on;
    engine::Sprite off;
    bool effects = false;

    void UpdateIcon();
    bool Invoke(std::string_view operation, const std::any& argument) override;
    void OnEnable() override;
};

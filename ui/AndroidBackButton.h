#pragma once
// The device's back key (Escape on a desktop) clicks the button on this object.
// Every active back button fires on the same key press, so a page should carry
// at most one.

#include <cstdint>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/ui/Button.h"

class AndroidBackButton : public engine::ComponentOf<AndroidBackButton> {
  public:
    engine::Ref<engine::Button> button;
    // The frame (engine::Time::frameCount) in which a back button last
    // answered the key, so that whoever else reads the key (the map) can leave
    // that press alone.
    static std::int64_t answeredFrame;

    void Awake() override;
    void Update() override;
};

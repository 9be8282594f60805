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
    // A card over everything that closes on the back key takes the key for
    // itself up to and including this frame (the maximum while it is open), so
    // that the buttons beneath it leave the key alone.
    static std::int64_t keyTakenUntil;

    void Awake() override;
    void Update() override;
};

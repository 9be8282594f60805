/*
 * Awake subscribes a handler that captures nothing, so it keeps no pointer to this component;
 * without a Button nothing is hooked.
 */
#include "content/ButtonSound.h"

#include "content/AudioAssistant.h"
#include "engine/GameObject.h"
#include "engine/ui/Button.h"

void ButtonSound::Awake() {
    if (auto* b = GetComponent<engine::Button>())
        b->onClick += [] { AudioAssistant::Shot("UIButton"); };
}

void ButtonSound::OnClick() {
    AudioAssistant::Shot("UIButton");
}

/*
 * Turns a press of Return or Space into a click on the button cached in Awake, unless
 * AndroidBackButton marks the keys as taken.
 */
#include "ui/DefaultButton.h"

#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/input/Input.h"
#include "ui/AndroidBackButton.h"

void DefaultButton::Awake() {
    button = GetComponent<engine::Button>();
}

void DefaultButton::Update() {
    if (!engine::Input::GetKeyDown(engine::KeyCode::Return) &&
        !engine::Input::GetKeyDown(engine::KeyCode::Space))
        return;
    if (!button) return;
    // The mark is a frame number, and the frame equal to it still counts as taken.
    if (engine::Time::frameCount() <= AndroidBackButton::keyTakenUntil) return;
    button->Click();
}

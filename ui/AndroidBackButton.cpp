/*
 * Polls Escape on each update and passes the press to the cached button unless keyTakenUntil still
 * covers the frame.
 */
#include "ui/AndroidBackButton.h"

#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/input/Input.h"

std::int64_t AndroidBackButton::answeredFrame = -1;
std::int64_t AndroidBackButton::keyTakenUntil = -1;

void AndroidBackButton::Awake() {
    button = GetComponent<engine::Button>();
}

void AndroidBackButton::Update() {
    if (!engine::Input::GetKeyDown(engine::KeyCode::Escape)) return;
    if (!button) return;
    if (engine::Time::frameCount() <= keyTakenUntil) return;
    // Recorded before the click, so code run by the click already sees it.
    answeredFrame = engine::Time::frameCount();
    button->Click();
}

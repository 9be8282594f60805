#include "ui/AndroidBackButton.h"

#include "engine/GameObject.h"
#include "engine/input/Input.h"

void AndroidBackButton::Awake() {
    button = GetComponent<engine::Button>();
}

void AndroidBackButton::Update() {
    if (!engine::Input::GetKeyDown(engine::KeyCode::Escape)) return;
    if (button) button->Click();
}

/*
 * Compares the current screen size with the chosen orientation when enabled and on each resize
 * event, and switches the direct children to match.
 */
#include "view/ScreenOrientationMask.h"

#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/render/Screen.h"
#include "ui/UIAssistant.h"

void ScreenOrientationMask::Awake() {
    // The handler may outlive this component, so it checks a Ref before the call.
    UIAssistant::onScreenResize += [self = engine::Ref<ScreenOrientationMask>(this)] {
        if (self) self->UpdateContent();
    };
}

void ScreenOrientationMask::OnEnable() {
    UpdateContent();
}

void ScreenOrientationMask::UpdateContent() {
    // A square screen counts as portrait.
    bool landscape = engine::Screen::width() > engine::Screen::height();
    // At 1920 x 1080 this is Landscape, so a Portrait mask deactivates its children.
    auto current = landscape ? ScreenOrientation::Landscape : ScreenOrientation::Portrait;
    for (engine::GameObject* child : gameObject()->children())
        child->SetActive(current == screenOrientation);
}

#include "view/ControlAssistant.h"

#include <cmath>

#include "board/Slot.h"
#include "board/Utils.h"
#include "chips/Chip.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/input/Input.h"
#include "engine/render/Screen.h"
#include "engine/ui/EventSystem.h"

ControlAssistant* ControlAssistant::main = nullptr;
engine::CallbackList<Chip*, Side> ControlAssistant::swap;

namespace {

// Whether `delta` lies within 45 degrees of the side's direction, the bound
// included. Compared as the parts along and across the direction, so a drag
// exactly on a diagonal counts for both of its sides without rounding in an angle.
bool WithinQuarter(engine::Vector2 delta, Side side) {
    const float ox = static_cast<float>(Utils::SideOffsetX(side));
    const float oy = static_cast<float>(Utils::SideOffsetY(side));
    const float along = delta.x * ox + delta.y * oy;
    const float across = std::abs(delta.x * oy - delta.y * ox);
    return along >= across;
}

}  // namespace

void ControlAssistant::Awake() {
    main = this;
    isMobilePlatform = engine::Screen::isTouchPlatform();
    swap += &Chip::Swap;
}

void ControlAssistant::OnDestroy() {
    if (main == this) main = nullptr;
}

void ControlAssistant::Update() {
    // A page that stops game time (pause) stops board input with it.
    if (engine::Time::timeScale() == 0) return;
    if (isMobilePlatform)
        MobileUpdate();
    else
        DecktopUpdate();
}

void ControlAssistant::DecktopUpdate() {
    const engine::Vector2 mouse = engine::Input::mousePosition().xy();
    if (engine::Input::GetMouseButtonDown(0)) {
        // A new press ends the earlier one's drag even when it is refused, so a
        // press beside the board never drags the chip pressed before.
        pressedSlot = nullptr;
        if (engine::EventSystem::IsPointerOverGameObject(-1) ||
            engine::EventSystem::IsPointerOverGameObject(0))
            return;
        if (!Press(mouse)) return;
    }
    if (engine::Input::GetMouseButton(0) && pressedSlot) Drag(mouse);
}

void ControlAssistant::MobileUpdate() {
    if (engine::Input::touchCount() == 0) return;
    const engine::Touch touch = engine::Input::GetTouch(0);
    if (touch.phase == engine::TouchPhase::Began) {
        pressedSlot = nullptr;  // as on the desktop
        if (!engine::EventSystem::current()) return;
        if (engine::EventSystem::IsPointerOverGameObject(-1) ||
            engine::EventSystem::IsPointerOverGameObject(0))
            return;
        if (!Press(touch.position)) return;
    }
    if (pressedSlot) Drag(touch.position);
}

bool ControlAssistant::Press(engine::Vector2 position) {
    Slot* slot = QuerySlot(position);
    if (!hit) return false;
    pressedSlot = slot;
    pressPoint = position;
    return true;
}

void ControlAssistant::Drag(engine::Vector2 position) {
    const engine::Vector2 delta = position - pressPoint;
    // Compared squared, in double, so a drag of exactly the threshold stays below it.
    const double limit = static_cast<double>(dragThreshold) * engine::Screen::height();
    const double length2 =
        static_cast<double>(delta.x) * delta.x + static_cast<double>(delta.y) * delta.y;
    if (length2 <= limit * limit) return;
    // Every side within reach is asked in turn; on a diagonal the session keeps
    // the first request and refuses the second.
    for (Side side : Utils::straightSides) {
        if (!WithinQuarter(delta, side)) continue;
        Slot* slot = pressedSlot.get();
        if (Chip* chip = slot ? slot->chip() : nullptr) swap(chip, side);
    }
    pressedSlot = nullptr;
}

Slot* ControlAssistant::QuerySlot(engine::Vector2 screenPoint) {
    hit = {};
    engine::Camera* camera = controlCamera.get();
    if (!camera) return nullptr;
    const engine::Ray ray = camera->ScreenPointToRay({screenPoint.x, screenPoint.y, 0});
    hit = engine::Physics2D::Raycast(ray.origin.xy(), engine::Vector2{});
    engine::GameObject* o = hit.gameObject();
    return o ? o->GetComponent<Slot>() : nullptr;
}

Slot* ControlAssistant::GetSlotFromTouch() {
    if (isMobilePlatform) {
        if (engine::Input::touchCount() == 0) return nullptr;
        return QuerySlot(engine::Input::GetTouch(0).position);
    }
    return QuerySlot(engine::Input::mousePosition().xy());
}

#include "view/ControlAssistant.h"

#include <cmath>

#include "board/Slot.h"
#include "board/Utils.h"
#include "chips/Chip.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/input/Input.h"
#include "engine/render/Screen.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/EventSystem.h"
#include "session/SessionAssistant.h"

ControlAssistant* ControlAssistant::main = nullptr;
engine::CallbackList<Chip*, Side> ControlAssistant::swap;

namespace {

// Over the cells, under the chips.
constexpr int kHighlightOrder = 5;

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
    FollowSelection();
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
            engine::EventSystem::IsPointerOverGameObject(0)) {
            Deselect();
            return;
        }
        // Where the button went down: in a slow frame the pointer has moved on.
        if (!Press(engine::Input::mouseDownPosition(0))) return;
    }
    // The way up to the release counts: a quick drag may end within one frame.
    const bool up = engine::Input::GetMouseButtonUp(0);
    if ((engine::Input::GetMouseButton(0) || up) && pressedSlot) Drag(mouse);
    if (up && pressedSlot) Tap();
}

void ControlAssistant::MobileUpdate() {
    if (engine::Input::touchCount() == 0) return;
    const engine::Touch touch = engine::Input::GetTouch(0);
    if (touch.phase == engine::TouchPhase::Began) {
        pressedSlot = nullptr;  // as on the desktop
        if (!engine::EventSystem::current()) return;
        if (engine::EventSystem::IsPointerOverGameObject(-1) ||
            engine::EventSystem::IsPointerOverGameObject(0)) {
            Deselect();
            return;
        }
        if (!Press(touch.startPosition)) return;
    }
    if (pressedSlot) Drag(touch.position);
    if (touch.phase == engine::TouchPhase::Ended && pressedSlot) Tap();
}

bool ControlAssistant::Press(engine::Vector2 position) {
    Slot* slot = QuerySlot(position);
    if (!hit || !slot) Deselect();
    if (!hit) return false;
    // With the hammer picked a touch of a cell is its blow, on the press as a
    // tap-tap swap's second tap is.
    if (SessionAssistant* s = SessionAssistant::main;
        s && slot && s->selectedBooster == Booster::Hammer) {
        Deselect();
        s->UseHammer(slot);
        pressedSlot = nullptr;
        return true;
    }
    // The second tap of a tap-tap swap: done on the press, so it feels as quick as a drag.
    if (SwapWithSelected(slot)) {
        pressedSlot = nullptr;
        return true;
    }
    pressedSlot = slot;
    pressPoint = position;
    return true;
}

void ControlAssistant::Tap() {
    Slot* slot = pressedSlot.get();
    pressedSlot = nullptr;
    Chip* chip = slot ? slot->chip() : nullptr;
    // A second tap on the selected chip lets it go.
    if (!chip || (selectedSlot.get() == slot && selectedChip.get() == chip)) {
        Deselect();
        return;
    }
    selectedSlot = slot;
    selectedChip = chip;
    FollowSelection();
}

bool ControlAssistant::SwapWithSelected(Slot* slot) {
    Slot* from = selectedSlot.get();
    Chip* chip = selectedChip.get();
    if (!from || !chip || !slot || slot == from) return false;
    for (Side side : Utils::straightSides) {
        if ((*from)[side] != slot) continue;
        Deselect();
        swap(chip, side);
        return true;
    }
    return false;
}

void ControlAssistant::Deselect() {
    selectedSlot = nullptr;
    selectedChip = nullptr;
    if (engine::GameObject* h = highlight_.get()) h->SetActive(false);
}

void ControlAssistant::FollowSelection() {
    Slot* slot = selectedSlot.get();
    Chip* chip = selectedChip.get();
    if (!slot && !chip && !highlight_) return;
    if (!slot || !chip || chip->slot.get() != slot || chip->destroying) {
        Deselect();
        return;
    }
    if (!highlight_ || highlight_->parent() != Slot::folder.get()) {
        if (engine::GameObject* old = highlight_.get()) old->scene().Destroy(old);
        engine::GameObject* folder = Slot::folder.get();
        if (!folder) return;
        engine::GameObject* h = folder->scene().CreateObject("Selection", folder);
        auto* sprite = h->AddComponent<engine::SpriteRenderer>();
        sprite->sprite = "selection";
        // Over the cell, under the chip.
        sprite->sortingOrder = kHighlightOrder;
        highlight_ = h;
    }
    engine::GameObject* h = highlight_.get();
    h->SetActive(true);
    h->transform().localPosition = slot->transform().localPosition;
    // A slow breath, so the eye finds the chosen chip.
    const float pulse =
        1.0f + 0.06f * std::sin(static_cast<float>(engine::Time::unscaledTime()) * 6.0f);
    h->transform().localScale = {pulse, pulse, 1};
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
    Deselect();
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

/*
 * Runs a button's listeners on a click and picks its tint, both gated by the same interactable
 * check. Persistent calls are stored as data, with a target given by pointer or by name, and run
 * before the code listeners.
 */
#include "engine/ui/Button.h"

#include "engine/GameObject.h"
#include "engine/ui/CanvasGroup.h"

namespace engine {

// `pressed_` is left out as well as `onClick`, so a copy taken mid-press starts released. A new
// field must be added here to be copied.
Button::Button(const Button& o)
    : ComponentOf<Button>(o),
      interactable(o.interactable),
      persistentCalls(o.persistentCalls),
      normalColor(o.normalColor),
      pressedColor(o.pressedColor),
      disabledColor(o.disabledColor) {}

void Button::AddPersistentListener(GameObject* target, std::string operation, std::any argument) {
    PersistentCall c;
    c.target = target;
    c.operation = std::move(operation);
    c.argument = std::move(argument);
    persistentCalls.push_back(std::move(c));
}

void Button::AddPersistentListener(std::string targetName, std::string operation,
                                   std::any argument) {
    PersistentCall c;
    c.targetName = std::move(targetName);
    c.operation = std::move(operation);
    c.argument = std::move(argument);
    persistentCalls.push_back(std::move(c));
}

void Button::Click() {
    if (!IsInteractable()) return;
    // A persistent call may destroy this button, so `onClick` is touched only if the reference
    // still holds.
    Ref<Button> self(this);
    InvokeAll(persistentCalls, gameObject());
    if (self) onClick();
}

bool Button::IsInteractable() const {
    return interactable && CanvasGroup::EffectiveInteractable(gameObject());
}

Color Button::stateTint() const {
    // Disabled wins over pressed.
    if (!IsInteractable()) return disabledColor;
    return pressed_ ? pressedColor : normalColor;
}

}  // namespace engine

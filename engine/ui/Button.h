#pragma once
// A clickable element. A click (a press and a release over the element, or
// Click() from code such as the back key) runs the persistent listeners, bound
// by operation name, then the code listeners of `onClick`. The image on the
// same object is tinted by the button's state.
//
// A copy made from a template keeps the persistent listeners but starts with
// an empty `onClick`: code listeners belong to the object that added them.

#include <any>
#include <string>
#include <vector>

#include "engine/Callback.h"
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/ui/PersistentCall.h"

namespace engine {

class Button : public ComponentOf<Button> {
  public:
    CallbackList<> onClick;
    bool interactable = true;
    std::vector<PersistentCall> persistentCalls;
    Color normalColor = Color::white();
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

    Button() = default;
    Button(const Button& o);

    void AddPersistentListener(GameObject* target, std::string operation, std::any argument = {});
    void AddPersistentListener(std::string targetName, std::string operation,
                               std::any argument = {});
    // Runs every listener, as a click does (only if interactable).
    void Click();
    // Own flag and every canvas group above.
    bool IsInteractable() const;
    // The tint for the button's image: pressed, disabled or normal.
    Color stateTint() const;
    bool pressed() const { return pressed_; }
    void setPressed(bool on) { pressed_ = on; }

  private:
    bool pressed_ = false;
};

}  // namespace engine

#pragma once
// The interface's page manager. For now only the two callback lists that other
// parts hang their handlers on; the pages themselves come with the interface.

#include <string>

#include "engine/Callback.h"
#include "engine/Component.h"

class UIAssistant : public engine::ComponentOf<UIAssistant> {
  public:
    using Action = engine::CallbackList<>;
    // Invoked once when the screen size changes.
    inline static Action onScreenResize;
    // Invoked after every page switch with the page's name.
    inline static engine::CallbackList<std::string> onShowPage;
};

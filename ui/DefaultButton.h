#pragma once
// Enter or Space clicks the button on this object: a page's main way on (Play,
// Next, Try again). A page should carry at most one; a card over the page
// takes the keys for itself as it takes the back key.

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/ui/Button.h"

class DefaultButton : public engine::ComponentOf<DefaultButton> {
  public:
    engine::Ref<engine::Button> button;

    void Awake() override;
    void Update() override;
};

#pragma once
// The lost page's offer of five moves more: its button shows only while the
// session may still take them (once a session, with one in hand).

#include "engine/Component.h"
#include "engine/Ref.h"

class ExtraMovesOffer : public engine::ComponentOf<ExtraMovesOffer> {
  public:
    engine::Ref<engine::GameObject> button;

    void OnEnable() override;
    void Update() override;

  private:
    void Show();
};

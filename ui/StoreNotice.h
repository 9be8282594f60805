#pragma once
// A line at the foot of a page that tells the player, while it lasts, why
// progress is not being saved (another copy of the game open, a full disk, a
// store another program holds); hidden while saving works.

#include <string>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/ui/Text.h"

class StoreNotice : public engine::ComponentOf<StoreNotice> {
  public:
    void Start() override;
    void Update() override;

  private:
    engine::Ref<engine::GameObject> line_;  // "Line", shown only with a notice
    engine::Ref<engine::Text> text_, shadow_;
    std::string shown_;
    bool decided_ = false;
};

namespace panels {
// Adds the line along the bottom edge of `parent`.
void AddStoreNotice(engine::GameObject* parent);
}  // namespace panels

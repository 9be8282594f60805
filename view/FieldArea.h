#pragma once
// The screen rectangle the interface keeps for the board: an invisible layout
// marker among the widgets. The camera reads its last measurement.

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Ref.h"
#include "engine/ui/RectTransform.h"

class FieldArea : public engine::ComponentOf<FieldArea> {
  public:
    static engine::Ref<FieldArea> _main;
    // The area in use; the first one in the scene when none was set.
    static FieldArea* main();
    static void setMain(FieldArea* area) { _main = area; }

    engine::Ref<engine::RectTransform> rect;
    // Anchored position, size and the parent's size, in canvas units.
    static engine::Vector2 position;
    static engine::Vector2 size;
    static engine::Vector2 screen_size;

    void UpdateParameters();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
};

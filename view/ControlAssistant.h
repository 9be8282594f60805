#pragma once
// Board input: a press on a cell remembers it, and a drag far enough from the
// press point asks for a swap of that cell's chip in the drag's straight
// direction. A press let go before it became a drag is a tap: it selects the
// cell's chip (highlighted), and a tap on a neighbour of the selected chip asks
// for the swap of the two; any other tap moves or clears the selection.
// With the hammer picked, a press on a cell is its blow instead.
// Touch 0 on touch platforms, the left mouse button elsewhere.
// A press that is refused (over the interface, or on nothing) ends the
// tracking of the earlier one. Whether the swap may happen is the session's
// decision, not this one's.

#include "board/Side.h"
#include "engine/Callback.h"
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Ref.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/Camera.h"

class Chip;
class Slot;

class ControlAssistant : public engine::ComponentOf<ControlAssistant> {
  public:
    static ControlAssistant* main;
    // Swap requests (chip, side). Starts with a handler that does nothing; each
    // instance appends Chip::Swap when it is created.
    static engine::CallbackList<Chip*, Side> swap;

    // Result of the latest point query; read only in the step that made it.
    engine::RaycastHit2D hit;
    // Turns screen positions into world points; set by the scene, never by code.
    engine::Ref<engine::Camera> controlCamera;
    // The cell under the last accepted press; none while no drag is tracked.
    engine::Ref<Slot> pressedSlot;
    // Pointer position at the last accepted press, in screen pixels.
    engine::Vector2 pressPoint;
    // Decided once, when the object is created.
    bool isMobilePlatform = false;
    // The cell whose chip a tap selected, and that chip; none while nothing is.
    engine::Ref<Slot> selectedSlot;
    engine::Ref<Chip> selectedChip;

    // Drag length, as a fraction of the screen height, that a drag must exceed.
    static constexpr float dragThreshold = 0.05f;

    // The cell under the current pointer (touch 0 or the mouse), or none. Keeps
    // the tracked press as it is.
    Slot* GetSlotFromTouch();
    // Clears the selection and its highlight.
    void Deselect();

    void Awake() override;
    void OnDestroy() override;
    void Update() override;

  private:
    void MobileUpdate();
    void DecktopUpdate();
    // Point query at a screen position; stores the result in `hit`.
    Slot* QuerySlot(engine::Vector2 screenPoint);
    // Whether the press at `position` was accepted; false ends the frame's processing.
    bool Press(engine::Vector2 position);
    void Drag(engine::Vector2 position);
    // A press let go on the cell it began on, without a drag.
    void Tap();
    // Asks for the swap of the selected chip with the one in `slot` when the two
    // cells are neighbours; whether it did.
    bool SwapWithSelected(Slot* slot);
    // Keeps the highlight on the selected chip, and drops a selection whose chip
    // has left its cell.
    void FollowSelection();
    engine::Ref<engine::GameObject> highlight_;
};

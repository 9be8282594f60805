#pragma once
// Board-wide chip effects: explosion pushes and the teleport of a chip to
// another cell.

#include "engine/Component.h"
#include "engine/FrameTask.h"
#include "engine/Math.h"
#include "engine/Ref.h"

class Chip;
class Slot;

class AnimationAssistant : public engine::ComponentOf<AnimationAssistant> {
  public:
    static AnimationAssistant* main;

    // Pushes every live chip within `radius` of `center` away from it; the push
    // grows with distance near the centre and fades to nothing at the rim.
    void Explode(engine::Vector3 center, float radius, float force);
    // Moves the chip into `target` by shrinking it away and growing it back there.
    void TeleportChip(Chip* chip, Slot* target);
    engine::FrameTask TeleportChipRoutine(engine::Ref<Chip> chip, engine::Ref<Slot> target);

    void Awake() override;
    void OnDestroy() override;
};

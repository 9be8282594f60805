#include <algorithm>
#include <cmath>

#include "board/Slot.h"
#include "board/SlotGravity.h"
#include "chips/Chip.h"
#include "content/ProjectParameters.h"
#include "engine/Time.h"
#include "session/SessionAssistant.h"

// The chip's motion. The offset is the chip's local position, that is its
// distance from the centre of the cell that holds it (cells re-parent their
// chips keeping the world position). Runs every frame for every chip, so it
// must not allocate.

namespace {

bool IsZero(const engine::Vector3& v) {
    return v.x == 0 && v.y == 0 && v.z == 0;
}

// The cell passes its chip on if it can; called while the chip is near a centre.
void AskGravity(Slot* slot) {
    if (slot)
        if (SlotGravity* g = slot->slotGravity.get()) g->GravityReaction();
}

}  // namespace

bool Chip::MovesThisFrame(void* chip) {
    Chip& c = *static_cast<Chip*>(chip);
    const float dt = engine::Time::deltaTime();
    // A resting chip loses its speed over about a second; one that falls
    // again soon after landing keeps some of it.
    if (c.velocity > 0) c.velocity -= c.velocity * std::min(1.0f, 3 * dt);
    SessionAssistant* session = SessionAssistant::main;
    if (!session || !session->isPlaying || c.busy() || c.destroying) return false;
    return !c.slot || !IsZero(c.transform().localPosition) || !IsZero(c.impulse);
}

engine::FrameTask Chip::ChipPhysics() {
    for (;;) {
        // Most chips rest most frames: the task is only resumed once its chip
        // has something to do.
        co_await engine::NextFrameWhen(&Chip::MovesThisFrame, this);

        if (!slot) {
            // Nothing will ever bring a resting chip without a cell back.
            if (!destroying) DestroyChip();
            co_return;
        }

        while (!IsZero(transform().localPosition) || !IsZero(impulse)) {
            setBusy(true);
            // A destroying chip stays busy until its teardown takes it off the list.
            if (destroying) break;
            if (IsZero(impulse)) {
                if (FallStep()) break;
            } else if (ImpulseStep()) {
                break;
            }
            co_await engine::NextFrame();
            // Cleared and, while it still travels, set again within the same frame,
            // so other tasks see a travelling chip as busy without a gap.
            setBusy(false);
        }
    }
}

bool Chip::FallStep() {
    const ProjectParameters& p = ProjectParameters::Current();
    const float acceleration = p.chip_acceleration;
    const float maxVelocity = p.chip_max_velocity;
    const float dt = engine::Time::deltaTime();
    engine::Transform& t = transform();

    velocity = std::min(velocity + acceleration * dt, maxVelocity);
    lastPosition = t.position();

    const float reach = velocity * dt;
    engine::Vector3& offset = t.localPosition;
    if (std::fabs(offset.x) < reach) {
        offset.x = 0;
        offset.z = 0;
    }
    if (std::fabs(offset.y) < reach) {
        offset.y = 0;
        offset.z = 0;
    }

    if (offset.magnitude() < 2 * dt) {
        AskGravity(slot.get());
        // Gravity may have handed the chip on: the offset is then from the new cell.
        if (IsZero(t.localPosition)) {
            setBusy(false);
            if (SessionAssistant* session = SessionAssistant::main)
                movementID = session->GetMovementID();
            velocity *= 0.5f;
            OnHit();
            return true;
        }
        // Passed on: undo this frame's snaps and fly on smoothly.
        t.setPosition(lastPosition);
    }

    engine::Vector3& to = t.localPosition;
    engine::Vector3 direction(to.x < 0 ? 1.0f : (to.x > 0 ? -1.0f : 0.0f),
                              to.y < 0 ? 1.0f : (to.y > 0 ? -1.0f : 0.0f), 0);
    // Normalised, so diagonal moves run at the speed of straight ones.
    to += direction.normalized() * velocity * dt;
    return false;
}

bool Chip::ImpulseStep() {
    const float slotOffset = ProjectParameters::Current().slot_offset;
    const float dt = engine::Time::deltaTime();
    engine::Transform& t = transform();

    if (t.localPosition.magnitude() < slotOffset) AskGravity(slot.get());

    if (impulse.sqrMagnitude() > 16) impulse = impulse.normalized() * 4;
    t.setPosition(t.position() + impulse * dt);
    // A pull back towards the cell.
    t.setPosition(t.position() - t.localPosition * dt);
    impulse -= impulse * dt;
    impulse -= t.localPosition * 3;
    impulse *= std::max(0.0f, 1 - 6 * dt);

    if (impulse.magnitude() < 2 * dt) {
        // The push is spent; the fall steps bring the chip home from here.
        impulse = engine::Vector3::zero();
        setBusy(false);
        return true;
    }
    return false;
}

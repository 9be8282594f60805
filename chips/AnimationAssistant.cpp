/*
 * Applies explosion pushes to chips and runs the teleport as a task spread over frames. A push is
 * only added to a chip's impulse, which the chip's own motion task plays out. A teleport takes the
 * target cell at once, then shrinks the chip, moves it and grows it back.
 */
#include "chips/AnimationAssistant.h"

#include "board/Slot.h"
#include "chips/Chip.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/Time.h"

AnimationAssistant* AnimationAssistant::main = nullptr;

void AnimationAssistant::Awake() {
    main = this;
}

void AnimationAssistant::OnDestroy() {
    // A newer instance may have taken over `main` by now and must keep it.
    if (main == this) main = nullptr;
}

void AnimationAssistant::Explode(engine::Vector3 center, float radius, float force) {
    if (radius <= 0) return;
    for (Chip* chip : gameObject()->scene().FindObjectsOfType<Chip>()) {
        engine::Vector3 d = chip->transform().position() - center;
        float distance = d.magnitude();
        if (distance > radius) continue;
        float fade = (radius - distance) / radius;
        // `d` keeps its length, so with radius 4 a chip at distance 1 gets 0.5625 of the force, at
        // distance 2 half of it, and at the centre none.
        chip->impulse += d * force * fade * fade;
    }
}

void AnimationAssistant::TeleportChip(Chip* chip, Slot* target) {
    StartTask(TeleportChipRoutine(chip, target));
}

engine::FrameTask AnimationAssistant::TeleportChipRoutine(engine::Ref<Chip> chip,
                                                          engine::Ref<Slot> target) {
    Chip* c = chip.get();
    Slot* to = target.get();
    if (!c || !to || !c->slot || c->destroying || to->chip() || to->block) co_return;

    to->setChip(c);
    // Busy until it is full size again, so the board does not count as quiet meanwhile.
    c->setBusy(true);
    const engine::Vector3 gone(0, 0, 1);
    while (chip && chip->transform().localScale.x != gone.x) {
        engine::Vector3& scale = chip->transform().localScale;
        scale = engine::Vector3::MoveTowards(scale, gone, 20 * engine::Time::deltaTime());
        co_await engine::NextFrame();
    }
    // A chip destroyed during a wait leaves the busy list in its own OnDestroy, so there is
    // nothing to release here.
    if (!chip) co_return;

    chip->transform().localPosition = engine::Vector3::zero();
    while (chip && chip->transform().localScale.x != 1) {
        engine::Vector3& scale = chip->transform().localScale;
        scale = engine::Vector3::MoveTowards(scale, engine::Vector3::one(),
                                             20 * engine::Time::deltaTime());
        co_await engine::NextFrame();
    }
    if (!chip) co_return;
    chip->setBusy(false);
}

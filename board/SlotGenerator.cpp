/*
 * Supplies a new chip when its cell is empty and nothing holds it back. Awake ties it to the Slot
 * on the same object; Update then goes through a row of gates before it asks FieldAssistant for a
 * drop or a plain chip.
 */
#include "board/SlotGenerator.h"

#include "board/FieldAssistant.h"
#include "board/Slot.h"
#include "board/Utils.h"
#include "chips/Chip.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "session/SessionAssistant.h"

void SlotGenerator::Awake() {
    slot = GetComponent<Slot>();
    if (Slot* s = slot.get()) s->generator = true;
}

void SlotGenerator::Update() {
    // The session manager is switched off while a level's board is being built.
    SessionAssistant* session = SessionAssistant::main;
    if (!session || !session->gameObject()->activeInHierarchy()) return;
    Slot* s = slot.get();
    if (!s || s->chip() || s->block) return;
    if (!Chip::gravityBlockers.empty()) return;
    const float now = static_cast<float>(engine::Time::time());
    if (now < lastTime + delay) return;
    if (!FieldAssistant::main) return;
    // Set only once the gates are passed, so a cell held back for longer than delay refills as
    // soon as it is freed.
    lastTime = now;

    // For gravity Bottom the mirror is Top, so the chip starts 0.4 above the cell's centre.
    Side m = Utils::MirrorSide(s->slotGravity ? s->slotGravity->gravityDirection : Side::Bottom);
    engine::Vector3 position =
        s->transform().position() + engine::Vector3(static_cast<float>(Utils::SideOffsetX(m)),
                                                    static_cast<float>(Utils::SideOffsetY(m)), 0) *
                                        0.4f;
    if (session->ReleaseSugarDrop())
        FieldAssistant::main->GetSugarChip(s->coord, position);
    else
        FieldAssistant::main->GetNewSimpleChip(s->coord, position);
}

#include "board/SlotGravity.h"

#include "board/Slot.h"

void SlotGravity::Awake() {
    slot = GetComponent<Slot>();
}

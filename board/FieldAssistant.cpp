#include "board/FieldAssistant.h"

FieldAssistant* FieldAssistant::main = nullptr;

void FieldAssistant::Awake() {
    main = this;
}

void FieldAssistant::OnDestroy() {
    if (main == this) main = nullptr;
}

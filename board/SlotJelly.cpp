// Jelly is the cell's, not the chip's: it stays while chips come and go and
// loses a coat each time one of them is destroyed there.

#include <string>

#include "board/Slot.h"
#include "content/ContentAssistant.h"
#include "engine/Scene.h"
#include "engine/render/SpriteRenderer.h"

void Slot::SetJelly(int coats) {
    jelly = coats < 0 ? 0 : coats;
    engine::GameObject* art = jellyArt.get();
    if (jelly == 0) {
        if (art) gameObject()->scene().Destroy(art);
        jellyArt = nullptr;
        return;
    }
    if (!art && ContentAssistant::main) {
        art = ContentAssistant::main->GetItem("Jelly", transform().position());
        if (!art) return;
        art->name = "Jelly";
        art->SetParent(gameObject(), true);
        jellyArt = art;
    }
    if (art)
        if (auto* sr = art->GetComponent<engine::SpriteRenderer>())
            sr->sprite = "jelly_" + std::to_string(jelly);
}

void Slot::PeelJelly() {
    if (jelly > 0) SetJelly(jelly - 1);
}

int Slot::JellyLeft() {
    int coats = 0;
    for (Slot* s : AllLive()) coats += s->jelly;
    return coats;
}

/*
 * Makes a number label at a scoring object and lets it run by itself. Bubbling places the
 * template's copy and stores the score and colour index; Start later turns both into text and
 * tint, moves the bubble under the slots' folder and plays the clip. Update then watches the clip
 * and removes the object when it stops.
 */
#include "chips/ScoreBubble.h"

#include <string>

#include "board/Slot.h"
#include "chips/Gradient.h"
#include "content/ContentAssistant.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/render/SpriteRenderer.h"

ScoreBubble* ScoreBubble::Bubbling(std::int32_t score, engine::GameObject* trans, std::int32_t id) {
    ScoreBubble* b = Bubbling(score, trans);
    if (b) b->colorID = id;
    return b;
}

ScoreBubble* ScoreBubble::Bubbling(std::int32_t score, engine::GameObject* trans) {
    if (!ContentAssistant::main || !trans) return nullptr;
    ScoreBubble* b =
        ContentAssistant::main->GetItem<ScoreBubble>("ScoreBubble", trans->transform().position());
    if (b) b->score = score;
    return b;
}

// The tint {1, 0.3, 0.3} becomes {0.3, 0.09, 0.09}; alpha is set to 1 whatever the tint's was.
engine::Color ScoreBubble::Shade(engine::Color tint) {
    return {tint.r * 0.3f, tint.g * 0.3f, tint.b * 0.3f, 1};
}

void ScoreBubble::Awake() {
    animationc = GetComponent<engine::AnimationPlayer>();
    text = gameObject()->GetComponentInChildren<engine::TextMesh>(true);
}

void ScoreBubble::Start() {
    engine::TextMesh* label = text.get();
    if (label) label->text = std::to_string(score);
    // An index outside the table, such as the default -1, leaves the label in the template's own
    // colours.
    if (colorID >= 0 && colorID < static_cast<std::int32_t>(colors.size()) && label) {
        const engine::Color tint = colors[static_cast<std::size_t>(colorID)];
        if (auto* gradient = label->GetComponent<Gradient>()) gradient->EndColor = tint;
        label->outlineColor = Shade(tint);
        // The glow behind the number; its clip fades the alpha, the colour stays.
        if (auto* glow = label->gameObject()->parent()
                             ? label->gameObject()->parent()->GetComponent<engine::SpriteRenderer>()
                             : nullptr)
            glow->color = {label->outlineColor.r, label->outlineColor.g, label->outlineColor.b,
                           glow->color.a};
    }
    if (engine::GameObject* folder = Slot::folder.get()) gameObject()->SetParent(folder, true);
    if (engine::AnimationPlayer* player = animationc.get()) player->Play();
}

void ScoreBubble::Update() {
    engine::AnimationPlayer* player = animationc.get();
    // A bubble without a player is removed here too, as nothing else would end it.
    if (!player || !player->isPlaying()) gameObject()->scene().Destroy(gameObject());
}

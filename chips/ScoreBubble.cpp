#include "chips/ScoreBubble.h"

#include <string>

#include "board/Slot.h"
#include "chips/Gradient.h"
#include "content/ContentAssistant.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"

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

void ScoreBubble::Awake() {
    animationc = GetComponent<engine::AnimationPlayer>();
    text = gameObject()->GetComponentInChildren<engine::TextMesh>(true);
}

void ScoreBubble::Start() {
    engine::TextMesh* label = text.get();
    if (label) label->text = std::to_string(score);
    if (colorID >= 0 && colorID < static_cast<std::int32_t>(colors.size()) && label)
        if (auto* gradient = label->GetComponent<Gradient>())
            gradient->EndColor = colors[static_cast<std::size_t>(colorID)];
    if (engine::GameObject* folder = Slot::folder.get()) gameObject()->SetParent(folder, true);
    if (engine::AnimationPlayer* player = animationc.get()) player->Play();
}

void ScoreBubble::Update() {
    engine::AnimationPlayer* player = animationc.get();
    if (!player || !player->isPlaying()) gameObject()->scene().Destroy(gameObject());
}

#include "chips/Praise.h"

#include <algorithm>
#include <optional>

#include "board/Slot.h"
#include "content/AudioAssistant.h"
#include "content/ContentAssistant.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "session/SessionAssistant.h"

engine::Ref<Praise> Praise::showing;

namespace {

// The second round of a chain is the first the player did not make alone.
constexpr std::int32_t kFirstPraised = 2;

}  // namespace

std::string Praise::WordFor(std::int32_t chainStep) {
    static const char* const words[] = {"Sweet!", "Great!", "Amazing!", "Unbelievable!"};
    constexpr std::int32_t count = static_cast<std::int32_t>(std::size(words));
    if (chainStep < kFirstPraised) return {};
    return words[std::min(chainStep - kFirstPraised, count - 1)];
}

void Praise::ForChain(std::int32_t chainStep) {
    const std::string word = WordFor(chainStep);
    if (word.empty() || !ContentAssistant::main) return;
    // The bonus at the end sets off chains of its own; the player made none of them.
    if (SessionAssistant::main && SessionAssistant::main->reachedTheTarget) return;
    const std::optional<Slot::Span> span = Slot::CentreSpan();
    if (!span) return;
    if (Praise* old = showing.get()) old->gameObject()->scene().Destroy(old->gameObject());
    Praise* p = ContentAssistant::main->GetItem<Praise>(
        "Praise", {(span->left + span->right) / 2, (span->bottom + span->top) / 2, 0});
    if (!p) return;
    if (engine::TextMesh* label = p->text.get()) label->text = word;
    // Each word a little grander than the one before.
    const float grow = 1.0f + 0.12f * static_cast<float>(std::min(chainStep - kFirstPraised, 3));
    if (engine::GameObject* folder = Slot::folder.get()) p->gameObject()->SetParent(folder, true);
    p->transform().localScale = {grow, grow, 1};
    if (engine::AnimationPlayer* player = p->animationc.get()) player->Play();
    showing = p;
    AudioAssistant::Shot("Praise", chainStep - kFirstPraised);
}

void Praise::Awake() {
    animationc = GetComponent<engine::AnimationPlayer>();
    text = gameObject()->GetComponentInChildren<engine::TextMesh>(true);
}

void Praise::Update() {
    engine::AnimationPlayer* player = animationc.get();
    if (!player || !player->isPlaying()) gameObject()->scene().Destroy(gameObject());
}

void Praise::OnDestroy() {
    if (showing.get() == this) showing = nullptr;
}

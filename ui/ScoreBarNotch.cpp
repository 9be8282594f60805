#include "ui/ScoreBarNotch.h"

#include "engine/GameObject.h"

void ScoreBarNotch::Awake() {
    rect = GetComponent<engine::RectTransform>();
}

void ScoreBarNotch::OnEnable() {
    const LevelProfile* level = LevelProfile::main.get();
    if (!level || !rect || level->thirdStarScore == 0) return;
    float share =
        static_cast<float>(StarThreshold(star)) / static_cast<float>(level->thirdStarScore);
    // The notch stands where the fill reaches at its threshold. A bar may keep
    // room at its ends for the stars, outside the span its fill covers.
    float from = 0;
    float span = rect->parentRect().width;
    if (const engine::GameObject* bar = gameObject()->parent())
        if (const engine::GameObject* area = bar->Find("Fill Area"))
            if (const auto* a = area->GetComponent<engine::RectTransform>()) {
                from = a->anchorMin.x * span + a->offsetMin().x;
                span = a->rect().width;
            }
    rect->anchoredPosition.x = from + share * span - rect->rect().width;
}

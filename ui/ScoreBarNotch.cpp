/*
 * Places its mark along the parent bar in proportion to its star's share of the third-star score.
 */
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
    // On a bar 340 wide with a notch 8 wide, a threshold of 1500 out of 3000 gives 0.5 * 340 - 8 =
    // 162. The third star gives 332, one notch width short of the bar's end.
    rect->anchoredPosition.x = share * rect->parentRect().width - rect->rect().width;
}

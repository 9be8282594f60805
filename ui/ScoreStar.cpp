/*
 * Polls a score until it reaches the star's threshold, then swaps in the full picture and stops
 * checking. OnEnable starts the cycle again from the empty state.
 */
#include "ui/ScoreStar.h"

#include "engine/GameObject.h"
#include "engine/Time.h"
#include "map/ProfileAssistant.h"
#include "session/SessionAssistant.h"

void ScoreStar::Awake() {
    image = GetComponent<engine::Image>();
    anim = GetComponent<engine::AnimationPlayer>();
}

void ScoreStar::OnEnable() {
    lastUpdate = 0;
    filled = false;
    if (!image) return;
    // Without an empty picture the image is hidden until the star is earned.
    if (emptyStar) {
        image->sprite = emptyStar;
        image->setEnabled(true);
    } else {
        image->setEnabled(false);
    }
}

void ScoreStar::Update() {
    if (filled) return;
    auto now = static_cast<float>(engine::Time::unscaledTime());
    if (now < lastUpdate + 0.5f) return;
    // Stored before the early returns below, so a missing session or level is also retried only
    // after half a second.
    lastUpdate = now;

    int value = 0;
    if (fromCurrentScore) {
        if (!SessionAssistant::main) return;
        value = SessionAssistant::main->score;
    } else {
        if (!ProfileAssistant::main || !LevelProfile::main) return;
        value = ProfileAssistant::main->local_profile.GetScore(LevelProfile::main->level);
    }
    // Reaching the threshold exactly is enough: 1000 points fill a star that asks for 1000.
    filled = StarThreshold(starType) <= value;
    if (anim) anim->setEnabled(filled);
    if (filled && image) {
        image->sprite = fullStar;
        image->setEnabled(true);
    }
}

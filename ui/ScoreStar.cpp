/*
 * Empties its star at each showing, then looks in Update whether it was earned: every half second
 * until it is or, with revealAfter above zero, once after that delay. The count comes from the
 * session's result or from the level's stored best score. Either flag, filled or revealed, ends
 * the checks until OnEnable clears both.
 */
#include "ui/ScoreStar.h"

#include "content/AudioAssistant.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "map/ProfileAssistant.h"
#include "session/LevelResult.h"
#include "session/SessionAssistant.h"

void ScoreStar::Awake() {
    image = GetComponent<engine::Image>();
    anim = GetComponent<engine::AnimationPlayer>();
}

void ScoreStar::OnEnable() {
    lastUpdate = 0;
    shownAt = static_cast<float>(engine::Time::unscaledTime());
    revealed = false;
    filled = false;
    if (!image) return;
    if (emptyStar) {
        image->sprite = emptyStar;
        image->setEnabled(true);
    } else {
        image->setEnabled(false);
    }
}

void ScoreStar::Update() {
    if (filled || revealed) return;
    auto now = static_cast<float>(engine::Time::unscaledTime());
    const bool timed = revealAfter > 0;
    if (timed ? now < shownAt + revealAfter : now < lastUpdate + 0.5f) return;
    lastUpdate = now;

    int stars = 0;
    if (fromCurrentScore) {
        // Leaving here keeps revealed unset, so a timed star tries again on the next frame.
        if (!SessionAssistant::main) return;
        stars = SessionAssistant::main->result.stars;
    } else {
        if (!ProfileAssistant::main || !LevelProfile::main) return;
        stars = LevelResult::StarsOf(
            *LevelProfile::main,
            ProfileAssistant::main->local_profile.GetScore(LevelProfile::main->level));
    }
    // Star types count from 0: Second, with value 1, needs at least 2 stars.
    filled = stars > static_cast<int>(starType);
    if (anim) anim->setEnabled(filled);
    if (filled && image) {
        image->sprite = fullStar;
        image->setEnabled(true);
    }
    if (filled && timed && !sound.empty()) AudioAssistant::Shot(sound, static_cast<int>(starType));
    // Revealed once: a star not earned stays grey.
    revealed = timed;
}

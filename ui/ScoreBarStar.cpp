/*
 * Lights a star in two ways: quietly from the session's star count when it is enabled, or with its
 * clip when ScoreBar announces the award. Update only puts it out, once the session's count no
 * longer includes it.
 */
#include "ui/ScoreBarStar.h"

#include "engine/GameObject.h"
#include "session/SessionAssistant.h"
#include "ui/ScoreBar.h"

void ScoreBarStar::Awake() {
    anim = GetComponent<engine::AnimationPlayer>();
    image = GetComponent<engine::Image>();
    if (anim) state = anim->defaultClip;
    // The list keeps its handlers for good; this one outlives its star harmlessly.
    ScoreBar::onStarGet += [self = engine::Ref<ScoreBarStar>(this)](StarType star) {
        if (self) self->OnStarGet(star);
    };
}

void ScoreBarStar::OnEnable() {
    int stars = SessionAssistant::main ? SessionAssistant::main->stars : 0;
    // The count is compared with a type that starts at zero: 2 stars light First (0) and Second
    // (1) but not Third (2).
    filled = stars > static_cast<int>(starType);
    Refresh();
}

void ScoreBarStar::Update() {
    SessionAssistant* session = SessionAssistant::main;
    if (!session || session->stars > static_cast<int>(starType)) return;
    // OnStarGet lights the image without setting filled, so both are checked to tell whether there
    // is anything to put out.
    if (!filled && !(image && image->enabled())) return;
    filled = false;
    if (anim) anim->Stop();
    Refresh();
}

// Also resets the transform, since a clip stopped halfway could leave the star at a scale between
// its keys.
void ScoreBarStar::Refresh() {
    if (image) image->setEnabled(filled);
    engine::Transform& t = transform();
    t.localPosition = engine::Vector3::zero();
    t.localEulerAngles = engine::Vector3::zero();
    t.localScale = engine::Vector3::one();
}

void ScoreBarStar::OnStarGet(StarType star) {
    // Each award reaches every star's handler. A star that is off screen skips it and catches up
    // from the count in OnEnable.
    if (star != starType || !gameObject()->activeInHierarchy()) return;
    if (image) image->setEnabled(true);
    if (anim) {
        anim->setEnabled(true);
        anim->Play(state);
    }
}

/*
 * Adds up the frame time during which the board stays ready for a move and the camera stays put,
 * and drops the sum to zero on the first frame that breaks either.
 */
#include "bot/BoardWatch.h"

#include "bot/BoardReadiness.h"
#include "engine/GameObject.h"
#include "engine/render/Camera.h"
#include "session/SessionAssistant.h"

void BoardWatch::Observe(SessionAssistant* session, const engine::Camera* camera, float dt) {
    bool still = session && camera && BoardIsReadyForMove(*session);
    if (camera) {
        const engine::Vector3 at = camera->transform().position();
        const float size = camera->orthographicSize;
        // The first frame with a camera has no earlier position to compare with, so it never
        // counts as still.
        if (!seen_ || (at - cameraAt_).sqrMagnitude() > 1e-10f || size != cameraSize_)
            still = false;
        seen_ = true;
        cameraAt_ = at;
        cameraSize_ = size;
    }
    still_ = still ? still_ + dt : 0;
}

// The board manager's part of a level start: the play page, the session
// reset, the board built, then the session started.

#include "board/FieldAssistant.h"
#include "engine/GameObject.h"
#include "session/SessionAssistant.h"
#include "ui/UIAssistant.h"
#include "view/GameCamera.h"

namespace {

// Where the level start leaves the camera: high above, so the board glides in.
const engine::Vector3 kStartCamera{0, 20, -10};

// The session on the board just built; false without a session manager.
bool BeginSession() {
    SessionAssistant* session = SessionAssistant::main;
    if (!session) return false;
    session->gameObject()->SetActive(true);
    session->eventCount += 1;
    session->StartSession();
    return true;
}

}  // namespace

void FieldAssistant::StartLevel() {
    StartTask(StartLevelRoutine());
}

engine::FrameTask FieldAssistant::StartLevelRoutine() {
    // No loading page: the board is built out of the camera's sight while the
    // play page's bars come in, and glides into view as soon as it is whole.
    if (UIAssistant::main) UIAssistant::main->ShowPage("Field");

    SessionAssistant* session = SessionAssistant::main;
    // Generators make nothing while the session manager is inactive.
    if (session) session->gameObject()->SetActive(false);
    SessionAssistant::Reset();
    // Out of sight before the first cell stands: on the game's first level the
    // camera has not yet been parked by a board gliding away.
    if (GameCamera::main) GameCamera::main->transform().setPosition(kStartCamera);
    co_await CreateField();
    if (!BeginSession()) co_return;
    if (GameCamera::main) GameCamera::main->transform().setPosition(kStartCamera);
}

void FieldAssistant::RestartInView() {
    StartTask(RestartInViewRoutine());
}

engine::FrameTask FieldAssistant::RestartInViewRoutine() {
    if (UIAssistant::main) UIAssistant::main->ShowPage("Field");
    SessionAssistant* session = SessionAssistant::main;
    if (session) session->gameObject()->SetActive(false);
    SessionAssistant::Reset();
    // Not paced: the old board goes at the end of this frame, the new one
    // stands in its place from the next.
    co_await Construct(false, true);
    BeginSession();
}

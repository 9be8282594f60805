#pragma once
// Watches the board frame by frame the way a player looks at it before
// moving: the board must have been ready for a move (BoardIsReadyForMove) and
// standing still on screen (the camera not gliding or zooming) without a break
// for a moment. A single quiet frame is not enough: a generator may still be
// about to drop a chip into an empty cell, and a board gliding into view is
// not where its cells will be a frame later.

#include "engine/Math.h"

class SessionAssistant;
namespace engine {
class Camera;
}

class BoardWatch {
  public:
    static constexpr float kSettleSeconds = 0.25f;

    // Once per frame, with the frame's game time.
    void Observe(SessionAssistant* session, const engine::Camera* camera, float dt);
    bool Settled() const { return still_ > kSettleSeconds; }
    // Looks afresh (after a move is begun).
    void Reset() { still_ = 0; }

  private:
    float still_ = 0;
    bool seen_ = false;
    engine::Vector3 cameraAt_;
    float cameraSize_ = 0;
};

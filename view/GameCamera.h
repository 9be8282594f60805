#pragma once
// The board's orthographic camera. It fits the board (built around the world
// origin) into the screen rectangle the interface reserves for it (FieldArea),
// glides down into place when the board is shown and back up when it is
// hidden, and re-fits when the screen size changes. All its motion runs on
// real time, so pauses and slow motion do not hold it.

#include "engine/Component.h"
#include "engine/FrameTask.h"
#include "engine/Math.h"
#include "engine/render/Camera.h"

class GameCamera : public engine::ComponentOf<GameCamera> {
  public:
    static GameCamera* main;
    static engine::Camera* cam;
    // Where the camera waits while the board is hidden; a fitted camera has z -10.
    static constexpr engine::Vector3 parking{0, 10, -10};

    // The board is shown or being shown.
    bool playing = false;

    // Measures the field area again and moves to the new fit.
    void OnScreenResize();
    void ShowField();
    void HideField();
    // The same tasks, not started, for a caller that runs them itself.
    engine::FrameTask ShowFieldRoutine();
    engine::FrameTask HideFieldRoutine();
    // Takes as long as hiding the board, and leaves it in view: the result
    // page stands over the board where it was played.
    engine::FrameTask HoldFieldRoutine();

    // Half-height of the view that fits a board of w x h cells `slot` apart
    // into an area of `size` inside a canvas of `screen_size`, on a screen of
    // W x H pixels.
    static float FittedSize(float slot, int w, int h, engine::Vector2 size,
                            engine::Vector2 screen_size, float W, float H);
    // Camera position that centres the board in an area anchored at `position`.
    static engine::Vector3 FittedPosition(float S, engine::Vector2 position,
                                          engine::Vector2 screen_size, float W, float H);

    void Awake() override;
    void OnDestroy() override;

  private:
    float GetTargetSize() const;
    engine::Vector3 TargetPosition(float S) const;
    engine::FrameTask ResizeRoutine();
    engine::Vector3 position() const;
    void setPosition(engine::Vector3 p);
};

/*
 * Computes the size and position at which the camera frames the board inside the measured field
 * area, then moves it there over several frames. Showing and hiding glide by an eased fraction
 * between the parking point and the fit, while a resize moves at constant speed from wherever the
 * camera stands. The flag `playing` ties them together: showing sets it, hiding clears it, and the
 * resize and hold loops run only while it is set. Fits read FieldArea's static measurements, so
 * UpdateParameters must run first.
 */
#include "view/GameCamera.h"

#include <algorithm>
#include <cmath>

#include "board/FieldAssistant.h"
#include "content/ProjectParameters.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/Time.h"
#include "engine/render/Screen.h"
#include "ui/UIAssistant.h"
#include "view/FieldArea.h"

using engine::Vector2;
using engine::Vector3;

GameCamera* GameCamera::main = nullptr;
engine::Camera* GameCamera::cam = nullptr;

namespace {

float ScreenW() {
    return static_cast<float>(engine::Screen::width());
}
float ScreenH() {
    return static_cast<float>(engine::Screen::height());
}

// Ease in and out: 0.3 per second at both ends, 3.3 in the middle.
float Advance(float t) {
    // The 0.05 keeps the rate above zero at t = 0, where the glide would otherwise never start. A
    // full run takes about 0.8 seconds.
    return t + ((0.5f - std::fabs(0.5f - t)) + 0.05f) * engine::Time::unscaledDeltaTime() * 6;
}

}  // namespace

// The larger bound wins, so the board fits both ways. With slot 1, 8 x 8 cells, an area of 900 x
// 800 and both canvas and screen 900 x 1600, the width needs 7.1 and the height 8, giving 8. Both
// parts of `size` must be nonzero.
float GameCamera::FittedSize(float slot, int w, int h, Vector2 size, Vector2 screen_size, float W,
                             float H) {
    float widthBound = slot * static_cast<float>(w) * (screen_size.x / size.x) * 0.5f * H / W;
    float heightBound = slot * static_cast<float>(h) * (screen_size.y / size.y) * 0.5f;
    return std::max(widthBound, heightBound);
}

// The camera shifts against the area's offset: with S = 8, an area 100 units up in a canvas 1600
// high gives y = -1, which makes the board appear higher.
Vector3 GameCamera::FittedPosition(float S, Vector2 position, Vector2 screen_size, float W,
                                   float H) {
    return {S * W / H * (-2 * position.x / screen_size.x), S * (-2 * position.y / screen_size.y),
            -10};
}

void GameCamera::Awake() {
    main = this;
    cam = GetComponent<engine::Camera>();
    if (!cam) cam = gameObject()->AddComponent<engine::Camera>();
    // The handler stays registered after the camera is destroyed, hence the Ref and its test.
    UIAssistant::onScreenResize += [self = engine::Ref<GameCamera>(this)] {
        if (self) self->OnScreenResize();
    };
    OnScreenResize();
}

void GameCamera::OnDestroy() {
    if (main == this) main = nullptr;
    if (cam && cam->gameObject() == gameObject()) cam = nullptr;
}

Vector3 GameCamera::position() const {
    return gameObject()->transform().position();
}
void GameCamera::setPosition(Vector3 p) {
    gameObject()->transform().setPosition(p);
}

float GameCamera::GetTargetSize() const {
    float slot = ProjectParameters::Current().slot_offset;
    int w = FieldAssistant::main ? FieldAssistant::main->field.width : 0;
    int h = FieldAssistant::main ? FieldAssistant::main->field.height : 0;
    return FittedSize(slot, w, h, FieldArea::size, FieldArea::screen_size, ScreenW(), ScreenH());
}

Vector3 GameCamera::TargetPosition(float S) const {
    return FittedPosition(S, FieldArea::position, FieldArea::screen_size, ScreenW(), ScreenH());
}

void GameCamera::OnScreenResize() {
    FieldArea* area = FieldArea::main();
    if (!area) return;
    area->UpdateParameters();
    // Ends an earlier fit, so two tasks never pull the camera towards different targets.
    StopAllTasks();
    StartTask(ResizeRoutine());
}

void GameCamera::ShowField() {
    StartTask(ShowFieldRoutine());
}
void GameCamera::HideField() {
    StartTask(HideFieldRoutine());
}

engine::FrameTask GameCamera::ResizeRoutine() {
    if (FieldArea* area = FieldArea::main()) area->UpdateParameters();
    float targetSize = GetTargetSize();
    Vector3 target = TargetPosition(targetSize);
    // Covers the distance in a third of a second, or less when it is under 1 unit.
    float speed = std::max(3 * Vector3::Distance(target, position()), 3.0f);
    while (playing) {
        // The size is compared exactly, which relies on MoveTowards landing on the target itself.
        if (Vector3::ApproxEqual(position(), target) && cam && cam->orthographicSize == targetSize)
            co_return;
        float step = speed * engine::Time::unscaledDeltaTime();
        if (cam)
            cam->orthographicSize =
                engine::Mathf::MoveTowards(cam->orthographicSize, targetSize, step);
        setPosition(Vector3::MoveTowards(position(), target, step));
        co_await engine::NextFrame();
    }
}

engine::FrameTask GameCamera::ShowFieldRoutine() {
    if (playing) co_return;
    // Set before the first wait, so a second call meanwhile returns at once.
    playing = true;
    // The task may run under another object; it stops if the camera goes.
    engine::Ref<GameCamera> self(this);
    while (!FieldArea::main()) {
        co_await engine::NextFrame();
        if (!self) co_return;
    }
    FieldArea::main()->UpdateParameters();
    float S = GetTargetSize();
    if (cam) cam->orthographicSize = S;
    Vector3 target = TargetPosition(S);
    Vector3 start = parking;
    float t = 0;
    while (t < 1) {
        t = Advance(t);
        // The last step may carry t past 1; the clamp makes the glide end on the target.
        setPosition(start + (target - start) * std::min(t, 1.0f));
        co_await engine::NextFrame();
        if (!self) co_return;
    }
}

engine::FrameTask GameCamera::HoldFieldRoutine() {
    engine::Ref<GameCamera> self(this);
    float t = 0;
    // Advances t as hiding does but leaves the position alone, and ends early once `playing` is
    // cleared.
    while (playing && t < 1) {
        t = Advance(t);
        co_await engine::NextFrame();
        if (!self) co_return;
    }
}

engine::FrameTask GameCamera::HideFieldRoutine() {
    if (!playing) co_return;
    playing = false;
    engine::Ref<GameCamera> self(this);
    Vector3 start = position();
    float t = 0;
    while (t < 1) {
        t = Advance(t);
        setPosition(start + (parking - start) * std::min(t, 1.0f));
        co_await engine::NextFrame();
        if (!self) co_return;
    }
}

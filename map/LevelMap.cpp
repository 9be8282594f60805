#include "map/LevelMap.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "board/LevelProfile.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/input/Application.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/Screen.h"
#include "engine/render/SortingLayer.h"
#include "engine/ui/EventSystem.h"
#include "map/LevelButton.h"
#include "map/MapLocation.h"
#include "map/ProfileAssistant.h"
#include "ui/AndroidBackButton.h"
#include "ui/UIAssistant.h"

LevelMap* LevelMap::main = nullptr;

namespace {

// Longest pause between press and release that still counts as a tap, and the
// farthest a tap may travel, as a share of the smaller screen side.
constexpr double kTapSeconds = 0.3;
constexpr float kTapTravel = 0.05f;
// One notch of the mouse wheel scrolls this share of the screen height.
constexpr float kWheelStep = 0.08f;
// The frame the glide's step is measured in.
constexpr float kStepSeconds = 1.0f / 60.0f;
// A pointer still this long before its release leaves no glide.
constexpr double kStillSeconds = 0.05;

}  // namespace

engine::Vector2 LevelMap::screenSize() const {
    return {static_cast<float>(engine::Screen::width()),
            static_cast<float>(engine::Screen::height())};
}

bool LevelMap::mobile() const {
    return engine::Screen::isTouchPlatform();
}

bool LevelMap::PointerOverInterface() const {
    return engine::EventSystem::IsPointerOverGameObject(-1) ||
           engine::EventSystem::IsPointerOverGameObject(0);
}

void LevelMap::Awake() {
    main = this;
    engine::Scene& scene = gameObject()->scene();
    const int layer = engine::LayerMask::NameToLayer("Map");
    // The content root and the camera are created only when none has been assigned.
    if (!content) {
        engine::GameObject* root = scene.CreateObject("Map");
        root->layer = layer;
        content = root;
    }
    if (!mapCamera) {
        engine::GameObject* o = scene.CreateObject("MapCamera");
        o->layer = layer;
        o->transform().localPosition = {0, 0, -10};
        auto* cam = o->AddComponent<engine::Camera>();
        cam->orthographic = true;
        cam->clearFlags = engine::CameraClearFlags::SolidColor;
        cam->backgroundColor = {0, 0, 0, 1};
        // With just this layer's bit set the camera draws nothing but the map; OnEndDrag uses the
        // same mask to find what was tapped.
        cam->cullingMask = 1 << layer;
        mapCamera = cam;
    }
    // The handler outlives this object, so it compares with main first: once OnDestroy has cleared
    // main, or another map has taken it, nothing here is touched.
    UIAssistant::onScreenResize += [this] {
        if (main == this) UpdateMapParameters();
    };
    UpdateMapParameters();
    mapCamera->orthographicSize = camSizeMax;
    UIAssistant::onShowPage += [this](const std::string& page) {
        if (main == this && page == "LevelList") UpdateMap();
    };
}

void LevelMap::OnDestroy() {
    // Another map may already have taken over main, and the end of this one must not clear it.
    if (main == this) main = nullptr;
}

void LevelMap::UpdateMapParameters() {
    const engine::Vector2 screen = screenSize();
    // Half the view's height at which the view is exactly as wide as the map, at 100 map pixels
    // per unit. On a 1080 by 1920 screen a map of 1024 gives 1024 * 1920 * 0.5 / 108000, about
    // 9.1, and so a view 10.24 units wide.
    camSizeMax = mapSize * screen.y * 0.5f / (screen.x * 100);
    // On a wide screen the largest size can fall below 3.5; taking the smaller value keeps the
    // range valid for the clamp in Zoom.
    camSizeMin = std::min(3.5f, camSizeMax);
    // This also drops the player's zoom: after a resize or a refresh the map is shown at full
    // width again.
    if (mapCamera) mapCamera->orthographicSize = camSizeMax;
}

void LevelMap::UpdateMap() {
    for (LevelButton* b : gameObject()->scene().FindObjectsOfType<LevelButton>()) b->Initialize();
}

void LevelMap::OnEnable() {
    Activate();
}

void LevelMap::OnDisable() {
    Deactivate();
}

void LevelMap::Activate() {
    engine::Scene& scene = gameObject()->scene();
    // The old location must be gone at once, not at the end of the frame, or the child count below
    // would still see it and no new one would be made.
    if (MapLocation* old = location.get()) {
        scene.DestroyImmediate(old->gameObject());
        location = nullptr;
    }
    main = this;
    if (content) content->SetActive(true);
    if (mapCamera) mapCamera->gameObject()->SetActive(true);
    UpdateMapParameters();
    if (!content || content->childCount() > 0 || !locationTemplate) return;
    engine::GameObject* o = scene.Instantiate(*locationTemplate, content.get());
    o->name = locationTemplate->name;
    o->transform().localPosition = {0, 0, 0};
    o->transform().localScale = {1, 1, 1};
    auto* loc = o->GetComponent<MapLocation>();
    if (loc && loc->previousLocationConnector && mapCamera) {
        engine::Vector3 p = mapCamera->transform().position();
        p.y = loc->previousLocationConnector->transform().position().y;
        mapCamera->transform().setPosition(p);
    }
    // On the next frame, when the profile has been read.
    showPlayerPending_ = true;
}

// Stays pending, frame after frame, until MapLocation::Start has set the location; from then on it
// runs once per activation.
void LevelMap::ShowWhereThePlayerIs() {
    MapLocation* loc = location.get();
    if (!loc) return;  // the location registers on its first frame
    showPlayerPending_ = false;
    engine::GameObject* locationObject = loc->gameObject();
    // The level just played, or at first the highest level reached.
    int level = 1;
    if (LevelProfile::main)
        level = LevelProfile::main->level;
    else if (ProfileAssistant::main)
        level = ProfileAssistant::main->local_profile.current_level;
    engine::GameObject* buttons = locationObject->Find("Buttons");
    engine::Camera* cam = mapCamera.get();
    if (!buttons || !cam || buttons->childCount() == 0) return;
    // The level can lie beyond the last button, as after "Unlock all levels": 9999 with 30 buttons
    // gives index 29, the topmost reached.
    const int index = std::clamp(level - 1, 0, buttons->childCount() - 1);
    const float y = buttons->GetChild(index)->transform().position().y;
    engine::Vector3 p = cam->transform().position();
    // Back from a level the map stays as the player left it while that level
    // is still in view; otherwise it centres on it. The limits of the next
    // frame's move keep either inside the map.
    const bool inView = leftAt_ && std::fabs(leftAt_->y - y) < cam->orthographicSize * 0.8f;
    p.y = inView ? leftAt_->y : y;
    if (inView) p.x = leftAt_->x;
    cam->transform().setPosition(p);
}

void LevelMap::Deactivate() {
    // Taken before anything is hidden, so that the next activation can return here.
    if (mapCamera) leftAt_ = mapCamera->transform().position();
    if (content) content->SetActive(false);
    if (mapCamera) mapCamera->gameObject()->SetActive(false);
}

// Rebuilds the location and its buttons from the template; a hidden map is left alone, as it is
// activated anyway when shown.
void LevelMap::Refresh() {
    if (!gameObject()->activeInHierarchy()) return;
    Deactivate();
    Activate();
}

void LevelMap::onBackBtnClick() {
    engine::Log::Message("Back Btn Cilicked");
    if (exitConfirmScreen) exitConfirmScreen->SetActive(true);
}

void LevelMap::exitConfirmPlayClicked() {
    if (exitConfirmScreen) exitConfirmScreen->SetActive(false);
    // The question hid the map's bar; staying brings the map back as it was.
    if (playBtnCanvas && UIAssistant::main && UIAssistant::main->GetCurrentPage() == "LevelList")
        playBtnCanvas->SetActive(true);
}

void LevelMap::exitConfirmExitClicked() {
    engine::Application::Quit();
}

bool LevelMap::Invoke(std::string_view operation, const std::any&) {
    if (operation == "onBackBtnClick") {
        onBackBtnClick();
    } else if (operation == "exitConfirmPlayClicked") {
        exitConfirmPlayClicked();
    } else if (operation == "exitConfirmExitClicked") {
        exitConfirmExitClicked();
    } else if (operation == "Refresh") {
        Refresh();
    } else if (operation == "UpdateMapParameters") {
        UpdateMapParameters();
    } else {
        return false;
    }
    return true;
}

void LevelMap::Update() {
    if (showPlayerPending_) ShowWhereThePlayerIs();
    if (engine::Input::GetKeyDown(engine::KeyCode::Escape)) BackKey();
    if (mobile())
        MobileUpdate();
    else
        DecktopUpdate();
    if (!drag) {
        // The glide's step is kept per sixtieth of a second, so that it carries
        // the map as far in a second at any frame rate.
        Move(inertion * (engine::Time::unscaledDeltaTime() / kStepSeconds));
        const float speed = std::sqrt(inertion.x * inertion.x + inertion.y * inertion.y);
        const float slower = std::max(0.0f, speed - friction * engine::Time::unscaledDeltaTime());
        if (slower <= 0)
            inertion = {0, 0};
        else
            inertion = inertion * (slower / speed);
    }
}

void LevelMap::BackKey() {
    // A popup over the map answers the key itself (it closes); only the map
    // on its own asks about quitting, and the key again means "Stay".
    if (AndroidBackButton::answeredFrame == engine::Time::frameCount()) return;
    if (exitConfirmScreen && exitConfirmScreen->activeSelf()) {
        exitConfirmPlayClicked();
        return;
    }
    if (UIAssistant::main && UIAssistant::main->GetCurrentPage() != "LevelList") return;
    if (exitConfirmScreen) exitConfirmScreen->SetActive(true);
    if (playBtnCanvas) playBtnCanvas->SetActive(false);
}

void LevelMap::OnBeginDrag() {
    if (PointerOverInterface()) return;
    drag = true;
    inertion = {0, 0};
    // Where and when the press happened, which in a slow frame may be well
    // before the frame that sees it, with the pointer moved on since.
    engine::Vector2 at = engine::Input::mouseDownPosition(0);
    double when = engine::Input::mouseDownTime(0);
    if (mobile()) {
        const engine::Touch t0 = engine::Input::GetTouch(0);
        at = engine::Input::touchCount() > 0 ? t0.startPosition : engine::Vector2{0, 0};
        when = engine::Input::touchCount() > 0 ? t0.startTime : engine::Time::unscaledTime();
    }
    clickInfo = {at.x, at.y, static_cast<float>(when)};
    touches.clear();
    for (const engine::Touch& t : engine::Input::touches())
        touches[t.fingerId] = t.phase == engine::TouchPhase::Began ? t.startPosition : t.position;
}

void LevelMap::OnEndDrag() {
    drag = false;
    if (PointerOverInterface()) return;
    // Timed from the press to the release, as they happened: at a low frame
    // rate the frames that saw them lie further apart. The press time is kept
    // as a float, so compare in float too: a tap of exactly the limit must
    // not fail on the rounding of the stored time.
    const float held = static_cast<float>(releaseTime_) - clickInfo.z;
    if (held > static_cast<float>(kTapSeconds) + 1e-5f) return;
    const engine::Vector2 release =
        mobile() ? lastPosition[0] : engine::Input::mousePosition().xy();
    const engine::Vector2 screen = screenSize();
    const float dx = release.x - clickInfo.x, dy = release.y - clickInfo.y;
    if (std::sqrt(dx * dx + dy * dy) / std::min(screen.x, screen.y) > kTapTravel + 1e-6f) return;
    if (!mapCamera) return;
    const engine::Ray ray = mapCamera->ScreenPointToRay({release.x, release.y, 0});
    engine::Collider2D* hit =
        engine::Physics2D::OverlapPoint(ray.origin.xy(), mapCamera->cullingMask);
    if (!hit || hit->gameObject()->tag != "LevelButton") return;
    hit->gameObject()->SendMessage("OnClick");
}

void LevelMap::DecktopUpdate() {
    const engine::Vector2 mouse = engine::Input::mousePosition().xy();
    if (engine::Input::GetMouseButtonDown(0)) {
        lastPosition[0] = engine::Input::mouseDownPosition(0);
        OnBeginDrag();
    }
    if (drag) {
        // The way up to a release belongs to the drag too: in a slow frame
        // the pointer moves and lets go within the same frame.
        const bool up = engine::Input::GetMouseButtonUp(0);
        if (engine::Input::GetMouseButton(0) || up)
            Pan(mouse - lastPosition[0], !up,
                engine::Input::mouseUpTime(0) - engine::Input::mouseMoveTime());
        lastPosition[0] = mouse;
        if (up) {
            releaseTime_ = engine::Input::mouseUpTime(0);
            OnEndDrag();
        }
    }
    const engine::Vector2 wheel = engine::Input::mouseScrollDelta();
    if (wheel.x == 0 && wheel.y == 0) return;
    if (engine::Input::GetKey(engine::KeyCode::Control)) {
        // Turning the wheel away from you enlarges, as in every zoomable view.
        if (wheel.y != 0) ZoomAt(mouse, -wheel.y * 200);
    } else {
        // Away from you shows what lies further up the map (and right, for a
        // sideways wheel), as in every scrolled list.
        Move(wheel * (-kWheelStep * screenSize().y));
    }
}

void LevelMap::Pan(engine::Vector2 delta, bool held, double stillFor) {
    // Let go after the pointer had come to rest: nothing to glide with, however
    // long the frame that saw the last of its movement.
    if (!held && stillFor > kStillSeconds) {
        inertion = {0, 0};
        Move(delta);
        return;
    }
    // A release with no movement of its own keeps the glide of the last step.
    if (!held && delta.x == 0 && delta.y == 0) return;
    const float dt = engine::Time::unscaledDeltaTime();
    inertion = dt > 0 ? delta * (kStepSeconds / dt) : delta;
    Move(delta);
}

void LevelMap::MobileUpdate() {
    const int count = engine::Input::touchCount();
    if (count == 0) {
        if (drag) {
            releaseTime_ = engine::Time::unscaledTime() + 1;  // not a tap: the touches went away
            OnEndDrag();
        }
        return;
    }
    if (!drag) {
        OnBeginDrag();
        if (!drag) return;
    }
    engine::Vector2 sum{0, 0};
    for (const engine::Touch& t : engine::Input::touches()) {
        auto it = touches.find(t.fingerId);
        if (it != touches.end()) sum = sum + (t.position - it->second);
    }
    touches.clear();
    for (const engine::Touch& t : engine::Input::touches()) touches[t.fingerId] = t.position;
    const engine::Vector2 average = sum * (1.0f / static_cast<float>(count));
    const engine::Touch t0 = engine::Input::GetTouch(0);
    const bool lifted = t0.phase == engine::TouchPhase::Ended;
    // The finger's last way before it lifted counts, as on the desktop.
    Pan(average, !lifted, t0.endTime - t0.moveTime);
    lastPosition[0] = t0.position;
    if (count >= 2 && mapCamera) {
        const engine::Touch t1 = engine::Input::GetTouch(1);
        const engine::Vector2 p0 = t0.position - t0.deltaPosition;
        const engine::Vector2 p1 = t1.position - t1.deltaPosition;
        const engine::Vector2 a = p0 - p1, b = t0.position - t1.position;
        const float d0 = std::sqrt(a.x * a.x + a.y * a.y);
        const float d1 = std::sqrt(b.x * b.x + b.y * b.y);
        if (d1 != d0 && d0 > 0)
            ZoomAt((t0.position + t1.position) * 0.5f,
                   (d0 - d1) / d0 * mapCamera->orthographicSize * 200);
    }
    // The drag ends in the frame the last finger lifts, not the one after,
    // which at a low frame rate would add a whole frame to a tap.
    const auto& all = engine::Input::touches();
    if (std::all_of(all.begin(), all.end(), [](const engine::Touch& t) {
            return t.phase == engine::TouchPhase::Ended || t.phase == engine::TouchPhase::Canceled;
        })) {
        releaseTime_ = t0.endTime;
        OnEndDrag();
    }
}

void LevelMap::Zoom(float z) {
    if (!mapCamera) return;
    // z comes from one frame's share of the gesture (a notch, the fingers'
    // change since the last frame), so it is weighed as a sixtieth of a
    // second whatever the frame lasted: the zoom follows the gesture, not the rate.
    mapCamera->orthographicSize =
        std::clamp(mapCamera->orthographicSize + kStepSeconds * z, camSizeMin, camSizeMax);
}

void LevelMap::ZoomAt(engine::Vector2 screenPoint, float z) {
    engine::Camera* cam = mapCamera.get();
    if (!cam) return;
    const engine::Vector3 point{screenPoint.x, screenPoint.y, 0};
    // The same screen point is turned into a map point before and after the zoom; shifting the
    // camera by the difference puts the first one back under the pointer.
    const engine::Vector3 before = cam->ScreenToWorldPoint(point);
    Zoom(z);
    const engine::Vector3 after = cam->ScreenToWorldPoint(point);
    engine::Vector3 p = cam->transform().position();
    p.x += before.x - after.x;
    p.y += before.y - after.y;
    cam->transform().setPosition(p);
    // Back inside the map's limits at once.
    Move({0, 0});
}

void LevelMap::Move(engine::Vector2 delta) {
    MapLocation* loc = location.get();
    engine::Camera* cam = mapCamera.get();
    if (!loc || !cam) return;
    const engine::Vector2 screen = screenSize();
    if (loc->previousLocationConnector) {
        const float b =
            cam->WorldToScreenPoint(loc->previousLocationConnector->transform().position()).y;
        // The lower end may not rise above the screen's bottom edge. With the end at -30 and a
        // move of 50 it would reach 20, so the move is cut to 30 and the glide stops.
        if (b + delta.y >= 0) {
            inertion = {0, 0};
            delta.y = -b;
        }
    }
    // The same rule for the upper end and the screen's top edge. It comes second, so it wins when
    // the map is shorter than the view.
    if (loc->nextLocationConnector) {
        const float t =
            cam->WorldToScreenPoint(loc->nextLocationConnector->transform().position()).y;
        if (t + delta.y <= screen.y) {
            inertion = {0, 0};
            delta.y = screen.y - t;
        }
    }
    const float size = cam->orthographicSize;
    engine::Vector3 p = cam->transform().position();
    // Map units per screen pixel: a size of 9.6 on 1920 pixels gives 0.01. The camera moves
    // against the drag, so that the map follows the finger.
    const float unit = 2 * size / screen.y;
    p.x -= delta.x * unit;
    p.y -= delta.y * unit;
    // How far the camera may leave the middle sideways: nothing at full width, and 2.56 units at
    // half the largest size with a map of 1024, where half of the 10.24 units is visible.
    const float L = camSizeMax > 0 ? (camSizeMax - size) * mapSize / (camSizeMax * 200) : 0;
    p.x = std::clamp(p.x, -std::max(L, 0.0f), std::max(L, 0.0f));
    cam->transform().setPosition(p);
}

// What the map shows after a win before the next level's popup: the next
// button opening and the player's pin travelling to it.

#include <cmath>

#include "content/AudioAssistant.h"
#include "content/TemplateParts.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "map/LevelButton.h"
#include "map/LevelMap.h"
#include "map/MapLocation.h"

namespace {

constexpr float kUnlockSeconds = 0.55f;
constexpr float kTravelSeconds = 0.9f;
// The pin's hop over the road, in map units.
constexpr float kHop = 0.45f;

LevelButton* ButtonOf(engine::Scene& scene, int level) {
    for (LevelButton* b : scene.FindObjectsOfType<LevelButton>())
        if (b->level == level) return b;
    return nullptr;
}

}  // namespace

engine::FrameTask LevelMap::ShowProgress(int from, int to, bool unlocked) {
    engine::Scene& scene = gameObject()->scene();
    // The location makes its buttons on its first frame.
    LevelButton* a = nullptr;
    LevelButton* b = nullptr;
    for (int frame = 0; frame < 5 && !(a && b); ++frame) {
        co_await engine::NextFrame();
        a = ButtonOf(scene, from);
        b = ButtonOf(scene, to);
    }
    if (!a || !b || !location) co_return;
    const engine::Ref<LevelButton> start(a), end(b);

    // The pin leaves the button just won; the next one still shows its lock.
    if (engine::GameObject* pin = a->gameObject()->Find("Marker")) pin->SetActive(false);
    if (engine::GameObject* pin = b->gameObject()->Find("Marker")) pin->SetActive(false);
    if (unlocked) {
        b->Lock();
        co_await engine::WaitRealSeconds(0.25);
        if (!end) co_return;
        b->Unlock();
        if (b->anim) b->anim->Play("Unlock");
        AudioAssistant::Shot("StarPop", 2);
        co_await engine::WaitRealSeconds(kUnlockSeconds);
        if (!start || !end) co_return;
    }

    engine::GameObject* pin = scene.CreateObject("TravellingMarker", location->gameObject());
    pin->layer = location->gameObject()->layer;
    AddSprite(pin, "level_marker", LevelButton::kMarkerOrder);
    pin->transform().localScale = {0.8f, 0.8f, 1};
    travellingMarker = pin;
    const engine::Vector3 p0 = start->transform().position();
    const engine::Vector3 p1 = end->transform().position();
    float t = 0;
    while (t < 1) {
        t = std::min(1.0f, t + engine::Time::unscaledDeltaTime() / kTravelSeconds);
        // Eased along the road, with a hop over it.
        const float k = t * t * (3 - 2 * t);
        engine::Vector3 at = p0 + (p1 - p0) * k;
        at.y += LevelButton::kMarkerHeight + kHop * std::sin(3.14159265f * t);
        at.z = p0.z;
        pin->transform().setPosition(at);
        co_await engine::NextFrame();
        if (!travellingMarker) co_return;
    }
    scene.Destroy(pin);
    travellingMarker = nullptr;
    UpdateMap();
}

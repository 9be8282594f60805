/*
 * Turns touches or the mouse into presses on buttons and sliders. Update feeds each pointer
 * through down, held and up; PointerDown finds the hit graphic, climbs to its handler and records
 * it in `presses_` under the pointer id, and the later steps act on that record instead of
 * choosing a new handler. Hit testing rebuilds the list of graphics from the current scene at each
 * call, so nothing has to be invalidated when the tree changes.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/input/Input.h"
#include "engine/render/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"

namespace engine {

namespace {

Ref<EventSystem>& currentRef() {
    static Ref<EventSystem> r;
    return r;
}

Vector2 ScreenSize() {
    return {static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
}

bool IsRoot(const GameObject* o) {
    // Any canvas above counts here, enabled or not, so a canvas nested under a disabled one is
    // still not a root.
    for (const GameObject* p = o->parent(); p; p = p->parent())
        if (p->GetComponent<Canvas>()) return false;
    return true;
}

bool PointerPosition(int id, Vector2& p) {
    // Every negative id means the mouse, not just -1.
    if (id < 0) {
        p = Input::mousePosition().xy();
        return true;
    }
    for (auto& t : Input::touches())
        if (t.fingerId == id) {
            p = t.position;
            return true;
        }
    return false;
}

// The nearest button or slider at or above the hit object.
GameObject* Handler(GameObject* hit, bool& slider) {
    for (GameObject* o = hit; o; o = o->parent()) {
        // Only enabled() is tested, so a button that is not interactable still captures the press
        // and keeps it from reaching a handler further up. On an object with both controls, the
        // button wins.
        if (auto* b = o->GetComponent<Button>(); b && b->enabled()) {
            slider = false;
            return o;
        }
        if (auto* s = o->GetComponent<Slider>(); s && s->enabled()) {
            slider = true;
            return o;
        }
        // Tested after the controls, so a button or slider on the root canvas object itself can
        // still be found.
        if (o->GetComponent<Canvas>() && IsRoot(o)) break;
    }
    return nullptr;
}

void DragSlider(Slider* s, Vector2 p) {
    if (!s->IsInteractable()) return;
    Vector2 local;
    if (!RectTransform::ScreenToLocal(s->gameObject(), p, ScreenSize(), local)) return;
    Rect r = RectTransform::LocalRect(s->gameObject());
    if (r.width <= 0) return;
    // r.x is the left edge relative to the pivot: for a width of 200 and a centred pivot it is
    // -100, so local.x = 50 gives 150 / 200 = 0.75. Points past either end are clamped by
    // setNormalizedValue.
    s->setNormalizedValue((local.x - r.x) / r.width);
}

bool IsWithin(const GameObject* o, const GameObject* ancestor) {
    for (; o; o = o->parent())
        if (o == ancestor) return true;
    return false;
}

}  // namespace

EventSystem* EventSystem::current() {
    return currentRef().get();
}

void EventSystem::OnEnable() {
    currentRef() = this;
}
void EventSystem::OnDisable() {
    // If another event system was enabled later, it stays current.
    if (currentRef().get() == this) currentRef() = nullptr;
    // No PointerUp will find these presses once the map is cleared, so held buttons are released
    // here.
    for (auto& [id, p] : presses_)
        if (auto* o = p.target.get())
            if (auto* b = o->GetComponent<Button>()) b->setPressed(false);
    presses_.clear();
}

std::vector<Canvas*> EventSystem::RootCanvases(const Scene& scene) {
    std::vector<Canvas*> out;
    for (Canvas* c : scene.FindObjectsOfType<Canvas>())
        if (c->enabled() && IsRoot(c->gameObject())) out.push_back(c);
    // The stable sort keeps canvases with equal sortingOrder in the order the scene returned them.
    std::stable_sort(out.begin(), out.end(), [](const Canvas* a, const Canvas* b) {
        return a->sortingOrder < b->sortingOrder;
    });
    return out;
}

void EventSystem::CollectGraphics(GameObject* root, std::vector<Graphic*>& out) {
    if (!root || !root->activeInHierarchy()) return;
    // An object's own graphics go in before its children's, which puts the children on top. An
    // inactive object cuts off its whole subtree.
    for (auto* g : root->GetComponents<Graphic>())
        if (g->enabled()) out.push_back(g);
    for (GameObject* ch : root->children()) CollectGraphics(ch, out);
}

GameObject* EventSystem::RaycastUI(Vector2 p) {
    Scene* scene = Scene::current();
    if (!scene) return nullptr;
    Vector2 screen = ScreenSize();
    GameObject* hit = nullptr;
    std::vector<Graphic*> graphics;
    for (Canvas* c : RootCanvases(*scene)) {
        graphics.clear();
        CollectGraphics(c->gameObject(), graphics);
        for (Graphic* g : graphics) {
            if (!g->raycastTarget) continue;
            GameObject* o = g->gameObject();
            if (!CanvasGroup::EffectiveBlocksRaycasts(o)) continue;
            // The list runs from back to front, so the last match is the topmost one and the loop
            // must not stop at the first.
            if (RectTransform::ContainsScreenPoint(o, p, screen)) hit = o;
        }
    }
    return hit;
}

bool EventSystem::IsPointerOverGameObject(int pointerId) {
    Vector2 p;
    if (!PointerPosition(pointerId, p)) return false;
    return RaycastUI(p) != nullptr;
}

void EventSystem::PointerDown(int id, Vector2 p) {
    GameObject* hit = RaycastUI(p);
    bool slider = false;
    GameObject* h = hit ? Handler(hit, slider) : nullptr;
    if (!h) return;
    presses_[id] = {h, slider};
    if (slider)
        DragSlider(h->GetComponent<Slider>(), p);
    else if (auto* b = h->GetComponent<Button>(); b->IsInteractable())
        b->setPressed(true);
}

void EventSystem::PointerHeld(int id, Vector2 p) {
    auto it = presses_.find(id);
    if (it == presses_.end()) return;
    GameObject* o = it->second.target.get();
    if (!o) return;
    // A slider drag makes no hit test, so it goes on when the pointer leaves the slider's
    // rectangle.
    if (it->second.slider) {
        if (auto* s = o->GetComponent<Slider>()) DragSlider(s, p);
    } else if (auto* b = o->GetComponent<Button>()) {
        GameObject* hit = RaycastUI(p);
        // The hit is often a child such as the button's label, hence the ancestor test. Sliding
        // off releases the look of the button, and sliding back presses it again, because the
        // record stays until the pointer goes up.
        b->setPressed(b->IsInteractable() && hit && IsWithin(hit, o));
    }
}

void EventSystem::PointerUp(int id, Vector2 p) {
    auto it = presses_.find(id);
    if (it == presses_.end()) return;
    // Copied because erasing invalidates the iterator. The record is gone before Click runs, so
    // code reached from the click finds no press under this id.
    Press press = it->second;
    presses_.erase(it);
    GameObject* o = press.target.get();
    if (!o || press.slider) return;
    auto* b = o->GetComponent<Button>();
    if (!b) return;
    b->setPressed(false);
    GameObject* hit = RaycastUI(p);
    if (hit && IsWithin(hit, o) && o->activeInHierarchy()) b->Click();
}

void EventSystem::Update() {
    if (Screen::isTouchPlatform()) {
        for (const Touch& t : Input::touches()) {
            if (t.phase == TouchPhase::Began) PointerDown(t.fingerId, t.position);
            // Began is included, so a new touch gets PointerDown and then PointerHeld in the same
            // frame.
            if (t.phase == TouchPhase::Moved || t.phase == TouchPhase::Stationary ||
                t.phase == TouchPhase::Began)
                PointerHeld(t.fingerId, t.position);
            if (t.phase == TouchPhase::Ended) PointerUp(t.fingerId, t.position);
            if (t.phase == TouchPhase::Canceled) presses_.erase(t.fingerId);
        }
        return;
    }
    Vector2 p = Input::mousePosition().xy();
    // Down comes before up, so a press and release reported in one frame still make a click.
    if (Input::GetMouseButtonDown(0)) PointerDown(-1, p);
    if (Input::GetMouseButton(0)) PointerHeld(-1, p);
    if (Input::GetMouseButtonUp(0)) PointerUp(-1, p);
}

}  // namespace engine

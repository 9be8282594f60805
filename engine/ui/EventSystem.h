#pragma once
// Pointer input for the interface: which element is under a pointer, clicks on
// buttons (press and release over the same button) and slider drags. On a
// touch platform it follows the touches, elsewhere the mouse (pointer id -1).
//
// Elements are hit front to back in drawing order: root canvases by sorting
// order, then each tree depth first, later siblings on top. Only active,
// enabled graphics with `raycastTarget` inside groups that block raycasts count.

#include <map>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Ref.h"

namespace engine {

class Canvas;
class Graphic;
class Scene;

class EventSystem : public ComponentOf<EventSystem> {
  public:
    // The event system in use (the last one enabled), or null.
    static EventSystem* current();

    // Whether the pointer (-1 the mouse, otherwise a touch's finger id) is over
    // an interface element that takes input. False for a finger that is not down.
    static bool IsPointerOverGameObject(int pointerId = -1);
    // The topmost element at a screen point, or null.
    static GameObject* RaycastUI(Vector2 screenPoint);
    // Root canvases of the current scene in drawing order.
    static std::vector<Canvas*> RootCanvases(const Scene& scene);
    // Active graphics under a root in drawing order.
    static void CollectGraphics(GameObject* root, std::vector<Graphic*>& out);

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

  private:
    struct Press {
        Ref<GameObject> target;  // the button's or the slider's object
        bool slider = false;
    };
    void PointerDown(int id, Vector2 p);
    void PointerHeld(int id, Vector2 p);
    void PointerUp(int id, Vector2 p);
    std::map<int, Press> presses_;
};

}  // namespace engine

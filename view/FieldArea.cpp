#include "view/FieldArea.h"

#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/ui/Image.h"
#include "view/GameCamera.h"

engine::Ref<FieldArea> FieldArea::_main;
engine::Vector2 FieldArea::position;
engine::Vector2 FieldArea::size;
engine::Vector2 FieldArea::screen_size;

FieldArea* FieldArea::main() {
    if (!_main)
        if (auto* scene = engine::Scene::current()) _main = scene->FindObjectOfType<FieldArea>();
    return _main.get();
}

void FieldArea::Awake() {
    rect = GetComponent<engine::RectTransform>();
    // A marker only: the picture that shows it while laying out stays off in play.
    if (auto* image = GetComponent<engine::Image>()) image->setEnabled(false);
}

void FieldArea::OnEnable() {
    setMain(this);
    UpdateParameters();
    if (GameCamera::main) GameCamera::main->OnScreenResize();
}

// A layout for the other orientation steps aside for the one in view.
void FieldArea::OnDisable() {
    if (_main.get() == this) _main.reset();
}

void FieldArea::OnDestroy() {
    if (_main.get() == this) _main.reset();
}

void FieldArea::UpdateParameters() {
    if (!rect) return;
    engine::Rect r = rect->rect();
    size = {r.width, r.height};
    position = rect->anchoredPosition;
    engine::Rect parent = rect->parentRect();
    screen_size = {parent.width, parent.height};
}

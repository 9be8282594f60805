/*
 * Puts the shared picture, if set, on this object's image and pushes one pair of its edges 600
 * units outward, on enabling and on each screen resize.
 */
#include "view/FieldBackground.h"

#include "engine/GameObject.h"
#include "engine/render/Screen.h"
#include "engine/ui/RectTransform.h"
#include "ui/UIAssistant.h"

engine::Sprite FieldBackground::background;

void FieldBackground::Awake() {
    image = GetComponent<engine::Image>();
    // The list is static and can outlive this object, hence the checked Ref.
    UIAssistant::onScreenResize += [self = engine::Ref<FieldBackground>(this)] {
        if (self) self->LoadBackground();
    };
}

void FieldBackground::OnEnable() {
    LoadBackground();
}

void FieldBackground::LoadBackground() {
    if (!image) return;
    if (background) image->sprite = background;
    auto* rt = GetComponent<engine::RectTransform>();
    if (!rt) return;
    engine::Vector2 texture = image->sprite.pixelSize();
    float W = static_cast<float>(engine::Screen::width());
    // A 1000 x 1000 picture on a 720 x 1280 screen widens: 1280000 exceeds 720000.
    float H = static_cast<float>(engine::Screen::height());
    // texture.x / texture.y > W / H, without dividing by an unknown size.
    if (texture.x * H > W * texture.y) {
        rt->setOffsetMin({-600, 0});
        rt->setOffsetMax({600, 0});
    } else {
        rt->setOffsetMin({0, -600});
        rt->setOffsetMax({0, 600});
    }
}

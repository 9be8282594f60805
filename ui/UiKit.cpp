/*
 * Builds interface controls as small trees of objects under a given parent. Placement helpers
 * create the child in the parent's scene and set its RectTransform, the Add helpers then put a
 * graphic or text on it, and the larger controls are composed from both. The parent is
 * dereferenced at once, so it must exist. Nothing is kept between calls; callers get a pointer to
 * the new piece and adjust it from there. Child names matter, because later lookups go by path.
 */
#include "ui/UiKit.h"

#include "content/ButtonSound.h"
#include "engine/Scene.h"
#include "engine/ui/RectTransform.h"
#include "ui/FitToScreen.h"

using engine::GameObject;
using engine::RectTransform;
using engine::Vector2;

namespace uikit {

GameObject* Element(GameObject* parent, const std::string& name, Vector2 anchor, Vector2 position,
                    Vector2 size, Vector2 pivot) {
    GameObject* o = parent->scene().CreateObject(name, parent);
    auto* rt = o->AddComponent<RectTransform>();
    // With both anchors on one point, sizeDelta is the element's own size and does not follow the
    // parent's.
    rt->anchorMin = rt->anchorMax = anchor;
    rt->pivot = pivot;
    rt->anchoredPosition = position;
    rt->sizeDelta = size;
    return o;
}

GameObject* Filling(GameObject* parent, const std::string& name, float left, float bottom,
                    float right, float top) {
    GameObject* o = parent->scene().CreateObject(name, parent);
    auto* rt = o->AddComponent<RectTransform>();
    rt->Stretch();
    rt->setOffsetMin({left, bottom});
    // Offsets of the upper corner count from the parent's top right, so an inset is negative: a
    // top margin of 16 becomes -16.
    rt->setOffsetMax({-right, -top});
    return o;
}

GameObject* EdgeBar(GameObject* parent, const std::string& name, bool top, float height) {
    GameObject* o = parent->scene().CreateObject(name, parent);
    auto* rt = o->AddComponent<RectTransform>();
    float y = top ? 1.0f : 0.0f;
    rt->anchorMin = {0, y};
    rt->anchorMax = {1, y};
    rt->pivot = {0.5f, y};
    rt->anchoredPosition = {0, 0};
    rt->sizeDelta = {0, height};
    return o;
}

engine::Image* AddImage(GameObject* o, const engine::Sprite& sprite, engine::Color color) {
    auto* image = o->AddComponent<engine::Image>();
    image->sprite = sprite;
    image->color = color;
    const engine::SpriteInfo* info = sprite.info();
    // Without sprite info the image keeps the component's default type.
    if (info && info->sliced()) image->type = engine::ImageType::Sliced;
    return image;
}

engine::Text* AddText(GameObject* o, const std::string& text, int size, engine::Color color,
                      bool bold, engine::TextAnchor alignment) {
    auto* t = o->AddComponent<engine::Text>();
    t->text = text;
    t->fontSize = size;
    t->color = color;
    t->fontStyle = bold ? engine::FontStyle::Bold : engine::FontStyle::Normal;
    t->alignment = alignment;
    return t;
}

engine::Text* Label(GameObject* parent, const std::string& name, const std::string& text,
                    Vector2 position, int size, engine::Color color, bool bold, float width) {
    // The box is one and a half times the type size tall, so size 40 gives 60 units. It carries no
    // text itself: the texts are its children, and the front one is returned.
    GameObject* box =
        Element(parent, name, {0.5f, 0.5f}, position, {width, static_cast<float>(size) * 1.5f});
    // White text on colour reads better with a shadow under it.
    if (color == kOnColour) {
        // Made before the text, so it comes first among the box's children and lies behind it.
        GameObject* shadow = Filling(box, "Shadow");
        shadow->transform().localPosition = {0, -3, 0};
        AddText(shadow, text, size, kShadow, bold);
    }
    return AddText(Filling(box, "Text"), text, size, color, bold);
}

engine::Button* MakeButton(GameObject* parent, const std::string& name,
                           const engine::Sprite& sprite, Vector2 anchor, Vector2 position,
                           Vector2 size) {
    GameObject* o = Element(parent, name, anchor, position, size);
    AddImage(o, sprite);
    auto* b = o->AddComponent<engine::Button>();
    o->AddComponent<ButtonSound>();
    return b;
}

engine::Button* TextButton(GameObject* parent, const std::string& name, const std::string& caption,
                           const engine::Sprite& sprite, Vector2 position, Vector2 size) {
    engine::Button* b = MakeButton(parent, name, sprite, {0.5f, 0.5f}, position, size);
    // A little above the middle: the art's bottom edge is its darker rim.
    Label(b->gameObject(), "Caption", caption, {0, 4}, kButtonTextSize, kOnColour, true, size.x);
    return b;
}

engine::Button* IconButton(GameObject* parent, const std::string& name, const engine::Sprite& icon,
                           Vector2 anchor, Vector2 position, float diameter) {
    engine::Button* b =
        MakeButton(parent, name, "button_round", anchor, position, {diameter, diameter});
    // The icon takes 55% of the diameter, 52.8 units on the default 96, and sits 3 units above the
    // middle.
    GameObject* i = Element(b->gameObject(), "Icon", {0.5f, 0.5f}, {0, 3},
                            {diameter * 0.55f, diameter * 0.55f});
    // Only the round image beneath should receive the pointer, so the icon is left out of hit
    // tests.
    AddImage(i, icon)->raycastTarget = false;
    return b;
}

void Bind(engine::Button* button, const std::string& target, const std::string& operation,
          std::any argument) {
    button->AddPersistentListener(target, operation, std::move(argument));
}

void BindSelf(engine::Button* button, const std::string& operation) {
    // The cast picks the overload taking an object; a bare nullptr could also convert to the
    // string parameter. A null target stands for the button's own object.
    button->AddPersistentListener(static_cast<GameObject*>(nullptr), operation);
}

void BindPage(engine::Button* button, const std::string& page) {
    // The page name travels as a std::string inside std::any, and the receiver must cast to
    // exactly that type. A literal given straight to Bind would be stored as const char* instead.
    Bind(button, "UIAssistant", "ShowPage", page);
}

engine::Slider* VolumeSlider(GameObject* parent, const std::string& name, Vector2 position,
                             float width, const std::string& target, const std::string& operation) {
    GameObject* o = Element(parent, name, {0.5f, 0.5f}, position, {width, 56});
    // An invisible hit area as tall as the knob, so the slider is easy to catch.
    AddImage(o, {}, engine::Color::clear());
    // Insets of 16 above and below leave a track 24 units tall in the 56 unit hit area. The fill
    // area repeats them so that the fill lies exactly over the track.
    GameObject* track = Filling(o, "Background", 0, 16, 0, 16);
    AddImage(track, "slider_track");
    GameObject* fillArea = Filling(o, "Fill Area", 0, 16, 0, 16);
    GameObject* fill = Filling(fillArea, "Fill");
    AddImage(fill, "slider_fill");
    GameObject* handleArea = Filling(o, "Handle Slide Area", 0, 0, 0, 0);
    GameObject* handle = Element(handleArea, "Handle", {0, 0.5f}, {0, 0}, {52, 52});
    // Element gave the knob a single anchor point; these lines stretch it over the area's height
    // instead. sizeDelta.y is then an addition to that height, so 0 gives 56 units, while the
    // width stays 52.
    handle->GetComponent<RectTransform>()->anchorMin = {0, 0};
    handle->GetComponent<RectTransform>()->anchorMax = {0, 1};
    handle->GetComponent<RectTransform>()->sizeDelta = {52, 0};
    AddImage(handle, "slider_knob");
    auto* s = o->AddComponent<engine::Slider>();
    s->AddPersistentListener(target, operation);
    return s;
}

GameObject* Window(GameObject* parent, const std::string& name, Vector2 size,
                   const std::string& title) {
    // Its header stands out above the top edge; room is kept for it.
    GameObject* w = Element(parent, name, {0.5f, 0.5f}, {0, -20}, size);
    AddImage(w, "panel");
    w->AddComponent<FitToScreen>()->margin = 40;
    // The header's centre is 10 units above the window's top edge and its height is 100, so it
    // reaches 60 units above the edge and 40 below it. For a window 600 wide it is 552 wide and
    // its title box 480.
    GameObject* header = Element(w, "Header", {0.5f, 1}, {0, 10}, {size.x * 0.92f, 100});
    AddImage(header, "panel_header");
    Label(header, "Title", title, {0, 6}, kTitleSize - 4, kOnColour, true, size.x * 0.8f);
    return w;
}

engine::Text* WindowTitle(GameObject* window) {
    // The path follows the names given in Window and Label; renaming one of those objects makes
    // this return null.
    GameObject* t = window->Find("Header/Title/Text");
    return t ? t->GetComponent<engine::Text>() : nullptr;
}

}  // namespace uikit

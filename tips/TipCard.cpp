/*
 * Builds the tip card's object tree and decides where on the screen its window goes. BuildTipCard
 * nests the window in a room that at first fills the card, and returns references to the parts its
 * caller fills in later. Placement never moves the window itself: KeepClearOf and CentreWindow
 * change the room's anchors, and the window is centred and fitted within it.
 */
#include "tips/TipCard.h"

#include <algorithm>
#include <array>

#include "engine/Scene.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "ui/FitToScreen.h"
#include "ui/TextWrap.h"
#include "ui/UiKit.h"

using namespace uikit;

TipCard BuildTipCard(engine::GameObject* interfaceRoot) {
    TipCard card;
    engine::GameObject* o = interfaceRoot->scene().CreateObject("TipCard", interfaceRoot);
    o->SetActive(false);
    o->AddComponent<engine::RectTransform>()->Stretch();
    card.root = o;
    // The shade takes every touch: nothing beneath the card can be pressed.
    engine::GameObject* shade = Filling(o, "Shade");
    AddImage(shade, {}, kDim);
    card.button = shade->AddComponent<engine::Button>();

    engine::GameObject* room = Filling(o, "Room");
    card.room = room->GetComponent<engine::RectTransform>();
    engine::GameObject* window = Window(room, "Window", {600, 600}, "");
    card.window = window;
    // Taps on the window reach the shade's button too.
    for (engine::GameObject* w : {window, window->Find("Header")})
        w->GetComponent<engine::Image>()->raycastTarget = false;
    card.title = WindowTitle(window);
    // The shadow is optional: without it titleShadow stays empty, and SetText in TipAssistant.cpp
    // skips empty references.
    if (engine::GameObject* shadow = window->Find("Header/Title/Shadow"))
        card.titleShadow = shadow->GetComponent<engine::Text>();
    engine::GameObject* picture = Element(window, "Picture", {0.5f, 0.5f}, {0, 110}, {180, 180});
    card.picture = AddImage(picture, {});
    card.picture->preserveAspect = true;
    card.picture->raycastTarget = false;

    engine::GameObject* sentence = Element(window, "Text", {0.5f, 0.5f}, {0, -70}, {520, 150});
    card.text = AddText(sentence, "", kBodySize, kInk);
    sentence->AddComponent<TextWrap>();
    card.dismiss = Label(window, "Dismiss", "", {0, -220}, kCaptionSize, kInkSoft, false, 520);
    return card;
}

namespace {

struct Span {
    float x0, y0, x1, y1;  // screen pixels
};

// Anchors are fractions of the parent, so with zero offset and size the room covers the span
// exactly: on a screen 1000 pixels wide, a span from 250 to 1000 gives anchors 0.25 and 1.
void SetRoom(const TipCard& card, Span s, engine::Vector2 screen) {
    if (!card.room) return;
    card.room->anchorMin = {s.x0 / screen.x, s.y0 / screen.y};
    card.room->anchorMax = {s.x1 / screen.x, s.y1 / screen.y};
    card.room->anchoredPosition = {0, 0};
    card.room->sizeDelta = {0, 0};
}

}  // namespace

void KeepClearOf(const TipCard& card, engine::Vector2 centre, float radius) {
    if (!card.window) return;
    const engine::Vector2 screen{static_cast<float>(engine::Screen::width()),
                                 static_cast<float>(engine::Screen::height())};
    const engine::Canvas* canvas = engine::RectTransform::CanvasOf(card.window.get());
    const float perUnit = canvas ? canvas->ScaleFactor(screen) : 1.0f;
    const engine::Rect own = engine::RectTransform::LocalRect(card.window.get());
    const auto* fit = card.window->GetComponent<FitToScreen>();
    const float margin = fit ? fit->margin : 0;
    // How big the window may stay in a span, as the window's fit will shrink it.
    auto scale = [&](const Span& s) {
        // Spans are in pixels, window and margin in canvas units. With 2 pixels per unit and a
        // margin of 20, a span 1200 wide leaves 1200 / 2 - 40 = 560 units, so a window 600 wide
        // gets 0.93.
        const float w = (s.x1 - s.x0) / perUnit - 2 * margin;
        const float h = (s.y1 - s.y0) / perUnit - 2 * margin;
        return std::min({1.0f, w / own.width, h / own.height});
    };
    // Clamping keeps a circle partly or wholly off screen from giving a span that reaches past the
    // screen or has a negative size.
    const float below = std::clamp(centre.y - radius, 0.0f, screen.y);
    const float above = std::clamp(centre.y + radius, 0.0f, screen.y);
    const float left = std::clamp(centre.x - radius, 0.0f, screen.x);
    const float right = std::clamp(centre.x + radius, 0.0f, screen.x);
    // Below first: drops come in at the top, and the eye follows them down.
    const std::array<Span, 4> spans{{{0, 0, screen.x, below},
                                     {0, above, screen.x, screen.y},
                                     {0, 0, left, screen.y},
                                     {right, 0, screen.x, screen.y}}};
    // The scale stops at 1 and only a strictly better span replaces the best, so the space below
    // wins whenever the window fits there at full size.
    const Span* best = &spans[0];
    for (const Span& s : spans)
        if (scale(s) > scale(*best)) best = &s;
    SetRoom(card, *best, screen);
}

void CentreWindow(const TipCard& card) {
    if (card.room) card.room->Stretch();
}

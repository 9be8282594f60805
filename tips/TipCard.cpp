#include "tips/TipCard.h"

#include "engine/Scene.h"
#include "engine/ui/RectTransform.h"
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

    engine::GameObject* window = Window(o, "Window", {600, 600}, "");
    // Taps on the window reach the shade's button too.
    for (engine::GameObject* w : {window, window->Find("Header")})
        w->GetComponent<engine::Image>()->raycastTarget = false;
    card.title = WindowTitle(window);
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

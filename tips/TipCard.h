#pragma once
// The card a tip shows on: a dimmed screen with a window holding the picture,
// the sentence and a line saying how to go on. Built switched off as the last
// child of the interface root, so that it covers every page; it is no panel,
// so page switches leave it alone. A tap anywhere on it clicks its button.

#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

struct TipCard {
    engine::Ref<engine::GameObject> root;
    // The space the window is centred and fitted in: the whole screen, or the
    // part of it beside what the card is about.
    engine::Ref<engine::RectTransform> room;
    engine::Ref<engine::GameObject> window;
    engine::Ref<engine::Button> button;
    engine::Ref<engine::Text> title;
    engine::Ref<engine::Text> titleShadow;
    engine::Ref<engine::Image> picture;
    engine::Ref<engine::Text> text;
    engine::Ref<engine::Text> dismiss;
};

TipCard BuildTipCard(engine::GameObject* interfaceRoot);

// Gives the window the largest space of the screen that leaves a circle clear
// (screen pixels, origin bottom-left), so that the thing the card explains shows
// beside it rather than under it.
void KeepClearOf(const TipCard& card, engine::Vector2 centre, float radius);
// The window back in the middle of the screen.
void CentreWindow(const TipCard& card);
